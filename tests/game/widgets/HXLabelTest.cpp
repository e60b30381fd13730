/*
 * Checks that a label takes its text, wrap width and the interface font, starts with its idle
 * flags, and stays usable with no size when the font is missing.
 */
#include <gtest/gtest.h>

#include "engine/assets/BitmapFont.h"
#include "game/widgets/HXLabel.h"
#include "tests/game/scene/SceneTestFixture.h"

namespace {

class HXLabelTest : public SceneTest {};

TEST_F(HXLabelTest, BlackTextInTheInterfaceFontInTheInitialState) {
    // The label has no parent here, so the RefPtr is what keeps it alive for the test.
    hx::RefPtr<HXLabel> label(HXLabel::create("ab cd", 25, hx::TextAlignment::Right));
    ASSERT_NE(label->getFont(), nullptr);
    EXPECT_EQ(label->getString(), "ab cd");
    EXPECT_EQ(label->getAlignment(), hx::TextAlignment::Right);
    EXPECT_FLOAT_EQ(label->getWidth(), 25);
    EXPECT_EQ(label->getLayout().lineCount, 2);  // wrapped at 25 points
    EXPECT_EQ(label->getColor(), hx::Color3B::black());
    EXPECT_FALSE(label->active);
    EXPECT_TRUE(label->shown);
    EXPECT_FALSE(label->busy);
    EXPECT_FALSE(label->inCloseup);
    EXPECT_TRUE(label->script.empty());
}

TEST_F(HXLabelTest, WithoutTheFontItIsEmptyButUsable) {
    // The name must change before create, which picks the font up from this global.
    interfaceFontName = "Fonts/missing.fnt";
    hx::RefPtr<HXLabel> label(HXLabel::create("text", 0, hx::TextAlignment::Left));
    EXPECT_EQ(label->getFont(), nullptr);
    EXPECT_EQ(label->getContentSize(), hx::Size(0, 0));
    EXPECT_TRUE(label->shown);
}

}  // namespace
