#pragma once

#include <array>
#include <cstdint>
#include <pugixml.hpp>
#include <vector>

// The journal pages the player has received, in order of receipt, the page on show and whether
// the journal indicator is shown; saved as the profile's "journal" element.
class HXJournal {
public:
    static constexpr int32_t kSlots = 100;

    // A fresh profile: no pages, none on show, indicator shown.
    void reset();

    // Records a new page and shows it. False (nothing changes) when the page is already recorded
    // or every slot is taken.
    bool addPage(int32_t page);
    // Page numbers; 0 means none. Paging beyond either end returns 0 and keeps the current page.
    [[nodiscard]] int32_t getCurrentPage() const;
    int32_t getNextPage();
    int32_t getPrevPage();

    void save(pugi::xml_node profile) const;
    // Reads the profile's first "journal" element; one without page text is ignored.
    void load(pugi::xml_node profile);

    [[nodiscard]] std::vector<int32_t> pages() const;
    [[nodiscard]] int32_t lastPageIndex() const { return lastPageIndex_; }
    [[nodiscard]] int32_t currentPageIndex() const { return currentPageIndex_; }
    [[nodiscard]] bool isOpened() const { return opened_; }
    void setOpened(bool opened) { opened_ = opened; }

private:
    using Slots = std::array<int32_t, kSlots>;

    // End of the recorded slots 0 .. lastPageIndex.
    [[nodiscard]] Slots::const_iterator recordedEnd() const;
    [[nodiscard]] bool contains(int32_t page) const;

    Slots slots_{};
    int32_t lastPageIndex_ = -1;
    int32_t currentPageIndex_ = -1;
    bool opened_ = false;
};
