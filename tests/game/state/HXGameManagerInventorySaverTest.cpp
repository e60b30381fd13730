// The HUD's row of items goes into every profile write, so a saved location never reaches the
// disk without the items picked up in it, whichever of the two is saved first.
#include <pugixml.hpp>
#include <string>

#include "tests/game/state/StateTestFixture.h"

namespace {

class InventorySaverTest : public StateTest {
protected:
    [[nodiscard]] std::string savedInventory() const {
        pugi::xml_document profile;
        profile.load_string(readSaved("current_profile.xml").c_str());
        return profile.child("inventory").text().get();
    }
};

TEST_F(InventorySaverTest, EveryProfileWriteAsksTheCurrentOwner) {
    manager().loadCommonState();
    std::string row = "gear ";
    const int first = 0;
    manager().setInventorySaver(&first, [&row] { manager().saveInventory(row); });
    manager().saveCurrentProfile();
    EXPECT_EQ(savedInventory(), "gear ");

    row = "gear vial ";
    manager().saveCurrentProfile();
    EXPECT_EQ(savedInventory(), "gear vial ");

    // The next HUD takes over; the old one leaving afterwards must not withdraw it.
    const int second = 0;
    manager().setInventorySaver(&second, [] { manager().saveInventory("key "); });
    manager().clearInventorySaver(&first);
    manager().saveCurrentProfile();
    EXPECT_EQ(savedInventory(), "key ");

    manager().clearInventorySaver(&second);
    manager().saveInventory("rose ");
    manager().saveCurrentProfile();
    EXPECT_EQ(savedInventory(), "rose ");
}

}  // namespace
