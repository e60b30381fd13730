/*
 * Steps the actions, then the per-frame updates, then the timers, all with one scaled delta.
 * Removal only clears an entry's target; compact() drops the cleared entries, at once outside the
 * update pass and at its end otherwise, so that indexes stay valid while call-backs change the
 * lists. Paused targets are remembered apart from the entries, so that something scheduled later
 * for a paused target starts paused.
 */
#include "engine/runtime/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/nodes/Node.h"

namespace hx {
namespace {
Scheduler*& sharedInstance() {
    // Handed out as a reference to the pointer so that resetShared() can swap the object;
    // references taken from shared() before a reset must not be used after it.
    static Scheduler* instance = new Scheduler();
    return instance;
}
}  // namespace

Scheduler& Scheduler::shared() {
    return *sharedInstance();
}

void Scheduler::resetShared() {
    delete sharedInstance();
    sharedInstance() = new Scheduler();
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    for (UpdateEntry& entry : updates_) {
        // A second call for a scheduled target changes nothing, not even the priority. An entry
        // cleared earlier in the pass has no target and does not match, so its node can be
        // scheduled again.
        if (entry.target == target) {
            return;
        }
    }
    UpdateEntry entry{target, priority, paused || isTargetPaused(target)};
    // Stable: equal priorities keep their order of scheduling.
    auto position =
        std::upper_bound(updates_.begin(), updates_.end(), entry,
                         [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    if (updating_) {
        // Inserting would shift the entries being iterated; append and re-sort after the frame.
        updates_.push_back(entry);
    } else {
        // With priorities 0, 0, 5 in the list, a new 0 goes in at index 2, after its equals.
        updates_.insert(position, entry);
    }
}

void Scheduler::unscheduleUpdate(const Node* target) {
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) {
            entry.target = nullptr;
        }
    }
    if (!updating_) {
        compact();
    }
}

void Scheduler::schedule(std::function<void(float)> callback, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    unschedule(key, target);
    Timer timer;
    timer.callback = std::move(callback);
    timer.target = target;
    timer.key = key;
    timer.interval = interval;
    timer.repeat = repeat;
    timer.delay = delay;
    timer.paused = paused || isTargetPaused(target);
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target && timer.key == key) {
            timer.target = nullptr;
        }
    }
    if (!updating_) {
        compact();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (Timer& timer : timers_) {
        if (timer.target == target) {
            timer.target = nullptr;
        }
    }
    // The pointer is only compared, never followed, so the target need not be a Node.
    unscheduleUpdate(static_cast<const Node*>(target));
    std::erase(pausedTargets_, target);
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : timers_) {
        timer.target = nullptr;
    }
    for (UpdateEntry& entry : updates_) {
        entry.target = nullptr;
    }
    pausedTargets_.clear();
    if (!updating_) {
        compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.target == target && t.key == key; });
}

void Scheduler::pauseTarget(const void* target) {
    if (!isTargetPaused(target)) {
        pausedTargets_.push_back(target);
    }
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) {
            entry.paused = true;
        }
    }
    for (Timer& timer : timers_) {
        if (timer.target == target) {
            timer.paused = true;
        }
    }
}

void Scheduler::resumeTarget(const void* target) {
    // Resuming also starts entries that were scheduled with paused set, even if the target was
    // never in this list.
    std::erase(pausedTargets_, target);
    for (UpdateEntry& entry : updates_) {
        if (entry.target == target) {
            entry.paused = false;
        }
    }
    for (Timer& timer : timers_) {
        if (timer.target == target) {
            timer.paused = false;
        }
    }
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(pausedTargets_.begin(), pausedTargets_.end(), target) != pausedTargets_.end();
}

void Scheduler::runTimer(Timer& timer, float delta) {
    if (timer.elapsed < 0) {
        timer.elapsed = 0;
        timer.timesCalled = 0;
    }
    timer.elapsed += delta;
    const bool firstCall = timer.timesCalled == 0;
    // The first call waits for the delay, or for one interval when there is no delay. With delay 2
    // and interval 0.5, calls come due at 2, 2.5 and 3 seconds.
    const float due = firstCall ? timer.delay + (timer.delay > 0 ? 0 : timer.interval) : timer.interval;
    if (timer.elapsed + 1e-6f < due) {
        return;
    }
    // The overshoot counts toward the next call: due 0.5 with 0.6 elapsed leaves 0.1. A timer is
    // called at most once per frame, so after a long frame it catches up over the following ones.
    timer.elapsed = timer.interval > 0 ? timer.elapsed - due : 0;
    // Copy: the call-back may unschedule itself and with it the storage of its own function.
    auto callback = timer.callback;
    ++timer.timesCalled;
    // The first call is not counted in repeat, so repeat 2 ends on the third call. The target is
    // cleared before the call-back runs because a call-back that schedules a timer can move the
    // storage this reference points to.
    const bool last = timer.repeat != kRepeatForever && timer.timesCalled > timer.repeat;
    if (last) {
        timer.target = nullptr;
    }
    callback(firstCall && timer.delay > 0 ? timer.delay : (timer.interval > 0 ? timer.interval : delta));
}

void Scheduler::update(float delta) {
    delta *= timeScale_;
    // Runs before the counts below are taken, so updates and timers that actions schedule are
    // stepped in this same frame.
    ActionManager::shared().update(delta);

    updating_ = true;
    // Updates appended during the loop lie past this count and wait for the next frame. A timer
    // added by an update is still stepped in this one, since timerCount is taken later.
    const std::size_t updateCount = updates_.size();
    for (std::size_t i = 0; i < updateCount; ++i) {
        // A copy, since an update that schedules another node can reallocate updates_.
        UpdateEntry entry = updates_[i];
        if (entry.target != nullptr && !entry.paused) {
            entry.target->update(delta);
        }
    }
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount; ++i) {
        if (timers_[i].target != nullptr && !timers_[i].paused) {
            runTimer(timers_[i], delta);
        }
    }
    updating_ = false;
    compact();
}

void Scheduler::compact() {
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.target == nullptr; });
    // Moves entries appended during the pass to their priority, behind the equals already there.
    std::stable_sort(updates_.begin(), updates_.end(),
                     [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
    std::erase_if(timers_, [](const Timer& t) { return t.target == nullptr; });
}

}  // namespace hx
