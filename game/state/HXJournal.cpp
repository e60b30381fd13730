/*
 * Keeps the received pages in a fixed array filled from the front, with one index for the last
 * filled slot and one for the page on show. Both are -1 while there are no pages, and the shown
 * index never passes the last one. Paging moves only the shown index; save and load turn the
 * filled slots into a text of numbers and back.
 */
#include "game/state/HXJournal.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "game/state/HXXmlValues.h"

void HXJournal::reset() {
    slots_.fill(0);
    lastPageIndex_ = -1;
    currentPageIndex_ = -1;
    opened_ = true;
}

HXJournal::Slots::const_iterator HXJournal::recordedEnd() const {
    // An index of -1 gives begin(), an empty range, so the zeros in unused slots are never taken
    // for recorded pages.
    return slots_.begin() + (lastPageIndex_ + 1);
}

bool HXJournal::contains(int32_t page) const {
    return std::find(slots_.begin(), recordedEnd(), page) != recordedEnd();
}

bool HXJournal::addPage(int32_t page) {
    if (contains(page)) {
        return false;
    }
    if (lastPageIndex_ + 1 >= kSlots) {
        hx::logWarning("Journal full: page %d not recorded", page);
        return false;
    }
    ++lastPageIndex_;
    slots_[lastPageIndex_] = page;
    // The new page comes on show even if the player had paged back to an earlier one.
    currentPageIndex_ = lastPageIndex_;
    return true;
}

int32_t HXJournal::getCurrentPage() const {
    return currentPageIndex_ < 0 ? 0 : slots_[currentPageIndex_];
}

int32_t HXJournal::getNextPage() {
    // This also covers the empty journal, where both indices are -1.
    if (currentPageIndex_ >= lastPageIndex_) {
        return 0;
    }
    ++currentPageIndex_;
    return slots_[currentPageIndex_];
}

int32_t HXJournal::getPrevPage() {
    if (currentPageIndex_ < 1) {
        return 0;
    }
    --currentPageIndex_;
    return slots_[currentPageIndex_];
}

std::vector<int32_t> HXJournal::pages() const {
    return {slots_.begin(), recordedEnd()};
}

void HXJournal::save(pugi::xml_node profile) const {
    std::string text;
    for (int32_t page : pages()) {
        text += HXXmlValues::formatInt(page) + " ";
    }
    const std::string current = HXXmlValues::formatInt(currentPageIndex_);
    const std::string opened = HXXmlValues::formatBool(opened_);
    pugi::xml_node journal = profile.child("journal");
    if (!journal) {
        journal = profile.append_child("journal");
        journal.append_attribute("current_page").set_value(current.c_str());
        journal.append_attribute("opened").set_value(opened.c_str());
    } else {
        journal.attribute("current_page").set_value(current.c_str());
        journal.attribute("opened").set_value(opened.c_str());
    }
    HXXmlValues::replaceText(journal, text);
}

void HXJournal::load(pugi::xml_node profile) {
    const pugi::xml_node journal = profile.child("journal");
    const std::string_view text = journal.text().get();
    // Nothing has been assigned yet, so the pages, the index and opened_ all keep their earlier
    // values.
    if (text.empty()) {
        return;
    }
    // Saved as an unsigned decimal view of the signed index, so -1 comes back as -1.
    const unsigned long savedIndex = std::strtoul(journal.attribute("current_page").as_string(), nullptr, 10);
    // strtoul wraps "-1" to its largest value; cutting that to 32 bits gives 4294967295, which
    // becomes -1 again as a signed number.
    currentPageIndex_ = static_cast<int32_t>(static_cast<uint32_t>(savedIndex));
    opened_ = journal.attribute("opened").as_bool();
    int32_t count = 0;
    std::size_t position = 0;
    while (const std::optional<int32_t> page = HXXmlValues::readDecimal(text, position)) {
        if (count == kSlots) {
            hx::logWarning("Journal: more than %d pages saved, the rest are ignored", kSlots);
            break;
        }
        slots_[count++] = *page;
    }
    // Text without a number gives -1, an empty journal. Older values may remain in later slots,
    // but recordedEnd hides them. With three pages and a saved index of 7, the clamp below gives
    // 2.
    lastPageIndex_ = count - 1;
    // A damaged file must not point outside the recorded pages.
    currentPageIndex_ = std::clamp(currentPageIndex_, int32_t{-1}, lastPageIndex_);
}
