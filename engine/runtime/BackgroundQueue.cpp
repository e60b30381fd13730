/*
 * Passes jobs to one worker thread through a deque guarded by mutex_. post queues and wakes,
 * workerLoop runs each job unlocked, and waitUntilIdle sleeps until the deque is empty and
 * running_ is false.
 */
#include "engine/runtime/BackgroundQueue.h"

#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace hx {

BackgroundQueue::~BackgroundQueue() {
    std::deque<Job> dropped;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    // Outside the lock, and before the join: what a dropped job holds may be what the running one
    // waits for.
    dropped.clear();
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void BackgroundQueue::post(Job job) {
    if (!job) {
        return;
    }
    std::unique_lock lock(mutex_);
    if (!startWorkerIfNeeded()) {
        // The mutex is not recursive: a job that posts another would deadlock if it ran under the
        // lock.
        lock.unlock();
        job();
        return;
    }
    jobs_.push_back(std::move(job));
    lock.unlock();
    wake_.notify_one();
}

void BackgroundQueue::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

bool BackgroundQueue::startWorkerIfNeeded() {
    if (worker_.joinable()) {
        return true;
    }
    try {
        // The new thread blocks on mutex_, held by post, until the first job is queued.
        worker_ = std::thread([this] { workerLoop(); });
    } catch (const std::system_error& error) {
        logError("BackgroundQueue: cannot start a worker thread (%s); the job runs here", error.what());
        return false;
    }
    return true;
}

void BackgroundQueue::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop, so waitUntilIdle cannot see an empty deque while a
        // job is in hand.
        running_ = true;
        lock.unlock();
        job();
        job = nullptr;  // its captures go before the queue reports idle
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

}  // namespace hx
