/*
 * Gives a state test a clean set of shared engine objects and a private directory tree, then takes
 * both away again. SetUp resets the singletons first and points the new FileUtils at save and data
 * under root_ afterwards, so the helpers and the code under test meet in the same two directories.
 * Saved files go through the test support functions, while data files are written directly.
 * TearDown drops the manager and calls finishSaves before it deletes the tree.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/actions/ActionManager.h"
#include "engine/assets/FileUtils.h"
#include "engine/backends/audio/AudioEngine.h"
#include "engine/backends/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/runtime/Scheduler.h"
#include "game/state/HXGameManager.h"
#include "game/state/HXXmlValues.h"
#include "tests/support/SavedFiles.h"

// A fresh game manager over an empty writable directory and an empty data root, both temporary.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        hx::ActionManager::resetShared();
        hx::Scheduler::resetShared();
        hx::AutoreleasePool::shared().drain();
        hx::FileUtils::resetShared();
        hx::AudioEngine::resetShared();
        HXGameManager::resetShared();
        hx::Log::setEcho(false);
        hx::Log::clearRecentLines();
        root_ = makeTemporaryDirectory();
        saveDir_ = root_ / "save";
        dataDir_ = root_ / "data";
        // SetUp itself creates the data directory but not the save directory, so a test can begin
        // without one.
        std::filesystem::create_directories(dataDir_);
        hx::FileUtils::shared().setWritablePath(saveDir_.string());
        hx::FileUtils::shared().setDataRoot(dataDir_.string());
    }

    void TearDown() override {
        HXGameManager::resetShared();
        hx::AutoreleasePool::shared().drain();
        hx::testsupport::finishSaves();
        std::error_code ignored;
        // A test may have taken permissions away from the save directory, and without them
        // remove_all could not delete what is inside. The error_code overloads keep a failure
        // here, such as a missing directory, from throwing.
        std::filesystem::permissions(saveDir_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    static HXGameManager& manager() { return *HXGameManager::sharedGameManager(); }
    static hx::RecordingAudioEngine& audio() {
        // The cast is to a reference, so it throws std::bad_cast if the shared engine is of
        // another type.
        return dynamic_cast<hx::RecordingAudioEngine&>(hx::AudioEngine::shared());
    }

    [[nodiscard]] std::string readSaved(const std::string& name) const {
        return hx::testsupport::readSavedFile(saveDir_ / name);
    }
    void writeSaved(const std::string& name, const std::string& text) const {
        hx::testsupport::writeSavedFile(saveDir_ / name, text);
    }
    [[nodiscard]] bool savedExists(const std::string& name) const {
        return hx::testsupport::savedFileExists(saveDir_ / name);
    }
    void writeData(const std::string& name, const std::string& text) const { writeFile(dataDir_ / name, text); }

    static bool logHas(const std::string& line) {
        for (const std::string& logged : hx::Log::recentLines()) {
            // A match anywhere in a line is enough, so callers can pass a fragment.
            if (logged.find(line) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    static std::string readFile(const std::filesystem::path& path) {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path saveDir_;
    std::filesystem::path dataDir_;

private:
    static std::filesystem::path makeTemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hx_state_XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the directory, so pattern
        // holds the final path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory");
        }
        return pattern;
    }

    std::filesystem::path root_;
};
