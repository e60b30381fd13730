#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/runtime/BackgroundQueue.h"

namespace hx {
namespace {

TEST(BackgroundQueueTest, RunsEveryJobInOrderOnOneOtherThread) {
    BackgroundQueue queue;
    std::vector<int> order;  // only the worker writes it
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 200; ++i) {
        queue.post([&order, &threads, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    queue.waitUntilIdle();
    ASSERT_EQ(order.size(), 200U);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(threads[static_cast<std::size_t>(i)], threads.front());
    }
    EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST(BackgroundQueueTest, WaitingUntilIdleCoversJobsPostedByJobsAndLaterPosts) {
    BackgroundQueue queue;
    queue.waitUntilIdle();  // nothing posted: no thread, returns at once
    std::atomic<int> ran = 0;
    for (int round = 1; round <= 3; ++round) {
        for (int i = 0; i < 10; ++i) {
            // What a job posts is posted before the job ends, so the wait covers it too.
            queue.post([&queue, &ran] {
                ++ran;
                queue.post([&ran] { ++ran; });
            });
        }
        queue.waitUntilIdle();
        EXPECT_EQ(ran, round * 20);
    }
}

// Opens `gate` when destroyed, that is when the queue drops the job holding it.
struct GateOpener {
    std::promise<void> gate;
    ~GateOpener() { gate.set_value(); }
};

TEST(BackgroundQueueTest, DestructionLetsTheRunningJobFinishAndDropsTheQueuedOnes) {
    auto queue = std::make_optional<BackgroundQueue>();
    auto opener = std::make_shared<GateOpener>();
    std::shared_future<void> gate = opener->gate.get_future().share();
    std::promise<void> started;
    bool runningJobFinished = false;
    bool queuedJobRan = false;
    queue->post([&started, gate, &runningJobFinished] {
        started.set_value();
        gate.wait();  // until the queue, being destroyed, drops the job below
        runningJobFinished = true;
    });
    queue->post([opener = std::move(opener), &queuedJobRan] { queuedJobRan = true; });
    started.get_future().wait();
    queue.reset();  // joins the worker
    EXPECT_TRUE(runningJobFinished);
    EXPECT_FALSE(queuedJobRan);
}

}  // namespace
}  // namespace hx
