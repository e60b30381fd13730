#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hx {

class Ref;

// Named notifications from one part of the program to whoever listens.
//
// An observer is a (target, name) pair with a call-back; a pair is registered at most once (a
// second add for it is ignored). Posting calls the observers of the name in the order they were
// added. Observers may be added or removed from inside a call-back: an observer removed during a
// post is not called afterwards in that post, one added during a post is first called by the next.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter& shared();
    // Starts afresh (tests): no observers.
    static void resetShared();

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    void addObserver(const void* target, const std::string& name, Callback callback);
    void removeObserver(const void* target, const std::string& name);
    // Removes every observer of `target`; returns how many there were.
    std::size_t removeAllObservers(const void* target);
    // `object` is kept alive for the duration of the post.
    void postNotification(const std::string& name, Ref* object = nullptr);

    [[nodiscard]] bool hasObserver(const void* target, const std::string& name) const;
    [[nodiscard]] std::size_t observerCount() const { return observers_.size(); }

private:
    struct Observer {
        const void* target = nullptr;
        std::string name;
        Callback callback;
        bool removed = false;
    };

    // Shared so that a post in progress keeps the observers it is calling.
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace hx
