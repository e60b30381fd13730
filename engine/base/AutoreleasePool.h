#pragma once

#include <vector>

namespace hx {

class Ref;

// Holds the references handed over by `autorelease` and drops them once a frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();
    AutoreleasePool() = default;
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;
    ~AutoreleasePool();

    void add(Ref* object);
    // Releases everything added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    [[nodiscard]] std::size_t size() const { return objects_.size(); }
    [[nodiscard]] bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

}  // namespace hx
