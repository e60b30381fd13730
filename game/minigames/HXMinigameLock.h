#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The combination lock of "terrace": six digit wheels "a" to "f"; each tap turns a wheel one
// digit forward (9 wraps to 0) and the lock opens at 1, 2, 3, 0, 5, 6. A wheel shows its digit as
// the one visible sprite of its ten ("a0" to "a9"); the 0 sprite is also the wheel's hit area.
class HXMinigameLock : public HXLayer {
public:
    static constexpr int kWheels = 6;

    static HXMinigameLock* create();
    static hx::Scene* scene();

    // Builds "terrace" with every wheel at 0.
    bool initMinigame();
    void resetMinigame();
    void completeMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;
    void checkMinigame();

    // {digits} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::vector<int> digits;  // wheel a to f -> the digit it shows

private:
    void turnWheel(int wheel);
};
