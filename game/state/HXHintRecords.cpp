/*
 * Keeps the hint records as an ordered list in memory and copies it to and from the profile
 * document. Adding or removing changes the list alone; the XML follows only when save rebuilds its
 * element from the whole list. load appends through add, so loading into a list that already holds
 * the same records doubles them.
 */
#include "game/state/HXHintRecords.h"

#include "engine/base/Log.h"
#include "game/state/HXXmlValues.h"

void HXHintRecords::add(const std::string& item, const std::string& closeup, const std::string& location,
                        const std::string& tool, bool hogHint) {
    records_.pushBack(HXHint::create(item, closeup, location, tool, hogHint));
}

void HXHintRecords::remove(const std::string& item, const std::string& closeup, const std::string& location,
                           const std::string& tool, bool hogHint) {
    hx::log("%s %s %s %s", item.c_str(), closeup.c_str(), location.c_str(), tool.c_str());
    // add keeps duplicates, and one call takes away one copy: from A, B, A, removing A leaves B,
    // A.
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i]->equals(item, closeup, location, tool, hogHint)) {
            records_.erase(i);
            return;
        }
    }
    for (const auto& record : records_) {
        hx::log("%s", record->describe().c_str());
    }
}

void HXHintRecords::save(pugi::xml_node profile) const {
    profile.remove_child("hints");
    pugi::xml_node hints = profile.append_child("hints");
    for (const auto& record : records_) {
        pugi::xml_node hint = hints.append_child("hint");
        hint.append_attribute("item").set_value(record->item.c_str());
        hint.append_attribute("closeup").set_value(record->closeup.c_str());
        hint.append_attribute("location").set_value(record->location.c_str());
        hint.append_attribute("tool").set_value(record->tool.c_str());
        hint.append_attribute("hog_hint").set_value(HXXmlValues::formatBool(record->hogHint).c_str());
    }
}

void HXHintRecords::load(pugi::xml_node profile) {
    // Without a "hints" element pugixml gives an empty range and nothing is added; a missing
    // attribute reads as an empty string or false.
    for (pugi::xml_node hint : profile.child("hints").children("hint")) {
        add(hint.attribute("item").as_string(), hint.attribute("closeup").as_string(),
            hint.attribute("location").as_string(), hint.attribute("tool").as_string(),
            hint.attribute("hog_hint").as_bool());
    }
}
