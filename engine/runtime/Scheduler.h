#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace hx {

class Node;

// Calls per-frame updates (lower priority first, then order of scheduling) and named timers.
// Each frame it first steps the action manager. Targets are not retained; a node unschedules
// itself when cleaned up or destroyed, also from inside its own call-back.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    static Scheduler& shared();
    static void resetShared();

    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(const Node* target);
    // `callback` every `interval` seconds (0: every frame); `repeat` calls after the first
    // (kRepeatForever: endless); the first call after `delay`. Rescheduling a key replaces it.
    void schedule(std::function<void(float)> callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    [[nodiscard]] bool isTargetPaused(const void* target) const;

    // Multiplies every delta (1 = real speed).
    void setTimeScale(float scale) { timeScale_ = scale; }
    [[nodiscard]] float getTimeScale() const { return timeScale_; }

    void update(float delta);

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

private:
    struct UpdateEntry {
        Node* target = nullptr;  // nullptr once removed
        int priority = 0;
        bool paused = false;
    };
    struct Timer {
        std::function<void(float)> callback;
        const void* target = nullptr;  // nullptr once removed
        std::string key;
        float interval = 0;
        unsigned repeat = 0;
        unsigned timesCalled = 0;
        float delay = 0;
        float elapsed = -1;  // -1 before the first frame
        bool paused = false;
    };

    void runTimer(Timer& timer, float delta);
    void compact();

    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    std::vector<const void*> pausedTargets_;
    float timeScale_ = 1;
    bool updating_ = false;
};

}  // namespace hx
