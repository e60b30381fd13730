#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace hx {

// One finger on the screen, in points with the origin at the bottom left. The dispatcher keeps
// one object per finger from its first contact until it is lifted or cancelled.
class Touch : public Ref {
public:
    Touch(int id, Vec2 location);

    [[nodiscard]] int getId() const { return id_; }
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    // Where the finger was before its latest move (the start location before any move).
    [[nodiscard]] Vec2 getPreviousLocation() const { return previousLocation_; }
    [[nodiscard]] Vec2 getStartLocation() const { return startLocation_; }
    [[nodiscard]] Vec2 getDelta() const { return location_ - previousLocation_; }

    // The finger is now at `location`; the old one becomes the previous location.
    void moveTo(Vec2 location);

private:
    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

}  // namespace hx
