// The baked demo data has the layout the game reads.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/PropertyList.h"

namespace {

// Builds the list of required paths, relative to the data folder: 17 written out, then 6 for
// fonts, 12 for languages and 18 for textures, 53 in all. Case counts on a case-sensitive file
// system, so the music's .MP3 and the organ's .mp3 are not interchangeable.
std::vector<std::string> expectedFiles() {
    std::vector<std::string> files{"Scenes/scene_list.txt",
                                   "Scenes/start_scene.xml",
                                   "Scenes/greenhouse.xml",
                                   "SplashScreens/1280x800.png",
                                   "Effects/hog_click.plist",
                                   "Effects/hog_highlight.plist",
                                   "SFX/Sounds/hog_effect.wav",
                                   "SFX/Sounds/pick_obj.wav",
                                   "SFX/Sounds/diary_page.wav",
                                   "SFX/Sounds/matches_hit.wav",
                                   "SFX/Sounds/lab_lightning.wav",
                                   "SFX/Organ/w1.mp3",
                                   "SFX/Organ/w21.mp3",
                                   "SFX/Organ/b15.mp3",
                                   "SFX/Music/title_theme.MP3",
                                   "SFX/Music/greenhouse_theme.MP3",
                                   "SFX/Music/greenhouse_ambience.MP3"};
    for (const char* region : {"europe", "jp", "ko"}) {
        // A font is a pair: the .fnt description and its picture.
        files.push_back(std::string("Fonts/") + region + ".fnt");
        files.push_back(std::string("Fonts/") + region + ".png");
    }
    // The string-table test further down has its own language list, which also holds Ko.
    for (const char* language : {"En", "De", "Ru", "Ja"}) {
        for (const char* file : {"strings.xml", "logo_1.png", "logo_2.png"}) {
            files.push_back(std::string("Localized/") + language + "/" + file);
        }
    }
    for (const char* set : {"hd", "sd"}) {
        for (const char* atlas : {"interface", "items", "title", "greenhouse"}) {
            for (const char* extension : {".png", ".plist"}) {
                // The set occurs twice in a path, as folder and as suffix: "items" in hd gives
                // Textures/hd/items-hd.png and Textures/hd/items-hd.plist.
                files.push_back(std::string("Textures/") + set + "/" + atlas + "-" + set + extension);
            }
        }
        files.push_back(std::string("Textures/") + set + "/diary/diary_p1.png");
    }
    return files;
}

TEST(DemoDataLayout, HoldsEveryFileTheGameReads) {
    const std::filesystem::path data(HX_DEMO_DATA_DIR);
    for (const std::string& file : expectedFiles()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(data / file)) << "missing " << (data / file).string();
        // file_size throws for a missing file, so the existence check comes first and a missing
        // file counts as size 0. Both checks are EXPECTs, so one run lists every missing or empty
        // file.
        EXPECT_GT(std::filesystem::exists(data / file) ? std::filesystem::file_size(data / file) : 0u, 0u) << file;
    }
}

// Returns the bytes unchanged, whitespace and line ends included. A file that cannot be opened
// gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Frames the game takes from the shared interface atlas by name.
std::vector<std::string> interfaceFrames() {
    // The 37 names here have no regular pattern; the loops below add 12 button, 18 border and 9
    // lupa frames, 76 in all.
    std::vector<std::string> frames{
        "panel.png",           "decor-panel.png",  "imp-left.png",       "imp-right.png",      "decor-imp-left.png",
        "decor-imp-right.png", "diary-closed.png", "diary-opened-1.png", "diary-opened-2.png", "diary-glow-1.png",
        "decor-diary.png",     "flask-back.png",   "flask-1.png",        "flask.png",          "flask-star-1.png",
        "flask-star-2.png",    "prof_HUD.png",     "talk_bubble.png",    "text_back.png",      "hog_line.png",
        "hint_glow.png",       "hog_glow.png",     "touch_smoke.png",    "menu.png",           "exit.png",
        "journal.png",         "sliderTrack.png",  "sliderProgress.png", "sliderThumb.png",    "arrow.png",
        "gear-1.png",          "gear-2.png",       "gear-3.png",         "barb_1.png",         "barb_2.png",
        "barb_1_glow.png",     "barb_2_glow.png"};
    for (int type = 1; type <= 6; ++type) {
        frames.push_back("button-" + std::to_string(type) + "-1.png");
        frames.push_back("button-" + std::to_string(type) + "-2.png");
        // The first border has no number: type 1 gives border-side.png, type 2 gives
        // border2-side.png.
        const std::string border = "border" + (type == 1 ? std::string() : std::to_string(type));
        for (const char* part : {"-side.png", "-top.png", "-bottom.png"}) {
            frames.push_back(border + part);
        }
    }
    for (int i = 1; i <= 9; ++i) {
        frames.push_back("lupa-" + std::to_string(i) + ".png");
    }
    return frames;
}

hx::PropertyList readSheet(const std::filesystem::path& plist) {
    return hx::PropertyList::parse(readFile(plist), plist.string());
}

// Follows the naming in expectedFiles: "interface" and "sd" give Textures/sd/interface-sd.plist.
std::filesystem::path sheetPath(const std::string& atlas, const std::string& set) {
    return std::filesystem::path(HX_DEMO_DATA_DIR) / "Textures" / set / (atlas + "-" + set + ".plist");
}

// Looks up each name in the hd and in the sd sheet, since a frame present in one set proves
// nothing about the other. The items and greenhouse atlases are left to the file and size checks.
TEST(DemoDataLayout, SharedAndTitleAtlasesHoldEveryFrameTheGameNamesInBothSets) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> atlases = {
        {"interface", interfaceFrames()}, {"title", {"button_play.png", "main.png"}}};
    for (const char* set : {"hd", "sd"}) {
        for (const auto& [atlas, frames] : atlases) {
            const std::filesystem::path plist = sheetPath(atlas, set);
            const hx::PropertyList sheet = readSheet(plist);
            // Stops the test at a sheet that did not parse to a dictionary, before the frame
            // lookups; otherwise each frame would fail for the same cause.
            ASSERT_TRUE(sheet.isDictionary()) << plist;
            for (const std::string& frame : frames) {
                EXPECT_TRUE(sheet["frames"].has(frame)) << frame << " missing in " << plist;
            }
        }
    }
}

// Many GLES2 devices take no texture over 2048 pixels a side.
TEST(DemoDataLayout, EveryAtlasFitsTheDeviceLimit) {
    // Counts the sheets examined, so that a loop which found none cannot pass.
    int sheets = 0;
    // Walks the folders rather than a list of names, so a newly added atlas is checked without a
    // change here.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(HX_DEMO_DATA_DIR) / "Textures")) {
        // The size is read from the plist's metadata; the pictures themselves are not opened.
        if (entry.path().extension() != ".plist") {
            continue;
        }
        ++sheets;
        const std::string size = readSheet(entry.path())["metadata"]["size"].asString();
        int width = 0;
        int height = 0;
        // The size is text such as {2104,8}. sscanf returns 2 only if both numbers were read;
        // without this check a malformed size would leave zeros, and those would pass the limit.
        ASSERT_EQ(std::sscanf(size.c_str(), "{%d,%d}", &width, &height), 2) << entry.path();
        EXPECT_LE(width, 2048) << entry.path();
        EXPECT_LE(height, 2048) << entry.path();
    }
    // Four atlases in two sets make eight sheets, so finding just one set's four fails.
    EXPECT_GT(sheets, 4);
}

// A key counts as present only when it has text: an entry with an empty string fails like a
// missing one.
TEST(DemoDataLayout, StringTablesHoldEveryKeyTheGameNames) {
    const std::vector<std::string> keys{"play",
                                        "new_game",
                                        "options",
                                        "subscribe",
                                        "new_game_confirmation",
                                        "yes",
                                        "no",
                                        "ok",
                                        "later",
                                        "menu",
                                        "hint",
                                        "resume",
                                        "mainmenu",
                                        "sfxlevel",
                                        "musiclevel",
                                        "rate_text",
                                        "quitconfirm",
                                        "prof_second1",
                                        "boring",
                                        "knopki_false",
                                        "diary_p0_label",
                                        "diary_p1_label",
                                        "tolstyk_symbol",
                                        "eye_c",
                                        "gorgyle_eye_c",
                                        "ladder",
                                        "vial",
                                        "zvetok1"};
    for (const char* language : {"En", "De", "Ru", "Ja", "Ko"}) {
        const std::filesystem::path path =
            std::filesystem::path(HX_DEMO_DATA_DIR) / "Localized" / language / "strings.xml";
        pugi::xml_document table;
        ASSERT_TRUE(table.load_file(path.c_str())) << path;
        for (const std::string& key : keys) {
            // The string elements are direct children of the document, so the search starts at the
            // document itself. It returns a null node when no name matches, which the next line
            // tests before it looks at the text.
            const pugi::xml_node entry = table.find_child_by_attribute("string", "name", key.c_str());
            EXPECT_TRUE(entry && *entry.text().as_string() != '\0') << key << " missing in " << path;
        }
    }
}

}  // namespace
