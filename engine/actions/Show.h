#pragma once

#include "engine/actions/ActionInstant.h"

namespace hx {

// Makes the node visible. Reverses to Hide.
class Show : public ActionInstant {
public:
    static Show* create();

    [[nodiscard]] Show* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace hx
