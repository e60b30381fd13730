#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace hx {

// Writes saved files on a thread of its own, so that the thread which asks for a save only pays
// for handing the bytes over, not for the device syncs that make the file durable. Each file is
// written whole through a store function (FileUtils::writeFileAtomically for the shared writer):
// a kill may lose the last saves that had not reached the disk, never a whole file.
//
// Files are written in the order they were first queued. A newer write of a file whose previous
// write has not started yet replaces that write's contents in its place in the queue, so a burst
// of saves of one file costs one write. Safe to use from any thread.
class SavedFileWriter {
public:
    // Writes `contents` to `path` as a whole; false on failure (the store logs it).
    using Store = std::function<bool(const std::string& path, const std::string& contents)>;

    // The game's writer: stores through FileUtils::writeFileAtomically.
    static SavedFileWriter& shared();
    // Finishes every queued write of the shared writer and starts a fresh one (between runs of the
    // game in one process: no other thread may be using the writer meanwhile).
    static void resetShared();

    explicit SavedFileWriter(Store store);
    SavedFileWriter(const SavedFileWriter&) = delete;
    SavedFileWriter& operator=(const SavedFileWriter&) = delete;
    // Shuts down: every queued write is finished first.
    ~SavedFileWriter();

    // Queues `contents` for `path`; the worker thread is started on the first write.
    void write(const std::string& path, std::string contents);
    // Returns once every write queued before the call is on the disk (or has failed).
    void flush();
    // Finishes every queued write and stops the worker. Later writes are done at once on the
    // caller's thread, so a save made while the process winds down is never lost.
    void shutdown();

private:
    // idle: no worker yet; stopping: the worker finishes the queue, then ends; stopped: writes are
    // done on the callers' threads.
    enum class State { idle, running, stopping, stopped };

    struct PendingWrite {
        std::string path;
        std::string contents;
        // The first write this one stands for: a flush after it waits for this entry.
        std::uint64_t firstTicket = 0;
    };

    void run();
    // Called with the lock held: false when the thread could not be started.
    bool startWorkerLocked();
    // Stores outside of any lock; no exception leaves it.
    void storeQuietly(const std::string& path, const std::string& contents) const;
    [[nodiscard]] bool hasWriteUpToLocked(std::uint64_t ticket) const;
    void storeSynchronously(const std::string& path, const std::string& contents);

    Store store_;
    std::mutex mutex_;
    std::condition_variable workArrived_;
    std::condition_variable writeFinished_;
    std::deque<PendingWrite> queue_;
    std::optional<std::uint64_t> inProgressTicket_;
    std::uint64_t lastTicket_ = 0;
    State state_ = State::idle;
    std::thread worker_;
    // Writes after shutdown run on the callers' threads: one at a time, as the worker would.
    std::mutex synchronousMutex_;
};

}  // namespace hx
