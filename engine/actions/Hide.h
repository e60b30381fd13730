#pragma once

#include "engine/actions/ActionInstant.h"

namespace hx {

// Makes the node invisible. Reverses to Show.
class Hide : public ActionInstant {
public:
    static Hide* create();

    [[nodiscard]] Hide* clone() const override;
    [[nodiscard]] ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace hx
