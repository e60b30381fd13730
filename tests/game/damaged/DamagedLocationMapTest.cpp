/*
 * Feeds damaged scene lists and damaged location descriptions to HXLocationMap::read and checks
 * the map of neighbours that comes back. A round writes the list and three descriptions, reads the
 * map, compares its keys or links with what the damaged bytes can still give, and then asks for
 * routes between the names found. Either the list or the greenhouse description is damaged, not
 * both, so a wrong result can be traced to one file.
 */
#include <algorithm>
#include <set>
#include <sstream>

#include "game/state/HXLocationMap.h"
#include "game/state/HXLocationName.h"
#include "tests/game/state/StateTestFixture.h"
#include "tests/support/DamagedVariants.h"

namespace {

using hx::test::Damage;
using hx::test::DamagedVariant;

const std::string kList = "greenhouse.xml\nhall.xml garden.xml\n";
// Gives the links hall and garden, in that order: the lens does not count as a way out, and the
// last arrow counts although it has no name.
const std::string kGreenhouse =
    "<?xml version=\"1.0\"?>\n<scene type=\"plain\"/>\n<aux>\n"
    "\t<sprite type=\"arrow\" name=\"to_hall\" link=\"hall\" x=\"600\" y=\"700\" z=\"3\"/>\n"
    "\t<sprite type=\"lens\" name=\"bench_lens\" link=\"potting_bench\" x=\"220\" y=\"390\"/>\n"
    "\t<sprite type=\"arrow\" link=\"garden\" x=\"100\" y=\"400\"/>\n</aux>\n";
const std::string kHall = "<aux><sprite type=\"arrow\" link=\"greenhouse\"/></aux>";
const std::string kGarden =
    "<aux><sprite type=\"arrow\" link=\"hall\"/><sprite type=\"door\" link=\"hog_shed\"/></aux>";

class DamagedLocationMapTest : public StateTest {
protected:
    void writeLocations(const std::string& list, const std::string& greenhouse) const {
        writeData("Scenes/scene_list.txt", list);
        writeData("Scenes/greenhouse.xml", greenhouse);
        writeData("Scenes/hall.xml", kHall);
        writeData("Scenes/garden.xml", kGarden);
    }

    // Every route question the hint system may ask of the map; none may hang or fail.
    static void askEveryRoute(const HXLocationMap::Neighbours& map) {
        // An unlisted name and the empty name are asked about as well, and the loop below adds
        // link targets, which need not be keys of the map.
        std::set<std::string> names = {"greenhouse", "hall", "garden", "nowhere", ""};
        for (const auto& [name, links] : map) {
            names.insert(name);
            names.insert(links.begin(), links.end());
        }
        for (const std::string& from : names) {
            for (const std::string& to : names) {
                const std::string step = HXLocationMap::findPath(map, from, to);
                // A first step has to be a direct neighbour of the start: from greenhouse, with
                // links hall and garden, one of those two or kNoRoute. The count test must come
                // before at, which throws for a start the map does not hold.
                EXPECT_TRUE(step == HXLocationMap::kNoRoute || map.count(from) == 0 ||
                            std::count(map.at(from).begin(), map.at(from).end(), step) > 0)
                    << from << " -> " << to << ": " << step;
            }
        }
    }
};

TEST_F(DamagedLocationMapTest, ADamagedLocationListGivesTheLocationsItStillNames) {
    std::vector<DamagedVariant> lists = hx::test::byteVariants(kList);
    lists.push_back({"names of a device, a folder and nothing", Damage::FlippedBytes,
                     "../../../../../../../../../../dev/zero . .. / greenhouse.xml"});
    for (const DamagedVariant& list : lists) {
        SCOPED_TRACE(list.name);
        writeLocations(list.bytes, kGreenhouse);
        const HXLocationMap::Neighbours map = HXLocationMap::read();
        // The expected keys are worked out from the same damaged bytes. A set, because a name
        // listed twice still makes one key.
        std::set<std::string> listed;
        std::istringstream words(list.bytes);
        for (std::string word; words >> word;) {
            // Entries that are no plain file names of the scenes folder are refused.
            if (HXLocationName::isPlain(word)) {
                listed.insert(HXLocationMap::locationKey(word));
            }
        }
        std::set<std::string> keys;
        for (const auto& entry : map) {
            keys.insert(entry.first);
        }
        EXPECT_EQ(keys, listed);
        if (list.damage == Damage::Emptied) {
            EXPECT_TRUE(map.empty());
        }
        askEveryRoute(map);
    }
}

TEST_F(DamagedLocationMapTest, ADamagedDescriptionGivesFewerLinksAndTheOthersStay) {
    writeLocations(kList, kGreenhouse);
    const HXLocationMap::Neighbours whole = HXLocationMap::read();
    ASSERT_EQ(whole.at("greenhouse"), (std::vector<std::string>{"hall", "garden"}));
    std::vector<DamagedVariant> descriptions = hx::test::textVariants(kGreenhouse);
    // Holds arrows to hall, yet no link is expected from it: nesting this deep makes the reader
    // drop the document as a whole.
    descriptions.push_back({"aux nested 100000 deep", Damage::Nested,
                            hx::test::nested("<aux><sprite type=\"arrow\" link=\"hall\">", "</sprite></aux>", 100000)});
    for (const DamagedVariant& description : descriptions) {
        SCOPED_TRACE(description.name);
        writeLocations(kList, description.bytes);
        hx::Log::clearRecentLines();
        const HXLocationMap::Neighbours map = HXLocationMap::read();
        // The list is whole here, so three keys remain even when the greenhouse text is
        // unreadable; the at calls below rely on that.
        ASSERT_EQ(map.size(), 3U);
        EXPECT_EQ(map.at("hall"), whole.at("hall"));
        EXPECT_EQ(map.at("garden"), whole.at("garden"));
        EXPECT_LE(map.at("greenhouse").size(), whole.at("greenhouse").size());
        // The log was cleared just before this read, so the line has to come from the current
        // variant.
        EXPECT_TRUE(logHas("Scenes/greenhouse.xml: "));
        if (description.damage == Damage::RandomBytes || description.damage == Damage::Nested) {
            EXPECT_TRUE(map.at("greenhouse").empty());
        }
        if (description.damage == Damage::Nested) {
            EXPECT_TRUE(logHas("read as empty"));
        }
        askEveryRoute(map);
    }
}

}  // namespace
