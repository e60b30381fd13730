// Location names are names, not paths: what the one check accepts and refuses.
#include <gtest/gtest.h>

#include <string>

#include "game/state/HXLocationName.h"

namespace {

TEST(HXLocationNameTest, PlainNamesAreAcceptedAndPathsRefused) {
    const struct {
        std::string name;
        bool plain;
    } cases[] = {
        {"greenhouse", true},
        {"lab2_new", true},
        {"..dots.inside..", true},
        {"caf\xc3\xa9", true},  // UTF-8 is fine
        {"", false},
        {".", false},
        {"..", false},
        {"../../../../tmp/x/evil", false},
        {"/tmp/evil", false},
        {"hall/desk", false},
        {"hall\\desk", false},
        {std::string("hall\0.png", 9), false},
        {"caf\xe9", false},       // Latin-1, not UTF-8
        {"\xc0\xaf", false},      // an overlong '/'
        {"\xed\xa0\x80", false},  // a surrogate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HXLocationName::isPlain(c.name), c.plain) << c.name;
        EXPECT_EQ(HXLocationName::descriptionFile(c.name).has_value(), c.plain) << c.name;
    }
    EXPECT_EQ(HXLocationName::descriptionFile("hall"), "Scenes/hall.xml");
}

}  // namespace
