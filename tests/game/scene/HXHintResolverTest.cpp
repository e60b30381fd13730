/*
 * Checks which hint a location gives for the hint records it holds, and what that hint costs. A
 * test enters the location "hall" with a HUD that writes down each call, adds records through the
 * game manager, asks for a hint and compares the ordered calls with a list of short words. Lines
 * in the log tell which kind of answer was chosen, and the preview has to agree with it without
 * touching the HUD. Entering comes first in this order, because it creates the HUD and clears what
 * was recorded up to then. Table cases cover the choice between records and the routes; single
 * tests cover busy times, close-ups, minigames and hidden-object tasks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/runtime/NotificationCenter.h"
#include "game/hud/HXHUDLayer.h"
#include "game/scene/HXHintResolver.h"
#include "tests/game/scene/SceneTestFixture.h"
#include "tests/support/TestNames.h"

namespace {

// Writes down what the hint resolution asks of the HUD; the player holds the items in `held`.
class HintRecordingHud : public HXHUDLayer {
public:
    // The object is autoreleased, so whoever creates it has to hold it in a RefPtr, as the fixture
    // does with `hud_`, for it to outlive the next drain of the pool.
    static HintRecordingHud* create() {
        auto* hud = hx::makeAutoreleased<HintRecordingHud>();
        hud->init();
        return hud;
    }

    // "none" counts as held because a record without a tool carries that word as its tool. Without
    // this exception, records that need no tool would be passed over like those whose tool is
    // missing.
    [[nodiscard]] bool isCollected(const std::string& name) const override {
        return name == "none" || held.contains(name);
    }
    void hintItemWithName(const std::string& name) override { calls.push_back("blink " + name); }
    // The position is read at the moment of the call, so the record shows it right only if the
    // resolution sets `sceneHintPosition` before asking for the glow. The item glow below depends
    // on `itemHintPosition` in the same way.
    void showHint() override { calls.push_back("glow " + text(sceneHintPosition)); }
    void showItemHint() override { calls.push_back("itemGlow " + text(itemHintPosition)); }
    void useHint() override { calls.emplace_back("useHint"); }
    // The cast drops the fraction: a start of 0.9 would be written as "refillHint 0" too, so the
    // tests tell only whole numbers apart.
    void refillHint(float start) override { calls.push_back("refillHint " + std::to_string(static_cast<int>(start))); }
    void showScreenText(const std::string& shown) override { calls.push_back("screenText " + shown); }

    // Expected and recorded positions both pass through this function, so they are compared as
    // text with two decimals and float noise beyond that does not matter: 100.001 and 100 both
    // give "100.00".
    static std::string text(hx::Vec2 p) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", p.x, p.y);
        return buffer;
    }

    // Filled by the test after the location is entered, since each entry creates a new HUD with
    // nothing held.
    std::set<std::string> held;
    // Kept in the order of the calls; tests compare the whole list, so an extra, missing or
    // swapped call fails them.
    std::vector<std::string> calls;
};

// A location whose minigame is solved by a hint.
class MinigameLayer : public HXLayer {
public:
    // Autoreleased like the HUD above; `ownLayer_` of the fixture keeps it alive while frames are
    // stepped.
    static MinigameLayer* createWithName(const std::string& name) {
        auto* layer = hx::makeAutoreleased<MinigameLayer>();
        layer->initWithName(name);
        return layer;
    }
    // Counts instead of solving, so a test can tell a solved minigame from a shown one and the HUD
    // calls hold only what the hint itself asked for.
    void completeMinigame() override { ++completions; }
    int completions = 0;
};

// The defaults describe a record for the main view of "hall" that needs no tool, so a case names
// only what differs. Designated initializers must follow the order of declaration: moving a field
// here breaks the cases that set several of them.
struct Record {
    std::string item;
    std::string closeup = "none";
    std::string location = "hall";
    std::string tool = "none";
    bool hogHint = false;
};

// The full answer for a target in the main view: tool, glow, then the charge spent and refilled
// from 0. "glow vase" is shorthand that `expand` turns into the position of the sprite.
const std::vector<std::string> kSpendAtVase = {"blink none", "glow vase", "useHint", "refillHint 0"};
// The text has to match the string "boring" that `SetUp` writes.
const std::vector<std::string> kBoring = {"screenText Nothing to do"};

// The only log lines `decisionLogs` looks for. A new kind of decision line has to be added here,
// or a test expecting no decision would pass although one was written.
const char* const kDecisionLogs[] = {HXHintResolver::kCloseupTargetLog, HXHintResolver::kMainTargetLog,
                                     HXHintResolver::kAnotherCloseupLog, HXHintResolver::kHogLinkLog,
                                     HXHintResolver::kOtherLocationLog};

// The location "hall": main-view sprites vase, lamp, rope (active) and dusty (inactive); the
// lens desk_lens opening the close-up "desk" (letter, stamp, minigame_box); the close-up "safe"
// (dial) with no opener; arrows to garden, attic_hog and lab2 (active) and to cellar (inactive).
class HintResolverTest : public SceneTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // The base fixture is set up first; the atlases supply the frames "thing" and "paper" that the
    // description of the hall uses for its batches.
    void SetUp() override {
        SceneTest::SetUp();
        addAtlas("loc", {{"thing", 40, 40}});
        addAtlas("desk", {{"paper", 30, 20}});
        writeStrings({{"boring", "Nothing to do"}});
    }

    // The layer lets go of the HUD before the HUD is released, so it does not keep a pointer to a
    // destroyed object while it is torn down itself. `layer_` is null when a test ended before
    // entering a location.
    void TearDown() override {
        if (layer_ != nullptr) {
            layer_->hud = nullptr;
        }
        hud_.reset();
        ownLayer_.reset();
        SceneTest::TearDown();
    }

    // The arguments are pasted in unescaped and must be well-formed XML. `extraAux` lands behind
    // the four arrows, inside the main view's aux block; `extraElements` follows the close-ups at
    // the top level.
    static std::string description(const std::string& extraAux = "", const std::string& sceneType = "",
                                   const std::string& extraElements = "") {
        return R"(<scene type=")" + sceneType + R"("/>
            <batch file="loc">
                <sprite name="vase" frame="thing" x="100" y="100" active="true"/>
                <sprite name="lamp" frame="thing" x="300" y="120" active="true"/>
                <sprite name="rope" frame="thing" x="500" y="140" active="true"/>
                <sprite name="dusty" frame="thing" x="700" y="160"/>
                <sprite name="desk_lens" frame="thing" x="900" y="180" active="true" link="desk"/>
            </batch>
            <aux>
                <sprite name="to_garden" frame="arrow" type="arrow" link="garden" active="true" x="10" y="400"/>
                <sprite name="to_cellar" frame="arrow" type="arrow" link="cellar" x="1200" y="400"/>
                <sprite name="to_attic" frame="arrow" type="arrow" link="attic_hog" active="true" x="600" y="20"/>
                <sprite name="to_lab2" frame="arrow" type="arrow" link="lab2" active="true" x="600" y="700"/>)" +
               extraAux + R"(
            </aux>
            <closeup name="desk" type="2"><batch file="desk"/>
                <sprite name="letter" frame="paper" x="10" y="10" active="true"/>
                <sprite name="stamp" frame="paper" x="60" y="30" active="true"/>
                <sprite name="minigame_box" frame="paper" x="110" y="50" active="true"/>
            </closeup>
            <closeup name="safe" type="2"><batch file="desk"/>
                <sprite name="dial" frame="paper" x="20" y="90" active="true"/>
            </closeup>)" +
               extraElements;
    }

    // The HUD is attached before the layer's `onEnter`, so it is in place for whatever the start
    // asks of it. After the start has settled, calls and log are cleared, and what a test then
    // finds comes from its own hint request.
    HXLayer* enter(HXLayer* layer) {
        layer_ = layer;
        hud_ = HintRecordingHud::create();
        layer_->hud = hud_.get();
        hud_->onEnter();
        layer_->onEnter();
        advance(0.5f);  // the start-up centring and busy times are over
        hud_->calls.clear();
        hx::Log::clearRecentLines();
        return layer_;
    }

    // The description is written before the location is built from it. Records, open close-ups and
    // held items are added by the test afterwards.
    HXLayer* enterHall(const std::string& extraAux = "", const std::string& sceneType = "",
                       const std::string& extraElements = "") {
        writeScene("hall", description(extraAux, sceneType, extraElements));
        return enter(build("hall"));
    }

    // Builds "hall" as a location of the class MinigameLayer and enters it.
    MinigameLayer* enterMinigameHall(const std::string& extraAux = "") {
        // This path does not go through `build`, so it names the scene in `nextScene` itself and
        // owns the layer through `ownLayer_`. The cast at the end holds because that pointer was
        // filled with a MinigameLayer just before.
        writeScene("hall", description(extraAux));
        nextScene = "hall";
        ownLayer_ = MinigameLayer::createWithName("hall");
        enter(ownLayer_.get());
        return static_cast<MinigameLayer*>(ownLayer_.get());
    }

    // Records are added in the order of the list, which matters: of two usable records for the
    // main view, the later one is expected to win.
    static void addRecords(const std::vector<Record>& records) {
        for (const Record& record : records) {
            HXGameManager::sharedGameManager()->addHint(record.item, record.closeup, record.location, record.tool,
                                                        record.hogHint);
        }
    }

    // Sets only the two fields that mark a close-up as open, with no script and no waiting. Tests
    // that check the closing open it through `show_closeup` instead.
    void openCloseup(const std::string& name) const {
        layer_->currentCloseup = name;
        layer_->closeupOpen = true;
    }

    // Counts whole frames until the time is reached, so 0.5 s takes about 30 steps; rounding of
    // the summed floats can add one. Zero or a negative time runs none.
    static void advance(float seconds) {
        for (float passed = 0; passed < seconds; passed += kFrame) {
            step(kFrame);
        }
    }

    // "glow NAME" and "itemGlow NAME" become the call with the position of sprite NAME.
    [[nodiscard]] std::vector<std::string> expand(const std::vector<std::string>& expected) const {
        // A call without a space, such as "useHint", makes `find` return npos; `substr` then
        // yields the whole word and it passes unchanged. "glow vase" splits into "glow" and "vase"
        // and gets the position of that sprite. `getPosition` is relative to the parent, so
        // sprites nested in another sprite need their expected text worked out separately.
        std::vector<std::string> calls;
        for (const std::string& call : expected) {
            const std::size_t space = call.find(' ');
            const std::string word = call.substr(0, space);
            if (word == "glow" || word == "itemGlow") {
                calls.push_back(word + " " +
                                HintRecordingHud::text(node(*layer_, call.substr(space + 1)).getPosition()));
            } else {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // The decision log lines written during the resolution.
    static std::vector<std::string> decisionLogs() {
        // Lines must match in full and are kept in order with repeats, so a resolution that logged
        // two decisions would fail a test expecting one.
        std::vector<std::string> found;
        for (const std::string& line : hx::Log::recentLines()) {
            for (const char* log : kDecisionLogs) {
                if (line == log) {
                    found.emplace_back(log);
                }
            }
        }
        return found;
    }

    // Replaces the whole map of neighbours. Arrows in the hall that lead straight to the wanted
    // location are found without it, as the direct-link cases show.
    static void useNeighbours(const HXLocationMap::Neighbours& neighbours) {
        HXGameManager::sharedGameManager()->neighbours = neighbours;
    }

    // Does not own the layer; `ownLayer_` does so only for locations made by `enterMinigameHall`.
    HXLayer* layer_ = nullptr;
    hx::RefPtr<HintRecordingHud> hud_;
    hx::RefPtr<HXLayer> ownLayer_;
};

// One row of the decision table. `openCloseup` is "none" for the main view, `held` lists the tools
// the player has, and `expectedCalls` uses the sprite-name shorthand of `expand`.
struct DecisionCase {
    const char* name;
    std::vector<Record> records;
    std::string openCloseup;
    std::vector<std::string> held;
    std::vector<std::string> expectedCalls;
    std::string expectedLog;  // empty: the "boring" answer
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const DecisionCase& c, std::ostream* out) {
    *out << c.name;
}

class HintDecisionTest : public HintResolverTest, public ::testing::WithParamInterface<DecisionCase> {
protected:
    // The hall with the case's close-up open, its items held and its records made.
    void enterCase(const DecisionCase& c) {
        // Has to come first: it creates the HUD that receives the held items and the layer whose
        // close-up is opened.
        enterHall();
        if (c.openCloseup != "none") {
            openCloseup(c.openCloseup);
        }
        hud_->held.insert(c.held.begin(), c.held.end());
        addRecords(c.records);
    }
};

// The rows fix an order of preference: the open close-up, the main view, another close-up through
// its opener, a hidden-object link, then another location. Only the first two spend the charge.
// With letter, hint_hog and rose recorded together, the glow goes to desk_lens although the letter
// is the oldest record. A hidden-object record treats its tool as a sprite of the scene: "rope"
// works without being held, while "key" fails even when held because no sprite has that name.
const DecisionCase kDecisionCases[] = {
    {"NoRecords", {}, "none", {}, kBoring, ""},
    {"MainView", {{.item = "vase"}}, "none", {}, kSpendAtVase, HXHintResolver::kMainTargetLog},
    {"LaterMainRecordWins",
     {{.item = "vase"}, {.item = "lamp"}},
     "none",
     {},
     {"blink none", "glow lamp", "useHint", "refillHint 0"},
     HXHintResolver::kMainTargetLog},
    {"MainRecordBlinksItsTool",
     {{.item = "vase", .tool = "key"}},
     "none",
     {"key"},
     {"blink key", "glow vase", "useHint", "refillHint 0"},
     HXHintResolver::kMainTargetLog},
    {"ToolNotHeldIsPassedOver", {{.item = "vase", .tool = "key"}}, "none", {}, kBoring, ""},
    {"ToolNotHeldLosesToAnEarlierRecord",
     {{.item = "vase"}, {.item = "lamp", .tool = "key"}},
     "none",
     {},
     kSpendAtVase,
     HXHintResolver::kMainTargetLog},
    {"InactiveTargetIsPassedOver", {{.item = "dusty"}}, "none", {}, kBoring, ""},
    {"TargetNamingNoSpriteIsPassedOver", {{.item = "ghost"}}, "none", {}, kBoring, ""},
    {"OpenCloseupRecord",
     {{.item = "letter", .closeup = "desk", .tool = "pen"}},
     "desk",
     {"pen"},
     {"blink pen", "glow letter", "useHint", "refillHint 0"},
     HXHintResolver::kCloseupTargetLog},
    {"OpenCloseupBeatsALaterMainRecord",
     {{.item = "letter", .closeup = "desk"}, {.item = "vase"}},
     "desk",
     {},
     {"blink none", "glow letter", "useHint", "refillHint 0"},
     HXHintResolver::kCloseupTargetLog},
    {"OpenCloseupBeatsAnEarlierMainRecord",
     {{.item = "vase"}, {.item = "stamp", .closeup = "desk"}},
     "desk",
     {},
     {"blink none", "glow stamp", "useHint", "refillHint 0"},
     HXHintResolver::kCloseupTargetLog},
    {"ClosedCloseupGlowsOnItsOpenerAndKeepsTheCharge",
     {{.item = "letter", .closeup = "desk"}},
     "none",
     {},
     {"glow desk_lens"},
     HXHintResolver::kAnotherCloseupLog},
    {"OtherCloseupThanTheOpenOne",
     {{.item = "dial", .closeup = "safe"}, {.item = "letter", .closeup = "desk"}},
     "safe",
     {},
     {"blink none", "glow dial", "useHint", "refillHint 0"},
     HXHintResolver::kCloseupTargetLog},
    {"CloseupWithoutAnOpenerIsPassedOver", {{.item = "dial", .closeup = "safe"}}, "none", {}, kBoring, ""},
    {"MainBeatsAnotherCloseup",
     {{.item = "vase"}, {.item = "letter", .closeup = "desk"}},
     "none",
     {},
     kSpendAtVase,
     HXHintResolver::kMainTargetLog},
    {"DirectLinkToAnotherLocation",
     {{.item = "rose", .location = "garden"}},
     "none",
     {},
     {"glow to_garden"},
     HXHintResolver::kOtherLocationLog},
    {"InactiveDirectLinkIsPassedOver", {{.item = "wine", .location = "cellar"}}, "none", {}, kBoring, ""},
    {"HiddenObjectLink",
     {{.item = "hint_hog", .location = "attic_hog"}},
     "none",
     {},
     {"glow to_attic"},
     HXHintResolver::kHogLinkLog},
    {"AnotherCloseupBeatsTheWaysOut",
     {{.item = "letter", .closeup = "desk"},
      {.item = "hint_hog", .location = "attic_hog"},
      {.item = "rose", .location = "garden"}},
     "none",
     {},
     {"glow desk_lens"},
     HXHintResolver::kAnotherCloseupLog},
    {"HiddenObjectLinkBeatsAnotherLocation",
     {{.item = "rose", .location = "garden"}, {.item = "hint_hog", .location = "attic_hog"}},
     "none",
     {},
     {"glow to_attic"},
     HXHintResolver::kHogLinkLog},
    {"OrdinaryRecordForAHiddenObjectLocation",
     {{.item = "feather", .location = "attic_hog"}},
     "none",
     {},
     {"glow to_attic"},
     HXHintResolver::kOtherLocationLog},
    {"HiddenObjectRecordCountsWithoutItsTool",
     {{.item = "vase", .tool = "rope", .hogHint = true}},
     "none",
     {},
     {"itemGlow rope", "glow vase", "useHint", "refillHint 0"},
     HXHintResolver::kMainTargetLog},
    {"HiddenObjectRecordWhoseToolNamesNoSpriteIsPassedOver",
     {{.item = "vase", .tool = "key", .hogHint = true}},
     "none",
     {"key"},
     kBoring,
     ""},
};

// Runs once for each row. Sprite names are turned into positions after the hint, from the layer
// that was just asked.
TEST_P(HintDecisionTest, GlowsAndChargeFollowTheRecords) {
    const DecisionCase& c = GetParam();
    enterCase(c);

    layer_->showHint();

    EXPECT_EQ(hud_->calls, expand(c.expectedCalls));
    // An empty `expectedLog` becomes an empty list, not a list with one empty string: the "boring"
    // answer must write no decision line.
    EXPECT_EQ(decisionLogs(),
              c.expectedLog.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expectedLog});
}

// One instantiation serves every TEST_P of HintDecisionTest, so the rows also run through the
// preview test further down.
INSTANTIATE_TEST_SUITE_P(Records, HintDecisionTest, ::testing::ValuesIn(kDecisionCases), hx::test::CaseName());

// The log line a resolution writes for each kind of answer ("" for none).
std::string decisionLogOf(HXHintPreview::Kind kind) {
    using Kind = HXHintPreview::Kind;
    // A minigame in the open close-up logs the same line as an ordinary target there. Kinds that
    // fall to the default, such as `hiddenObject` and `unavailable`, have no decision line, which
    // matches the empty `expectedLog` of the table.
    switch (kind) {
        case Kind::closeupTarget:
        case Kind::minigame:
            return HXHintResolver::kCloseupTargetLog;
        case Kind::mainTarget:
            return HXHintResolver::kMainTargetLog;
        case Kind::anotherCloseup:
            return HXHintResolver::kAnotherCloseupLog;
        case Kind::hogLink:
            return HXHintResolver::kHogLinkLog;
        case Kind::otherLocation:
            return HXHintResolver::kOtherLocationLog;
        default:
            return "";
    }
}

// The sprite the scene glow of `calls` goes on ("glow NAME"), or "".
std::string glowTarget(const std::vector<std::string>& calls) {
    // The space in the prefix and the check at the start of the call keep the tool's glow out:
    // from "itemGlow rope", "glow vase" the result is "vase". The 5 is the length of "glow ".
    for (const std::string& call : calls) {
        if (call.starts_with("glow ")) {
            return call.substr(5);
        }
    }
    return "";
}

// The preview is taken first, while calls and log are still empty, which proves it leaves no trace
// in either. The hint that follows is then held against what the preview announced.
TEST_P(HintDecisionTest, ThePreviewNamesWhatTheHintThenShows) {
    const DecisionCase& c = GetParam();
    enterCase(c);

    const HXHintPreview preview = HXHintResolver(*layer_).preview();
    EXPECT_TRUE(hud_->calls.empty());
    EXPECT_TRUE(decisionLogs().empty());

    layer_->showHint();
    EXPECT_EQ(decisionLogOf(preview.kind), c.expectedLog);
    EXPECT_EQ(preview.target, glowTarget(c.expectedCalls));
    // Compared with the calls really recorded, not with the table, so preview and hint cannot
    // drift apart on the charge.
    EXPECT_EQ(preview.spendsCharge, std::find(hud_->calls.begin(), hud_->calls.end(), "useHint") != hud_->calls.end());
}

// Takes the way of a request posted as a notification instead of calling the layer, and expects
// the same answer.
TEST_F(HintResolverTest, ShowHintNotificationResolvesTheHint) {
    enterHall();
    addRecords({{.item = "vase"}});
    hx::NotificationCenter::shared().postNotification("ShowHint");
    EXPECT_EQ(hud_->calls, expand(kSpendAtVase));
}

// A sprite nested in another holds its position in its parent's space; the glows go where it
// lies in the location, for a target of the main view and for the tool of a hidden-object record.
TEST_F(HintResolverTest, GlowsOfNestedSpritesGoWhereTheSpritesAreShown) {
    // Knob and latch hold small offsets inside the cabinet: (12, 8) is not where the knob appears
    // in the location.
    enterHall("", "", R"(<batch file="loc">
        <sprite name="cabinet" frame="thing" x="400" y="300">
            <sprite name="knob" frame="thing" x="12" y="8" active="true"/>
            <sprite name="latch" frame="thing" x="30" y="2" active="true"/>
        </sprite>
    </batch>)");
    // A position is given in the space of the parent, so the parent has to convert it, not the
    // sprite itself.
    const auto shown = [this](const std::string& name) {
        const hx::Node& sprite = node(*layer_, name);
        return HintRecordingHud::text(sprite.getParent()->convertToWorldSpace(sprite.getPosition()));
    };
    // Guards the test's meaning: if both positions were equal, a glow at the unconverted one would
    // pass unnoticed.
    ASSERT_NE(shown("knob"), HintRecordingHud::text(node(*layer_, "knob").getPosition()));
    addRecords({{.item = "knob", .tool = "latch", .hogHint = true}});
    layer_->showHint();
    // Written out without `expand`, which would insert the unconverted positions.
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"itemGlow " + shown("latch"), "glow " + shown("knob"), "useHint",
                                                     "refillHint 0"}));
}

TEST_F(HintResolverTest, BusyLocationSwallowsTheRequest) {
    enterHall();
    addRecords({{.item = "vase"}});
    layer_->setBusy(1.0f);
    layer_->showHint();
    EXPECT_TRUE(hud_->calls.empty());
    EXPECT_TRUE(decisionLogs().empty());

    // Outlasts the busy second. The list must then hold exactly one answer, which also shows that
    // the swallowed request was not kept and replayed.
    advance(1.1f);
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand(kSpendAtVase));
}

TEST_F(HintResolverTest, GlowRecentresTheView) {
    enterHall();
    addRecords({{.item = "rose", .location = "garden"}});
    // Zooms the view so that there is something to undo; the short wait after the hint gives the
    // view time to return to scale 1 at the origin.
    layer_->setScale(1.3f);
    layer_->showHint();
    advance(0.2f);
    EXPECT_FLOAT_EQ(layer_->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(layer_->getPosition().x, 0);
    EXPECT_FLOAT_EQ(layer_->getPosition().y, 0);
}

TEST_F(HintResolverTest, MainRecordClosesTheOpenCloseupFirst) {
    enterHall();
    // Opens the close-up by script, then lets it settle. The assertion that it is open matters,
    // since otherwise the closing below would be proved by nothing.
    layer_->runScript("show_closeup(safe);");
    advance(0.3f);
    ASSERT_TRUE(layer_->closeupOpen);
    addRecords({{.item = "vase"}});
    layer_->showHint();
    EXPECT_FALSE(layer_->closeupOpen);
    EXPECT_EQ(layer_->currentCloseup, "none");
    EXPECT_EQ(hud_->calls, expand(kSpendAtVase));
}

// Leading out of the location closes the close-up as a main-view target does, but the glow on the
// arrow is the only call: the charge stays.
TEST_F(HintResolverTest, WayOutClosesTheOpenCloseup) {
    enterHall();
    layer_->runScript("show_closeup(safe);");
    advance(0.3f);
    addRecords({{.item = "rose", .location = "garden"}});
    layer_->showHint();
    EXPECT_FALSE(layer_->closeupOpen);
    EXPECT_EQ(hud_->calls, expand({"glow to_garden"}));
}

// The tool here is a sprite of the scene, so it gets the item glow and no "blink" call, and an
// earlier selection is reset to "none".
TEST_F(HintResolverTest, HiddenObjectRecordDeselectsTheSceneSprite) {
    enterHall();
    layer_->selectedSprite = "lamp";
    addRecords({{.item = "vase", .tool = "rope", .hogHint = true}});
    layer_->showHint();
    EXPECT_EQ(layer_->selectedSprite, "none");
    EXPECT_EQ(hud_->calls, expand({"itemGlow rope", "glow vase", "useHint", "refillHint 0"}));
}

// Solving takes the place of blink and glow, yet the charge is spent and the line for a close-up
// target is logged.
TEST_F(HintResolverTest, OpenCloseupMinigameRecordSolvesItAndSpends) {
    MinigameLayer* minigame = enterMinigameHall();
    openCloseup("desk");
    addRecords({{.item = "minigame_box", .closeup = "desk"}});
    layer_->showHint();
    EXPECT_EQ(minigame->completions, 1);
    EXPECT_EQ(hud_->calls, (std::vector<std::string>{"useHint", "refillHint 0"}));
    EXPECT_EQ(decisionLogs(), std::vector<std::string>{HXHintResolver::kCloseupTargetLog});
}

// The same layer class and a similar item name are not enough to solve anything: outside an open
// close-up the item is pointed at like any other target.
TEST_F(HintResolverTest, MinigameItemInTheMainViewIsShownNotSolved) {
    MinigameLayer* minigame =
        enterMinigameHall(R"(<sprite name="minigame_door" frame="arrow" x="50" y="50" active="true"/>)");
    addRecords({{.item = "minigame_door"}});
    layer_->showHint();
    EXPECT_EQ(minigame->completions, 0);
    EXPECT_EQ(hud_->calls, expand({"blink none", "glow minigame_door", "useHint", "refillHint 0"}));
}

// --- routes to other locations ---

// Both arrows lead on to the pond; the search explores the hall's last link first.
TEST_F(HintResolverTest, TwoStepsAwayGlowsOnTheFirstStepOfTheRoute) {
    // Pond is two steps away by either room. With lab2 last in the hall's list, the route found is
    // hall, lab2, pond, and its first step is the arrow that glows.
    useNeighbours({{"hall", {"garden", "lab2"}}, {"garden", {"pond"}}, {"lab2", {"pond"}}});
    enterHall();
    addRecords({{.item = "frog", .location = "pond"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand({"glow to_lab2"}));
    EXPECT_EQ(decisionLogs(), std::vector<std::string>{HXHintResolver::kOtherLocationLog});
}

// `expectedRoute` starts with the hall itself. `expectedComplete` is false when the route stops
// short of the record's location.
struct RouteCase {
    const char* name;
    HXLocationMap::Neighbours neighbours;
    Record record;
    std::vector<std::string> expectedRoute;
    bool expectedComplete;
};

void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.name;
}

class HintRouteTest : public HintResolverTest, public ::testing::WithParamInterface<RouteCase> {};

// From the lab the search finds its way to the pond back through the hall, where the route began.
const RouteCase kRouteCases[] = {
    {"DirectLink", {}, {.item = "rose", .location = "garden"}, {"hall", "garden"}, true},
    {"HiddenObjectLink", {}, {.item = "hint_hog", .location = "attic_hog"}, {"hall", "attic_hog"}, true},
    {"TwoSteps",
     {{"hall", {"garden", "lab2"}}, {"garden", {"pond"}}, {"lab2", {"pond"}}},
     {.item = "frog", .location = "pond"},
     {"hall", "lab2", "pond"},
     true},
    {"StepsThatTurnBack",
     {{"hall", {"garden", "lab2"}}, {"garden", {"pond"}}, {"lab2", {"pond", "hall"}}},
     {.item = "frog", .location = "pond"},
     {"hall", "lab2"},
     false},
};

// In "StepsThatTurnBack" lab2 lists the hall last, so the next step would lead back to where the
// route began; it ends as hall, lab2 and counts as incomplete. The preview still names the pond as
// location. Ways out leave the charge alone, whatever their length.
TEST_P(HintRouteTest, ThePreviewFollowsTheRouteStepByStep) {
    const RouteCase& c = GetParam();
    useNeighbours(c.neighbours);
    enterHall();
    addRecords({c.record});
    const HXHintPreview preview = HXHintResolver(*layer_).preview();
    EXPECT_EQ(preview.location, c.record.location);
    EXPECT_EQ(preview.route, c.expectedRoute);
    EXPECT_EQ(preview.routeComplete, c.expectedComplete);
    EXPECT_FALSE(preview.spendsCharge);
}

INSTANTIATE_TEST_SUITE_P(Routes, HintRouteTest, ::testing::ValuesIn(kRouteCases), hx::test::CaseName());

// The preview respects the busy time like the hint does, and reports it as a kind of its own.
TEST_F(HintResolverTest, ThePreviewOfABusyLocationIsUnavailable) {
    enterHall();
    addRecords({{.item = "vase"}});
    layer_->setBusy(1.0f);
    EXPECT_EQ(HXHintResolver(*layer_).preview().kind, HXHintPreview::Kind::unavailable);
}

// The vault can be reached only through the cellar, whose arrow is inactive. The map alone would
// allow the route, but there is no active sprite to glow on.
TEST_F(HintResolverTest, RouteThroughAnInactiveArrowIsPassedOver) {
    useNeighbours({{"hall", {"garden", "cellar"}}, {"cellar", {"vault"}}});
    enterHall();
    addRecords({{.item = "gold", .location = "vault"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, kBoring);
}

// No list of neighbours contains the moon. The extra sprite is active and has a link, and still
// must not glow when the search finds no route.
TEST_F(HintResolverTest, UnreachableLocationIsPassedOverEvenWithASpriteNamedLikeTheAnswer) {
    useNeighbours({{"hall", {"garden"}}});
    enterHall(R"(<sprite name="odd" frame="arrow" link="fuckup" active="true" x="80" y="80"/>)");
    addRecords({{.item = "moon_rock", .location = "moon"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, kBoring);
}

// The unreachable record is the newer one; passing it over must not end the resolution, so the
// older record for the pond still leads to the garden arrow.
TEST_F(HintResolverTest, UnreachableRecordLeavesTheOthersToDecide) {
    useNeighbours({{"hall", {"garden"}}, {"garden", {"pond"}}});
    enterHall();
    addRecords({{.item = "frog", .location = "pond"}, {.item = "moon_rock", .location = "moon"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand({"glow to_garden"}));
}

// `found` decides whether the arrow to `nextRoom` is expected to glow or the "boring" text to
// appear.
struct MicroscopeCase {
    const char* name;
    const char* nextRoom;  // the room behind the hall's arrow, which holds the microscope link
    bool found;
};

void PrintTo(const MicroscopeCase& c, std::ostream* out) {
    *out << c.name;
}

class MicroscopeRouteTest : public HintResolverTest, public ::testing::WithParamInterface<MicroscopeCase> {};

// The map of locations is read from the descriptions: the microscope link counts only in "lab2.xml".
TEST_P(MicroscopeRouteTest, MicroscopeLinkLeadsOnOnlyFromTheSecondLab) {
    const MicroscopeCase& c = GetParam();
    // The scene list names the descriptions from which the map of neighbours is built, so the list
    // and both rooms are written before the map is filled.
    writeData("Scenes/scene_list.txt", std::string("hall.xml ") + c.nextRoom + ".xml");
    writeScene(c.nextRoom, R"(<aux><sprite frame="lens" type="lens" link="microscope"/></aux>)");
    // For "lab2" the hall then has two active arrows to the same room, to_lab2 and to_next; the
    // glow is expected on the one that comes later in the description.
    writeScene("hall", description(std::string(R"(<sprite name="to_next" frame="arrow" type="arrow" link=")") +
                                   c.nextRoom + R"(" active="true" x="1000" y="600"/>)"));
    // Builds the map from the files just written, where the other route tests put one in place by
    // hand.
    HXGameManager::sharedGameManager()->fillNeighboursMap();
    enter(build("hall"));
    addRecords({{.item = "slide", .location = "microscope"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, c.found ? expand({"glow to_next"}) : kBoring);
}

INSTANTIATE_TEST_SUITE_P(Rooms, MicroscopeRouteTest,
                         ::testing::Values(MicroscopeCase{"SecondLab", "lab2", true},
                                           MicroscopeCase{"OtherLab", "lab3", false}),
                         hx::test::CaseName());

TEST_F(HintResolverTest, StatueByRouteIsPassedOverOnceItHasFallen) {
    useNeighbours({{"hall", {"garden"}}, {"garden", {"statue"}}});
    enterHall();
    addRecords({{.item = "plinth", .location = "statue"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand({"glow to_garden"}));

    // The same layer is asked twice, so the first answer is cleared before the variable is set and
    // the second is judged alone.
    hud_->calls.clear();
    HXGameManager::sharedGameManager()->setVariable("fallen", "true");
    layer_->showHint();
    EXPECT_EQ(hud_->calls, kBoring);
}

// The variable rules out the statue only as the end of a searched route; an active arrow in the
// hall itself still leads there.
TEST_F(HintResolverTest, StatueByDirectLinkIsShownAfterItHasFallen) {
    HXGameManager::sharedGameManager()->setVariable("fallen", "true");
    enterHall(R"(<sprite name="to_statue" frame="arrow" type="arrow" link="statue" active="true" x="900" y="500"/>)");
    addRecords({{.item = "plinth", .location = "statue"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand({"glow to_statue"}));
}

// --- hidden-object locations ---

constexpr const char* kSimpleTask = R"(<hog goal="find"><sprites>lamp, rope, vase</sprites></hog>)";
// Item A needs two objects and item B one. With `maxHogItems` at 1 only A gets a slot, which
// leaves `hogRemaining` at {2, -1}: two objects to find for A, and B waiting.
constexpr const char* kTwoTaskItems =
    R"(<hog><item strings="A" targets="lamp rope"/><item strings="B" targets="vase"/></hog>)";

// Goes through the task's sprites in their order: lamp is found, rope is not shown, so vase is the
// answer. The garden record would give a glow of its own if records were consulted. The charge is
// spent, but no decision line is logged.
TEST_F(HintResolverTest, SimpleTaskPointsAtTheFirstObjectLeftAndIgnoresRecords) {
    enterHall("", "simple_hog", kSimpleTask);
    object(*layer_, "lamp").active = false;  // found
    object(*layer_, "rope").shown = false;   // active but not meant to be seen
    addRecords({{.item = "dusty"}, {.item = "rose", .location = "garden"}});
    const HXHintPreview preview = HXHintResolver(*layer_).preview();
    EXPECT_EQ(preview.kind, HXHintPreview::Kind::hiddenObject);
    EXPECT_EQ(preview.target, "vase");
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand({"glow vase", "useHint", "refillHint 0"}));
    EXPECT_TRUE(decisionLogs().empty());
}

// Once none of the three objects is active, the task has nothing to point at and the records
// decide as in an ordinary location.
TEST_F(HintResolverTest, FinishedSimpleTaskLeavesItToTheRecords) {
    enterHall("", "simple_hog", kSimpleTask);
    for (const char* name : {"lamp", "rope", "vase"}) {
        object(*layer_, name).active = false;
    }
    addRecords({{.item = "rose", .location = "garden"}});
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand({"glow to_garden"}));
}

TEST_F(HintResolverTest, TaskListPointsAtAnActiveTargetEvenWhenTransparent) {
    // Set before entering, because the slots are already handed out when the location has been
    // entered.
    maxHogItems = 1;
    enterHall("", "hog", kTwoTaskItems);
    object(*layer_, "lamp").active = false;
    // Unlike in the simple task, neither `shown` nor the opacity rules a target out here; lamp is
    // skipped only because it is inactive.
    object(*layer_, "rope").shown = false;
    node(*layer_, "rope").setOpacity(0);
    layer_->showHint();
    EXPECT_EQ(hud_->calls, expand({"glow rope", "useHint", "refillHint 0"}));
}

TEST_F(HintResolverTest, TaskListNeverPointsAtItemsWaitingForASlot) {
    maxHogItems = 1;
    enterHall("", "hog", kTwoTaskItems);
    ASSERT_EQ(layer_->hogRemaining, (std::vector<int32_t>{2, -1}));
    object(*layer_, "lamp").active = false;
    object(*layer_, "rope").active = false;
    // Marks A as finished by hand, without B moving up into the slot. Vase is still active, but
    // its item stands at -1, so with no records left the answer is the "boring" text.
    layer_->hogRemaining[0] = 0;
    layer_->showHint();
    EXPECT_EQ(hud_->calls, kBoring);
}

}  // namespace
