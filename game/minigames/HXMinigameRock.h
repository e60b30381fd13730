#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "game/scene/HXLayer.h"

namespace hx {
class Scene;
}

// The flower clock of "rock": twelve flowers on a ring of twelve places around a centre stone.
// A flower goes into the empty centre; while the centre is taken, the one free place on the ring
// takes a flower next to it (or the centre flower back). Each flower shows 30 degrees for every
// place it is away from home; the clock is solved when every flower is home.
class HXMinigameRock : public HXLayer {
public:
    static constexpr int kFlowers = 12;
    static constexpr int kCentre = 0;

    static HXMinigameRock* create();
    static hx::Scene* scene();

    // Builds "rock" and puts the flowers on their start places.
    bool initMinigame();
    void startMinigame() override;
    void completeMinigame() override;
    void processMinigameWithTouch(const hx::Vec2& point) override;

    void moveToCenter(int flower, float duration);
    void moveSide(int flower, float duration);
    // Wraps a place number around the ring: 0 is 12, 13 is 1.
    [[nodiscard]] static int getCellIndex(int place);
    void checkMinigame();

    // The centre of place `place` (0 the centre) in the board's space.
    [[nodiscard]] hx::Vec2 placePosition(int place) const;
    // {radius, flowerAtPlace, placeOfFlower, freePlace} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    float radius = 0;
    std::array<int, kFlowers + 1> flowerAtPlace{};  // place -> flower, 0 empty
    std::array<int, kFlowers + 1> placeOfFlower{};  // flower -> place, 0 the centre; index 0 unused
    int freePlace = 0;                              // the empty ring place while the centre is taken

private:
    void tapFlower(int flower);
    [[nodiscard]] bool isNextToFreePlace(int flower) const;
};
