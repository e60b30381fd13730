// What each command word does to the location, its objects, the HUD and the game manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "engine/runtime/Director.h"
#include "game/app/HXPlatformHelper.h"
#include "game/app/HXRecordingPlatformHost.h"
#include "game/widgets/HXSprite.h"
#include "tests/game/scene/HXScriptInterpreterFixture.h"

namespace {

using Commands = ScriptInterpreterTest;

struct HudCase {
    const char* script;
    // The calls the recording HUD must have received, in order and with nothing besides; an
    // argument is part of the string.
    std::vector<std::string> calls;
};

class HudCommands : public ScriptInterpreterTest, public testing::WithParamInterface<HudCase> {};

TEST_P(HudCommands, CallTheHud) {
    run(GetParam().script);
    EXPECT_EQ(hud_->calls, GetParam().calls) << GetParam().script;
}

// A page number is read from its leading digits, so 12th gives 12, and a number too large for an
// int stops at 2147483647. The word echo looks its key up and passes on the text, while
// show_prof_text passes the key itself. An item whose source sprite is unknown is still added, but
// without a place to fly from.
INSTANTIATE_TEST_SUITE_P(
    Table, HudCommands,
    testing::Values(HudCase{"show_journal", {"showJournal"}}, HudCase{"hide_hud", {"hideHUD"}},
                    HudCase{"show_inventory", {"showInventory"}}, HudCase{"hide_inventory", {"hideInventory"}},
                    HudCase{"show_prof", {"showProf"}}, HudCase{"hide_prof", {"hideProf"}},
                    HudCase{"hide_prof_text", {"hideProfText"}}, HudCase{"show_rate", {"showRateWindow"}},
                    HudCase{"show_prof_text(prof_hello)", {"showProfText(prof_hello)"}},
                    HudCase{"echo(greeting)", {"showScreenText(Hello there)"}}, HudCase{"add_page(7)", {"addPage(7)"}},
                    HudCase{"add_page(12th)", {"addPage(12)"}},
                    HudCase{"add_page(99999999999)", {"addPage(2147483647)"}},
                    HudCase{"add_item(key)", {"addItem(key)"}}, HudCase{"add_item(key, lamp)", {"addItem(key, from)"}},
                    HudCase{"add_item(key, ghost)", {"addItem(key)"}}, HudCase{"remove_item(key)", {"removeItem(key)"}},
                    HudCase{"play_video(intro)", {"fadeOutAll"}}));

TEST_F(Commands, HudCommandsWithoutAHudChangeNothingElse) {
    // Detaches the HUD from the layer only; the recorder itself stays, so the test can still ask
    // whether it was called.
    layer_->hud = nullptr;
    run("show_journal; hide_hud; show_inventory; hide_inventory; show_prof; hide_prof; hide_prof_text; show_rate;"
        "show_prof_text(a); echo(greeting); add_page(3); add_item(key); add_item(key, lamp); remove_item(key);"
        "play_video(intro); on_click_with(key){set_variable(used, yes)}; set_variable(after, yes)");
    EXPECT_TRUE(hud_->calls.empty());
    // The last command ran, so none of the HUD commands before it stopped the script. The block of
    // on_click_with was skipped, which is why "used" does not read yes.
    EXPECT_TRUE(variableIs("after", "yes"));
    EXPECT_TRUE(variableIs("used", "false"));
}

// The table above shows the same command reaching the HUD when this flag has not been set.
TEST_F(Commands, ShowRateOnlyBeforeThePlayerHasRated) {
    HXGameManager::sharedGameManager()->rated = true;
    run("show_rate");
    EXPECT_TRUE(hud_->calls.empty());
}

TEST_F(Commands, AnItemFliesInFromItsSpriteInWorldCoordinates) {
    run("add_item(ring, ring)");
    const hx::Node& ring = node(*layer_, "ring");
    // A position is relative to the parent of the node, so the ring is converted through its own
    // parent. Using the raw position would start the flight in the wrong place.
    const hx::Vec2 expected = ring.getParent()->convertToWorldSpace(ring.getPosition());
    EXPECT_FLOAT_EQ(hud_->flightStart.x, expected.x);
    EXPECT_FLOAT_EQ(hud_->flightStart.y, expected.y);

    // The second flight overwrites flightStart, so the ring has to be checked before this command
    // runs.
    run("add_item(lamp, lamp)");
    const hx::Vec2 lamp = layer_->convertToWorldSpace(node(*layer_, "lamp").getPosition());
    EXPECT_FLOAT_EQ(hud_->flightStart.x, lamp.x);
    EXPECT_FLOAT_EQ(hud_->flightStart.y, lamp.y);
}

struct SwitchCase {
    const char* script;
    const char* name;
    bool active;
    bool shown;
    int opacity;  // a third of a second later
};

class SwitchCommands : public ScriptInterpreterTest, public testing::WithParamInterface<SwitchCase> {};

// The set_ commands change a switch and leave the picture as it is: set_hidden(lamp) clears shown,
// but the opacity stays 255. The commands remove and appear change both switches and fade the node
// as well, to 0 or to 255.
TEST_P(SwitchCommands, SetTheSwitchesAndFade) {
    run(GetParam().script);
    // Slightly longer than the fade, so the opacity has reached its end value.
    advance(0.35f);
    EXPECT_EQ(object(*layer_, GetParam().name).active, GetParam().active) << GetParam().script;
    EXPECT_EQ(object(*layer_, GetParam().name).shown, GetParam().shown) << GetParam().script;
    EXPECT_EQ(node(*layer_, GetParam().name).getOpacity(), GetParam().opacity) << GetParam().script;
    EXPECT_TRUE(hx::MessageBox::shownBoxes().empty());
}

// lamp starts active, shown and opaque; door inactive, not shown and transparent.
INSTANTIATE_TEST_SUITE_P(Table, SwitchCommands,
                         testing::Values(SwitchCase{"set_shown(door)", "door", false, true, 0},
                                         SwitchCase{"set_hidden(lamp)", "lamp", true, false, 255},
                                         SwitchCase{"set_active(door)", "door", true, false, 0},
                                         SwitchCase{"set_inactive(lamp)", "lamp", false, true, 255},
                                         SwitchCase{"remove(lamp)", "lamp", false, false, 0},
                                         SwitchCase{"appear(door)", "door", true, true, 255},
                                         SwitchCase{"appear( ring )", "ring", true, true, 255},
                                         SwitchCase{"set_hidden(note)", "note", false, false, 255},
                                         SwitchCase{"set_active(note)", "note", true, true, 255},
                                         SwitchCase{"remove(note)", "note", false, false, 0}));

// Looks once in the middle of the fade and once after it. At 0.15 seconds neither node may have
// arrived, which an immediate change of opacity would fail; at 0.35 both must have.
TEST_F(Commands, RemoveAndAppearFadeInAThirdOfASecond) {
    run("remove(lamp); appear(door)");
    advance(0.15f);
    EXPECT_GT(node(*layer_, "lamp").getOpacity(), 0);
    EXPECT_LT(node(*layer_, "door").getOpacity(), 255);
    advance(0.2f);
    EXPECT_EQ(node(*layer_, "lamp").getOpacity(), 0);
    EXPECT_EQ(node(*layer_, "door").getOpacity(), 255);
}

struct BadNameCase {
    const char* script;
    const char* box;
};

class BadNames : public ScriptInterpreterTest, public testing::WithParamInterface<BadNameCase> {};

// The box's first line; the second names where the script came from (HXScriptFaultPlaceTest).
TEST_P(BadNames, ShowAScriptErrorAndTheScriptGoesOn) {
    // The extra command at the end shows whether the script went on after the fault.
    run(std::string(GetParam().script) + "; set_variable(after, yes)");
    std::vector<std::string> firstLines;
    for (const std::string& box : scriptErrors()) {
        // Without a line break find returns npos, and substr then gives the whole text.
        firstLines.push_back(box.substr(0, box.find('\n')));
    }
    // One fault must give exactly one box, so a repeated message fails too.
    EXPECT_EQ(firstLines, std::vector<std::string>{GetParam().box});
    EXPECT_TRUE(variableIs("after", "yes"));
    EXPECT_TRUE(object(*layer_, "lamp").active);
}

// The command is quoted after its white space has been reduced: runs of spaces become one and the
// ends are trimmed, so "(  ghost ) " turns into "( ghost )". Sprites and particle systems have
// separate names, which is why the lamp is a bad name for show_particle_system. A fault inside an
// if block quotes the inner command alone.
INSTANTIATE_TEST_SUITE_P(
    Table, BadNames,
    testing::Values(
        BadNameCase{"set_shown(ghost)", "Incorrect sprite name in command:set_shown(ghost)"},
        BadNameCase{"set_hidden(ghost)", "Incorrect sprite name in command:set_hidden(ghost)"},
        BadNameCase{"set_active(ghost)", "Incorrect sprite name in command:set_active(ghost)"},
        BadNameCase{"set_inactive(ghost)", "Incorrect sprite name in command:set_inactive(ghost)"},
        BadNameCase{"remove(ghost)", "Incorrect sprite name in command:remove(ghost)"},
        BadNameCase{"appear(ghost)", "Incorrect sprite name in command:appear(ghost)"},
        BadNameCase{"  stop_all_actions(  ghost ) ", "Incorrect sprite name in command:stop_all_actions( ghost )"},
        BadNameCase{"set_anchor(ghost, 0, 0)", "Incorrect sprite name in command:set_anchor(ghost, 0, 0)"},
        BadNameCase{"run_action(ghost, fadeOut)", "Incorrect sprite name in command:run_action(ghost, fadeOut)"},
        BadNameCase{"set_busy(ghost, 1)", "Incorrect sprite name in command:set_busy(ghost, 1)"},
        BadNameCase{"set_busy()", "Incorrect sprite name in command:set_busy()"},
        BadNameCase{"add_item(key, ghost)", "Incorrect sprite name in command:add_item(key, ghost)"},
        BadNameCase{"hide_particle_system(fog)", "Incorrect particle system name in command:hide_particle_system(fog)"},
        BadNameCase{"stop_particle_system(fog)", "Incorrect particle system name in command:stop_particle_system(fog)"},
        BadNameCase{"show_particle_system(lamp)",
                    "Incorrect particle system name in command:show_particle_system(lamp)"},
        BadNameCase{"if(is_shown(lamp, true)){set_hidden(ghost)}",
                    "Incorrect sprite name in command:set_hidden(ghost)"}));

// A lookup that inserts missing names, as operator[] of a std::map does, would grow these tables
// without any sign. Commands and conditions are both tried, because both look names up.
TEST_F(Commands, BadNamesNeverAddEntriesToTheTables) {
    const std::size_t sprites = layer_->sprites.size();
    const std::size_t particles = layer_->particleSystems.size();
    run("set_shown(ghost); is_shown(ghost, true); if(is_active(ghost, false)){}; stop_particle_system(fog)");
    EXPECT_EQ(layer_->sprites.size(), sprites);
    EXPECT_EQ(layer_->particleSystems.size(), particles);
}

TEST_F(Commands, VariablesAreSetAndCounted) {
    // Counting starts from 0 for a variable that has no value yet, so three increases give 3 and
    // one decrease gives -1. The double space in the phrase is reduced to one before the value is
    // stored.
    run("set_variable(door_open, true); set_variable(phrase, two  words); increase_variable(count);"
        "increase_variable(count); increase_variable(count); decrease_variable(debt)");
    EXPECT_TRUE(variableIs("door_open", "true"));
    EXPECT_TRUE(variableIs("phrase", "two words"));
    EXPECT_TRUE(variableIs("count", "3"));
    EXPECT_TRUE(variableIs("debt", "-1"));

    HXGameManager::sharedGameManager()->setVariable("top", "2147483647");
    // At the largest int the counter stays where it is instead of wrapping to a negative number. A
    // value that is not a number counts as 0, so "abc" becomes 1.
    run("increase_variable(top); set_variable(word, abc); increase_variable(word)");
    EXPECT_TRUE(variableIs("top", "2147483647"));
    EXPECT_TRUE(variableIs("word", "1"));
}

// With a single argument the number is the time in seconds and the guard covers the location and
// the HUD, but not the objects one by one.
TEST_F(Commands, SetBusyWithSecondsGuardsTheLocationAndItsHud) {
    run("set_busy(0.5)");
    EXPECT_TRUE(layer_->busy);
    EXPECT_TRUE(hud_->busy);
    EXPECT_FALSE(object(*layer_, "lamp").busy);
    advance(0.55f);
    EXPECT_FALSE(layer_->busy);
}

// With two arguments the first names the sprite. The location and the other objects stay free, and
// the guard ends by itself after the given time.
TEST_F(Commands, SetBusyWithASpriteGuardsOnlyThatSprite) {
    run("set_busy(lamp, 0.5)");
    EXPECT_FALSE(layer_->busy);
    EXPECT_TRUE(object(*layer_, "lamp").busy);
    EXPECT_FALSE(object(*layer_, "door").busy);
    advance(0.55f);
    EXPECT_FALSE(object(*layer_, "lamp").busy);

    // The note is a known name, so there is no box, but this command does not make it busy.
    run("set_busy(note, 0.5)");
    EXPECT_FALSE(object(*layer_, "note").busy);
    EXPECT_TRUE(hx::MessageBox::shownBoxes().empty());
}

struct AnchorCase {
    float x;
    float y;
};

class SetAnchor : public ScriptInterpreterTest, public testing::WithParamInterface<AnchorCase> {};

// Changing the anchor alone would shift the picture, so the position has to move by the difference
// in anchor times the size. The door starts with its anchor at 0.5: for a picture 40 wide, an
// anchor x of 0.25 moves the position by (0.25 - 0.5) * 40 = -10.
TEST_P(SetAnchor, KeepsThePictureInPlace) {
    hx::Node& door = node(*layer_, "door");
    // Taken before the command runs, because the anchor and the position both change with it.
    const hx::Rect before = door.getBoundingBox();
    const hx::Vec2 position = door.getPosition();
    run("set_anchor(door, " + std::to_string(GetParam().x) + ", " + std::to_string(GetParam().y) + ")");
    EXPECT_FLOAT_EQ(door.getAnchorPoint().x, GetParam().x);
    EXPECT_FLOAT_EQ(door.getAnchorPoint().y, GetParam().y);
    EXPECT_NEAR(door.getPositionX(), position.x + (GetParam().x - 0.5f) * before.size.width, 1e-3);
    EXPECT_NEAR(door.getPositionY(), position.y + (GetParam().y - 0.5f) * before.size.height, 1e-3);
    // The bounding box is what the player sees, so it must come out where it was, within rounding.
    // This also holds for anchors outside the picture, such as -1 and 2.
    const hx::Rect after = door.getBoundingBox();
    EXPECT_NEAR(after.origin.x, before.origin.x, 1e-3);
    EXPECT_NEAR(after.origin.y, before.origin.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Table, SetAnchor,
                         testing::Values(AnchorCase{0, 0}, AnchorCase{1, 1}, AnchorCase{0.5f, 0},
                                         AnchorCase{0.25f, 0.75f}, AnchorCase{-1, 2}));

TEST_F(Commands, ParticleSystemsHideShowAndStop) {
    hx::ParticleSystem* smoke = layer_->particleSystems.at("smoke");
    // Starts the system first, so the later checks can tell a hidden system from a stopped one.
    smoke->resetSystem();
    run("hide_particle_system(smoke)");
    EXPECT_FALSE(smoke->isVisible());
    EXPECT_TRUE(smoke->isActive());
    run("show_particle_system(smoke)");
    EXPECT_TRUE(smoke->isVisible());
    // Visibility and activity are independent: hiding leaves the system running, and stopping
    // leaves it visible.
    run("stop_particle_system(smoke)");
    EXPECT_FALSE(smoke->isActive());
    EXPECT_TRUE(smoke->isVisible());
}

struct ZoomCase {
    const char* script;
    // Chosen as the opposite of the expected value, so a command that does nothing fails.
    bool before;
    bool after;
};

class SetZoom : public ScriptInterpreterTest, public testing::WithParamInterface<ZoomCase> {};

// The view returns to the origin whether zooming is switched on or off. Only the word true
// switches it on; yes and an empty argument both switch it off.
TEST_P(SetZoom, SwitchesZoomingAndRecentres) {
    layer_->panZoomEnabled = GetParam().before;
    // The qualified call goes straight to the base class and so skips any override in the layer,
    // which puts the view off centre without the layer's own handling.
    layer_->hx::Node::setPosition(hx::Vec2(-20, 10));
    run(GetParam().script);
    EXPECT_EQ(layer_->panZoomEnabled, GetParam().after);
    advance(0.2f);
    EXPECT_FLOAT_EQ(layer_->getPositionX(), 0);
    EXPECT_FLOAT_EQ(layer_->getPositionY(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SetZoom,
                         testing::Values(ZoomCase{"set_zoom(true)", false, true},
                                         ZoomCase{"set_zoom(false)", true, false},
                                         ZoomCase{"set_zoom(yes)", true, false}, ZoomCase{"set_zoom()", true, false}));

// The view is moved as well as the HUD called. The position is read after 0.2 seconds to leave
// time for the move back.
TEST_F(Commands, ShowProfRecentresTheViewFirst) {
    layer_->hx::Node::setPosition(hx::Vec2(30, -15));
    run("show_prof");
    advance(0.2f);
    EXPECT_FLOAT_EQ(layer_->getPositionX(), 0);
    EXPECT_FLOAT_EQ(layer_->getPositionY(), 0);
    EXPECT_EQ(hud_->calls, std::vector<std::string>{"showProf"});
}

TEST_F(Commands, CloseupsOpenAndClose) {
    run("show_closeup(desk)");
    EXPECT_EQ(layer_->currentCloseup, "desk");
    EXPECT_TRUE(layer_->closeupOpen);
    // The location is busy while the close-up opens, so taps are not handled halfway. The flag
    // clears by itself within 0.25 seconds.
    EXPECT_TRUE(layer_->busy);
    advance(0.25f);
    EXPECT_FALSE(layer_->busy);

    run("hide_closeup");
    // The name goes back to "none", the value that stands for no open close-up; the two fields
    // have to change together.
    EXPECT_EQ(layer_->currentCloseup, "none");
    EXPECT_FALSE(layer_->closeupOpen);
}

// The name is checked before any state changes, so the busy flag is not left set for an opening
// that never happens.
TEST_F(Commands, AnUnknownCloseupIsNotOpened) {
    run("show_closeup(attic)");
    EXPECT_EQ(layer_->currentCloseup, "none");
    EXPECT_FALSE(layer_->closeupOpen);
    EXPECT_FALSE(layer_->busy);
    EXPECT_TRUE(logHas("attic"));
}

TEST_F(Commands, GotoSceneSetsTheNextLocationAndFadesToTheLoader) {
    int loaders = 0;
    // The factory makes the scene that the Director fades to. Counting its calls shows that one
    // command builds one loader.
    HXScriptInterpreter::setLoaderSceneFactory([&loaders] {
        ++loaders;
        return hx::Scene::create();
    });
    run("goto_scene(garden); set_variable(after, yes)");
    EXPECT_EQ(nextScene, "garden");
    EXPECT_EQ(loaders, 1);
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
    // Leaving the location does not end the script, so commands after goto_scene still run.
    EXPECT_TRUE(variableIs("after", "yes"));
    // Drops the pending scene, which would otherwise stay in the shared Director for the tests
    // that follow.
    hx::Director::resetShared();
}

// With no factory there is nothing to fade to, but the name of the next location is still stored.
TEST_F(Commands, GotoSceneWithoutALoaderOnlySetsTheNextLocation) {
    run("goto_scene(garden)");
    EXPECT_EQ(nextScene, "garden");
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
}

struct HintCase {
    const char* script;
    // From here on come the values expected in the record, after defaults have filled the
    // arguments the script leaves out.
    const char* item;
    const char* closeup;
    const char* location;
    const char* tool;
    bool hogHint;
};

class AddHint : public ScriptInterpreterTest, public testing::WithParamInterface<HintCase> {};

TEST_P(AddHint, RecordsWithDefaultsAndRemoveHintTakesItBack) {
    run(GetParam().script);
    const auto& records = HXGameManager::sharedGameManager()->getHintRecords();
    // Has to stop the test on failure, because the record at index 0 is read next.
    ASSERT_EQ(records.size(), 1u) << GetParam().script;
    const HintCase& e = GetParam();
    EXPECT_TRUE(records.at(0)->equals(e.item, e.closeup, e.location, e.tool, e.hogHint)) << records.at(0)->describe();

    std::string removal = GetParam().script;
    // Replaces the first three letters, so "add_hint(lamp)" becomes "remove_hint(lamp)". The
    // arguments stay the same, so the removal finds the record only if it fills in the same
    // defaults as the adding did.
    removal.replace(0, 3, "remove");
    run(removal);
    EXPECT_TRUE(HXGameManager::sharedGameManager()->getHintRecords().empty()) << removal;
}

// An argument that is blank and one that is missing both take the default: "none" for the close-up
// and the tool, the current location for the place. The last argument is compared without regard
// to case, so TRUE counts.
INSTANTIATE_TEST_SUITE_P(
    Table, AddHint,
    testing::Values(HintCase{"add_hint(lamp)", "lamp", "none", "test_location", "none", false},
                    HintCase{"add_hint(lamp, desk, garden, key, true)", "lamp", "desk", "garden", "key", true},
                    HintCase{"add_hint(lamp, , , key)", "lamp", "none", "test_location", "key", false},
                    HintCase{"add_hint(lamp,,,,TRUE)", "lamp", "none", "test_location", "none", false}));

// The item is the one argument without a default. Giving a close-up does not make up for it.
TEST_F(Commands, AHintWithoutAnItemIsNotRecorded) {
    run("add_hint(); add_hint(, desk)");
    EXPECT_TRUE(HXGameManager::sharedGameManager()->getHintRecords().empty());
}

TEST_F(Commands, SoundPlaysTheEffectAndRunScriptRunsANamedScript) {
    run("run_script(ring_bell); run_script(no_such_script); sound(bell)");
    const auto played = hx::AudioEngine::shared().snapshot().played;
    // One play comes from the script ring_bell and one from the sound command; the unknown script
    // adds none and does not stop the commands after it.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played.front().find("SFX/Sounds/bell.wav"), std::string::npos);
}

// The sound fades out for half a second before the host is asked to play, so the video does not
// start over the music. The path and the extension are kept apart on the layer until then.
TEST_F(Commands, PlayVideoFadesOutThenAsksTheHost) {
    HXRecordingPlatformHost host;
    HXPlatformHelper::setHost(&host);
    run("play_video(intro)");
    EXPECT_TRUE(logHas("PLAYING VIDEO"));
    EXPECT_TRUE(hud_->busy);
    EXPECT_EQ(layer_->videoPath, "Videos/intro");
    EXPECT_EQ(layer_->videoExtension, "mp4");
    const HXAudioFront& audio = HXGameManager::sharedGameManager()->getAudio();
    // A direction of -1 means fading out; music and effects both have to do so.
    EXPECT_EQ(audio.musicFade().direction, -1);
    EXPECT_FLOAT_EQ(audio.musicFade().duration, 0.5f);
    EXPECT_EQ(audio.effectsFade().direction, -1);

    // The host records other calls as well, so the count has to filter by method name.
    const auto videoCalls = [&host] {
        int count = 0;
        for (const auto& call : host.calls()) {
            count += call.method == "playVideo" ? 1 : 0;
        }
        return count;
    };
    // The two steps lie on either side of the half second: nothing at 0.45, exactly one call at
    // 0.55.
    advance(0.45f);
    EXPECT_EQ(videoCalls(), 0);
    advance(0.1f);
    EXPECT_EQ(videoCalls(), 1);
    // The host is a local object, so the helper must let go of it before the test returns, or it
    // would keep a dangling pointer.
    HXPlatformHelper::setHost(nullptr);
}

TEST_F(Commands, RunActionStartsANamedAnimationAndStopAllActionsEndsIt) {
    run("run_action(lamp, fadeOut)");
    EXPECT_EQ(node(*layer_, "lamp").getNumberOfRunningActions(), 1u);
    // No time passes between start and stop, so the lamp keeps its full opacity. The second run
    // lets the same animation finish, which shows that stopping it did no lasting harm.
    run("stop_all_actions(lamp)");
    EXPECT_EQ(node(*layer_, "lamp").getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node(*layer_, "lamp").getOpacity(), 255);

    run("run_action(lamp, fadeOut)");
    advance(0.35f);
    EXPECT_EQ(node(*layer_, "lamp").getOpacity(), 0);
}

// The sprite exists and the animation does not, so the box has the title "Action error" and not
// "Script error". No action may be left running on the sprite.
TEST_F(Commands, RunActionWithAnAnimationThatDoesNotExistLeavesTheSpriteAlone) {
    run("run_action(lamp, greenhouseAntlerL2)");
    EXPECT_EQ(node(*layer_, "lamp").getNumberOfRunningActions(), 0u);
    ASSERT_EQ(hx::MessageBox::shownBoxes().size(), 1u);
    EXPECT_EQ(hx::MessageBox::shownBoxes().front().title, "Action error");
}

// The command sets a pending mark and makes the rating prompt available again; both are flags on
// the shared manager.
TEST_F(Commands, ClearProfileMarksTheProfileForANewGame) {
    run("clear_profile");
    EXPECT_TRUE(HXGameManager::sharedGameManager()->profileClearPending);
    EXPECT_TRUE(HXGameManager::sharedGameManager()->showRate);
}

// A location whose minigame counts its starts.
class MinigameLayer : public HXLayer {
public:
    // Replaces the start of the minigame with a counter, so the test sees the call without needing
    // a real minigame.
    void startMinigame() override { ++starts; }
    int starts = 0;
};

TEST_F(Commands, StartMinigameCallsTheLocationsOwnStart) {
    // The RefPtr keeps the layer alive for the whole test; an autoreleased object that nobody
    // holds may be freed when the pool is emptied.
    hx::RefPtr<MinigameLayer> minigame(hx::makeAutoreleased<MinigameLayer>());
    nextScene = "test_location";
    minigame->initWithName("test_location");
    // The word is given twice, once bare and once with empty parentheses, and the expected count
    // is one, not two.
    minigame->runScript("start_minigame;start_minigame();");
    EXPECT_EQ(minigame->starts, 1);
}

}  // namespace
