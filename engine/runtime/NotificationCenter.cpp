/*
 * Keeps a list of observers and calls those of a name when it is posted. A post works on a copy of
 * the matching entries, while the removed flag, shared between list and copy, carries a removal
 * into a post already running. Entries are appended, so the list order is the calling order.
 */
#include "engine/runtime/NotificationCenter.h"

#include <algorithm>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace hx {

namespace {
// Never destroyed: node destructors that run at exit still remove their observers.
NotificationCenter& sharedInstance() {
    static auto* instance = new NotificationCenter();
    return *instance;
}
}  // namespace

NotificationCenter& NotificationCenter::shared() {
    return sharedInstance();
}

// In place, so that references to the shared instance stay valid.
void NotificationCenter::resetShared() {
    NotificationCenter& instance = sharedInstance();
    std::destroy_at(&instance);
    std::construct_at(&instance);
}

void NotificationCenter::addObserver(const void* target, const std::string& name, Callback callback) {
    // An empty call-back is dropped here because calling an empty std::function would throw during
    // a post.
    if (!callback || hasObserver(target, name)) {
        return;
    }
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback), false}));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        const bool matches = observer->target == target && observer->name == name;
        // Erasing alone would not reach a post in progress, whose copied list still holds this
        // entry; the flag does.
        observer->removed = observer->removed || matches;
        return matches;
    });
}

std::size_t NotificationCenter::removeAllObservers(const void* target) {
    return std::erase_if(observers_, [&](const std::shared_ptr<Observer>& observer) {
        const bool matches = observer->target == target;
        observer->removed = observer->removed || matches;
        return matches;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    const RefPtr<Ref> keepAlive(object);
    // Call-backs may change observers_, which would invalidate an iterator over it. The copied
    // pointers also keep a function alive while it removes its own observer.
    std::vector<std::shared_ptr<Observer>> listening;
    std::copy_if(observers_.begin(), observers_.end(), std::back_inserter(listening),
                 [&](const std::shared_ptr<Observer>& observer) { return observer->name == name; });
    for (const std::shared_ptr<Observer>& observer : listening) {
        // Read just before each call, so an observer removed by an earlier call-back of this post
        // is skipped.
        if (!observer->removed) {
            observer->callback(object);
        }
    }
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& observer) {
        return observer->target == target && observer->name == name;
    });
}

}  // namespace hx
