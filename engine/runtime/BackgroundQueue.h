#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hx {

// One worker thread that runs the jobs posted to it, one at a time, in the order they were posted,
// so slow work (decoding, parsing) stays off the engine thread. The thread starts with the first
// job. Destroying the queue drops the jobs not started yet, lets the running one finish and joins
// the thread, so a job may use what outlives the queue.
class BackgroundQueue {
public:
    using Job = std::function<void()>;

    BackgroundQueue() = default;
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // From any thread, a job too. When no thread can be started the job runs at once, on the caller's.
    void post(Job job);
    // Blocks until every job posted so far, and every job those post, has run. Not from inside a job.
    void waitUntilIdle();

private:
    // With `mutex_` held.
    [[nodiscard]] bool startWorkerIfNeeded();
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    bool running_ = false;  // the worker is inside a job
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace hx
