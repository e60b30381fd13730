#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace hx {
class Label;
}  // namespace hx

class HXHUDLayer;

// The task displays on the HUD's bottom panel. A hidden-object scene shows a grid of 3, 6 or 12
// labels (by `maxHogItems`) naming the objects still to find; a found one is struck through by
// the one strike line and fades. A simple hidden-object scene shows one line: goal, count found
// and total. Which name goes where is the location's business.
//
// Holds no state of its own: the labels, the line and the simple task are fields of the HUD.
class HXTaskLists {
public:
    // One grid layout: label count, columns, the column and row at the centre, the steps between
    // columns and rows (fractions of the panel's width and height) and the labels' scale / sf.
    struct Grid {
        int count;
        int columns;
        float columnCentre;
        float xStep;
        float rowCentre;
        float yStep;
        float labelScale;
    };

    explicit HXTaskLists(HXHUDLayer& hud) : hud_(hud) {}

    // The layout for `maxItems` positions: 12, 6, or the three-label one for anything else.
    [[nodiscard]] static const Grid& gridFor(int maxItems);

    // Builds the labels and the strike line (once per HUD).
    void initHogLabels();
    // The centre of label position `position`, in HUD coordinates.
    [[nodiscard]] hx::Vec2 labelPosition(int position) const;

    // Label `position` shows `text` at once; special objects' names are pink.
    void setLabelAtPosition(int position, const std::string& text, bool special);
    // The same, fading the label in over 0.3 s (a waiting name moves into a freed position).
    void changeLabelAtPosition(int position, const std::string& text, bool special);
    // Strikes the label through and fades it out.
    void removeLabelAtPosition(int position);
    // In the three-label layout, a name wider than 0.2 W at 0.75 sf is shown at 0.5 sf.
    void checkLabelSize(hx::Label* label) const;

    void addSimpleHOG(const std::string& goal, int total);
    void showSimpleHOGTask();
    void hideSimpleHOGTask();
    // "goal: found/total".
    void updateSimpleHOG(int found);

private:
    [[nodiscard]] const Grid& grid() const;
    [[nodiscard]] hx::Size panelSize() const;
    // Label `position`, or nullptr (logged) when there is no such position.
    [[nodiscard]] hx::Label* labelAt(int position, const char* operation) const;
    void showName(hx::Label* label, const std::string& text, bool special) const;
    // Stretches the line to 1.15 x the label's width, puts it on the label and sweeps it.
    void strike(const hx::Label* label);

    HXHUDLayer& hud_;
};
