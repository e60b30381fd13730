#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

class HXHUDLayer;

// The HUD's journal: a book window showing one recorded page at a time, its text on the left and
// its picture (a separate image file, one in memory at a time) on the right. Touches that begin
// on the right or left half turn to the next or previous recorded page. The journal button's
// new-entry state (the game manager's `journalOpened`) lives here too. The nodes are the HUD's
// fields (journalWindow, journalPicture, journalText, journalCloseButton, diary*).
class HXJournalView {
public:
    explicit HXJournalView(HXHUDLayer& hud) : hud_(hud) {}

    // Builds the window, the text, the current page and the close button; the new-entry state
    // when the game manager has it.
    void addJournal();
    // Records `page` and makes it current, with the new-entry state; false when already recorded.
    // The new page is loaded transparent, or shown when the journal is open.
    bool addPage(int32_t page);

    void showJournal();
    void hideJournal();
    // Page text and picture fade to 255 / 0 in 0.1 s.
    void showJournalPage();
    void hideJournalPage();
    // One page forward (> 0) or back (< 0); nothing at either end of the recorded pages.
    void showJournalPageWithDurection(int direction);

    // `journalPagePath` for the current page (page 1's picture when none is recorded).
    void setJournalSpriteName();
    // The current page's picture (transparent) and text.
    void loadNewPage();
    // Drops the picture and frees its texture and frames.
    void removeCurrentPageFromCache();

    void openDiary();
    void closeDiary();

    // The HUD's touches-began handler: turns the page while the journal is open.
    void touchBegan(hx::Vec2 world);

    // "Textures/<suffix>/diary/diary_p<n>.png".
    [[nodiscard]] static std::string picturePath(int32_t page);
    // "diary_p<n>_label".
    [[nodiscard]] static std::string textKey(int32_t page);

private:
    HXHUDLayer& hud_;
};
