#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/scene/HXLayer.h"

// What tells one electrical panel from another: its bulbs and their names, its wires, which bulb
// may follow which, and the few rules in which the two panels of the manor differ.
struct PowerPanelLayout {
    struct Wire {
        int from;  // the lower bulb; 0 is the end terminal
        int to;
        const char* name;
    };

    int bulbs;               // bulb 1 is the start; bulbs 2 to `bulbs` are lit by the player
    std::string bulbPrefix;  // bulb i is prefix + i + suffix
    std::string bulbSuffix;
    std::vector<Wire> wires;                  // in the order the panel keeps their names
    std::vector<std::vector<int>> nextBulbs;  // bulb lit last -> the bulbs that may follow (index 0 empty)
    std::string secondGate;   // a sprite that must be opaque too (empty: none); it also holds back the first blink
    std::string resetButton;  // empty: none
    bool resetStopsActions;   // the reset stops the running blinks before it fades bulbs and wires out
    bool endLightsWire;       // the end terminal lights its wire to the bulb lit last and asks for one
};

// An electrical panel of numbered bulbs joined by wires. Bulb 1 is lit from the start; the player
// lights the others one at a time, each joined by a wire to the one lit before, while the bulbs that
// may come next blink. A lit bulb or wire has its shown flag set. Tapping a lit neighbour, or the
// end terminal before every bulb is lit, switches the panel off and the path starts again at bulb 1.
// The two panels of the manor are this class with their own layouts; taps come by sprite name.
class HXPowerPanel : public HXLayer {
public:
    static constexpr const char* kEndTerminal = "end_l";

    explicit HXPowerPanel(const PowerPanelLayout& layout);

    [[nodiscard]] std::vector<int32_t> getBulbsAvaliable() const;
    [[nodiscard]] bool containsBulbId(int id) const;
    // The bulbs that may come next and are dark blink; the other dark bulbs fade out.
    void highlightAvaliable();
    // Every bulb but the first and every wire goes dark; the path starts again at bulb 1.
    void resetMinigame();
    void processMinigame(const std::string& name) override;
    // The circuit test of a tap on the end terminal: solved, or switched off.
    void checkMinigame();
    void completeMinigame() override;

    // {availableBulbs, currentBulb, lastLitBulb} for the driver's dump.
    [[nodiscard]] nlohmann::json boardState() const;

    std::vector<std::string> bulbNames;  // 0: the end terminal; i: bulb i
    std::vector<std::string> wireNames;
    std::vector<int32_t> availableBulbs;
    int32_t currentBulb = 1;
    int32_t lastLitBulb = -1;

protected:
    // The board's set-up, once the location is built and its saved flags restored.
    void setUpPanel();

private:
    [[nodiscard]] bool acceptsTaps() const;
    // The bulb of that sprite name from 2 up, or 0.
    [[nodiscard]] int litBulbNamed(const std::string& name) const;
    // The wire between two bulbs (0 the end terminal), or "" when none joins them.
    [[nodiscard]] std::string wireBetween(int first, int second) const;
    void tapBulb(int bulb);
    void lightBulb(int bulb);
    void tapEndTerminal();
    void lightWire(const std::string& name);

    const PowerPanelLayout& layout_;
};
