// The background writer of saved files: what reaches the store, in which order, and when a caller
// may count on it being there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/SavedFileWriter.h"
#include "engine/base/Log.h"

namespace hx {
namespace {

using Stored = std::pair<std::string, std::string>;

// A store that records what it is given and, while closed, holds the writer inside a write.
class RecordingStore {
public:
    SavedFileWriter::Store store() {
        return [this](const std::string& path, const std::string& contents) {
            std::unique_lock lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
            if (path == "throws") {
                throw std::runtime_error("the disk is on fire");
            }
            stored_.emplace_back(path, contents);
            threads_.push_back(std::this_thread::get_id());
            return true;
        };
    }

    void close() {
        const std::lock_guard lock(mutex_);
        open_ = false;
        entered_ = false;
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Returns once the writer is held inside a write.
    void waitUntilEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    [[nodiscard]] std::vector<Stored> stored() {
        const std::lock_guard lock(mutex_);
        return stored_;
    }
    [[nodiscard]] std::vector<std::thread::id> threads() {
        const std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    bool entered_ = false;
    std::vector<Stored> stored_;
    std::vector<std::thread::id> threads_;
};

class SavedFileWriterTest : public ::testing::Test {
protected:
    // Holds the writer inside its first write of `path`, so that later writes wait in the queue.
    void holdWriterIn(const std::string& path) {
        recorder.close();
        writer.write(path, "held");
        recorder.waitUntilEntered();
    }

    RecordingStore recorder;
    SavedFileWriter writer{recorder.store()};
};

TEST_F(SavedFileWriterTest, BurstOfOneFileCostsOneWriteAndKeepsItsPlaceInTheQueue) {
    holdWriterIn("profile");
    writer.write("profile", "1");
    writer.write("common", "a");
    writer.write("profile", "2");
    writer.write("profile", "3");
    recorder.open();
    writer.flush();
    const std::vector<Stored> expected = {{"profile", "held"}, {"profile", "3"}, {"common", "a"}};
    EXPECT_EQ(recorder.stored(), expected);
}

TEST_F(SavedFileWriterTest, DifferentFilesAreWrittenInTheOrderTheyWereQueued) {
    std::vector<Stored> expected;
    for (int i = 0; i < 20; ++i) {
        expected.emplace_back("file" + std::to_string(i), std::to_string(i));
        writer.write(expected.back().first, expected.back().second);
    }
    writer.flush();
    EXPECT_EQ(recorder.stored(), expected);
    EXPECT_NE(recorder.threads().front(), std::this_thread::get_id());
}

// The flush must not return while a write queued before it is unfinished, including a queued write
// whose contents were replaced after the flush began.
TEST_F(SavedFileWriterTest, FlushReturnsOnlyOnceEveryEarlierWriteIsStored) {
    holdWriterIn("profile");
    writer.write("common", "old");
    std::atomic<bool> flushed = false;
    std::thread flusher([&] {
        writer.flush();
        flushed = true;
    });
    writer.write("common", "new");
    // A flush that returned early would have done so by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(flushed);
    recorder.open();
    flusher.join();
    const std::vector<Stored> expected = {{"profile", "held"}, {"common", "new"}};
    EXPECT_EQ(recorder.stored(), expected);
}

TEST_F(SavedFileWriterTest, FlushWithNothingQueuedReturnsAtOnce) {
    writer.flush();
    writer.write("profile", "1");
    writer.flush();
    writer.flush();
    EXPECT_EQ(recorder.stored().size(), 1U);
}

TEST_F(SavedFileWriterTest, ShutdownFinishesTheQueueAndLaterWritesAreDoneAtOnce) {
    holdWriterIn("profile");
    writer.write("common", "queued");
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        recorder.open();
    });
    writer.shutdown();
    opener.join();
    ASSERT_EQ(recorder.stored().size(), 2U);

    writer.write("profile", "late");
    // No flush: the write happened on this thread before write() returned.
    ASSERT_EQ(recorder.stored().size(), 3U);
    EXPECT_EQ(recorder.stored().back(), Stored("profile", "late"));
    EXPECT_EQ(recorder.threads().back(), std::this_thread::get_id());
    writer.shutdown();  // a second shutdown is harmless
}

TEST_F(SavedFileWriterTest, DestructionFinishesEveryQueuedWrite) {
    RecordingStore store;
    {
        SavedFileWriter shortLived(store.store());
        for (int i = 0; i < 5; ++i) {
            shortLived.write("file" + std::to_string(i), "x");
        }
    }
    EXPECT_EQ(store.stored().size(), 5U);
}

TEST_F(SavedFileWriterTest, AStoreThatThrowsIsLoggedAndTheWriterGoesOn) {
    Log::setEcho(false);
    Log::clearRecentLines();
    writer.write("throws", "x");
    writer.write("profile", "1");
    writer.flush();
    EXPECT_EQ(recorder.stored(), std::vector<Stored>({{"profile", "1"}}));
    const std::deque<std::string> lines = Log::recentLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "SavedFileWriter: saving \"throws\" failed: the disk is on fire"),
              lines.end());
}

// Threads saving their own file and one shared file: every file ends with its last contents, and
// no file is ever stored older than it was before.
TEST_F(SavedFileWriterTest, ManyThreadsWritingEndWithEachFilesNewestContents) {
    constexpr int kThreads = 6;
    constexpr int kWrites = 200;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 1; i <= kWrites; ++i) {
                writer.write("own" + std::to_string(t), std::to_string(i));
                writer.write("shared", std::to_string(t));
                if (i % 50 == 0) {
                    writer.flush();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    writer.flush();
    std::vector<int> last(kThreads, 0);
    for (const auto& [path, contents] : recorder.stored()) {
        if (path == "shared") {
            continue;
        }
        const int t = std::stoi(path.substr(3));
        const int value = std::stoi(contents);
        EXPECT_GT(value, last[t]) << path;
        last[t] = value;
    }
    EXPECT_EQ(last, std::vector<int>(kThreads, kWrites));
}

// The game's writer puts whole files on the disk through the atomic write.
TEST(SharedSavedFileWriterTest, WritesTheFileWholeAndResetFinishesThePendingWrites) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hx_writer_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string contents(100000, 'x');
    SavedFileWriter::shared().write((folder / "first.xml").string(), "stale");
    SavedFileWriter::shared().write((folder / "first.xml").string(), contents);
    SavedFileWriter::shared().write((folder / "second.xml").string(), "second");
    SavedFileWriter::resetShared();

    std::ifstream first(folder / "first.xml", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>()), contents);
    EXPECT_TRUE(std::filesystem::exists(folder / "second.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder / "first.xml.tmp"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hx
