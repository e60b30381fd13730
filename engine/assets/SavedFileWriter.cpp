/*
 * Queues whole-file saves and stores them one at a time on a worker thread. A save enters the
 * queue under one mutex, the worker takes the front entry, and the slow store runs with that mutex
 * free, so callers can go on queueing. Numbered tickets let a flush wait for earlier saves only.
 * Shutdown drains the queue before joining the worker; later saves run on the caller's thread.
 */
#include "engine/assets/SavedFileWriter.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <utility>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace hx {
namespace {

// The atomic write needs none of the shared FileUtils' settings; an instance of its own keeps the
// worker clear of FileUtils::resetShared on the engine thread.
bool writeAtomically(const std::string& path, const std::string& contents) {
    return FileUtils().writeFileAtomically(path, contents);
}

// Runs once, as the initialiser of the static in sharedInstance, so one exit handler is
// registered. The handler asks shared() again and so finds the instance that resetShared put in
// place.
SavedFileWriter* createShared() {
    // The process's end finishes the queue: a save made just before `exit` still reaches the disk.
    std::atexit([] { SavedFileWriter::shared().shutdown(); });
    return new SavedFileWriter(writeAtomically);
}

SavedFileWriter*& sharedInstance() {
    static SavedFileWriter* instance = createShared();
    return instance;
}

}  // namespace

SavedFileWriter& SavedFileWriter::shared() {
    return *sharedInstance();
}

void SavedFileWriter::resetShared() {
    delete sharedInstance();
    sharedInstance() = new SavedFileWriter(writeAtomically);
}

SavedFileWriter::SavedFileWriter(Store store) : store_(std::move(store)) {}

SavedFileWriter::~SavedFileWriter() {
    shutdown();
}

void SavedFileWriter::write(const std::string& path, std::string contents) {
    std::unique_lock lock(mutex_);
    if (state_ == State::stopped || (state_ == State::idle && !startWorkerLocked())) {
        lock.unlock();
        storeSynchronously(path, contents);
        return;
    }
    const std::uint64_t ticket = ++lastTicket_;
    // Only entries not yet started are here. With A (ticket 1) and B (ticket 2) queued, another
    // save of A takes ticket 3 but keeps A's place and firstTicket 1, so a flush called after
    // ticket 1 still waits for it.
    const auto pending =
        std::find_if(queue_.begin(), queue_.end(), [&path](const PendingWrite& queued) { return queued.path == path; });
    if (pending != queue_.end()) {
        pending->contents = std::move(contents);
    } else {
        queue_.push_back({path, std::move(contents), ticket});
    }
    lock.unlock();
    workArrived_.notify_one();
}

bool SavedFileWriter::startWorkerLocked() {
    try {
        // The caller holds the mutex, so run() blocks until the state is set and the first entry
        // is queued.
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error& error) {
        logWarning("SavedFileWriter: no writer thread (%s); saving on the caller's thread", error.what());
        return false;
    }
    state_ = State::running;
    return true;
}

void SavedFileWriter::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = lastTicket_;
    writeFinished_.wait(lock, [this, target] { return !hasWriteUpToLocked(target); });
}

bool SavedFileWriter::hasWriteUpToLocked(std::uint64_t ticket) const {
    if (inProgressTicket_ && *inProgressTicket_ <= ticket) {
        return true;
    }
    return std::any_of(queue_.begin(), queue_.end(),
                       [ticket](const PendingWrite& queued) { return queued.firstTicket <= ticket; });
}

void SavedFileWriter::shutdown() {
    std::thread worker;
    {
        std::unique_lock lock(mutex_);
        switch (state_) {
            case State::idle:
                state_ = State::stopped;
                return;
            case State::stopped:
                return;
            case State::stopping:
                // Another thread is joining the worker: wait with it for the queue's end.
                writeFinished_.wait(lock, [this] { return state_ == State::stopped; });
                return;
            case State::running:
                // Saves that arrive while stopping still join the queue, and run() ends only once
                // it is empty.
                state_ = State::stopping;
                worker = std::move(worker_);
                break;
        }
    }
    workArrived_.notify_all();
    // Joined without the mutex, which the worker needs to finish.
    worker.join();
}

void SavedFileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workArrived_.wait(lock, [this] { return !queue_.empty() || state_ == State::stopping; });
        if (queue_.empty()) {
            state_ = State::stopped;
            writeFinished_.notify_all();
            return;
        }
        PendingWrite next = std::move(queue_.front());
        queue_.pop_front();
        // The entry has left the queue; without this ticket a flush could return while its bytes
        // are still being stored.
        inProgressTicket_ = next.firstTicket;
        lock.unlock();
        storeQuietly(next.path, next.contents);
        lock.lock();
        inProgressTicket_.reset();
        writeFinished_.notify_all();
    }
}

// An exception leaving the worker would end the process, so it is logged here and the worker goes
// on to the next entry.
void SavedFileWriter::storeQuietly(const std::string& path, const std::string& contents) const {
    try {
        store_(path, contents);
    } catch (const std::exception& error) {
        logError("SavedFileWriter: saving \"%s\" failed: %s", path.c_str(), error.what());
    } catch (...) {
        logError("SavedFileWriter: saving \"%s\" failed", path.c_str());
    }
}

void SavedFileWriter::storeSynchronously(const std::string& path, const std::string& contents) {
    const std::lock_guard lock(synchronousMutex_);
    storeQuietly(path, contents);
}

}  // namespace hx
