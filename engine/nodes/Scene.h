#pragma once

#include "engine/nodes/Node.h"

namespace hx {

// The root of what the director shows: the window's size, anchor (0.5, 0.5), placed by its
// bottom-left corner.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
};

}  // namespace hx
