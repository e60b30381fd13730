#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/TransitionFade.h"
#include "game/flow/HXLoader.h"
#include "game/flow/HXStartScene.h"
#include "game/scene/HXLayer.h"
#include "tests/game/flow/LoaderTestFixture.h"

namespace {

using Strings = std::vector<std::string>;

// Names five atlases, two at the top level and three inside close-ups. With the interface, the
// items and the font that makes the eight textures a first load expects.
const char* const kHallXml = R"(<scene type="plain"/>
<track name="hall_theme"/>
<loop name="wind"/>
<loop name="clock"/>
<batch file="hall"/>
<batch file="hall_props"/>
<closeup name="desk"><batch file="hall_desk"/></closeup>
<closeup name="shelf"><batch file="hall_shelf"/><batch file="hall_books"/></closeup>
)";

class HXLoaderTest : public LoaderTest {
protected:
    void SetUp() override {
        LoaderTest::SetUp();
        writeScene("hall", kHallXml);
        for (const char* atlas : {"hall", "hall_props", "hall_desk", "hall_shelf", "hall_books"}) {
            // The single frame is named after its atlas, so finding hall_books_frame.png in the
            // frame cache shows that this very atlas was loaded.
            writeAtlas(atlas, {{std::string(atlas) + "_frame.png", 8, 8}});
        }
        writeScene("cellar", "<track name=\"cellar_theme\"/><batch file=\"cellar\"/>");
        writeAtlas("cellar", {{"cellar_frame.png", 8, 8}});
    }

    void TearDown() override {
        // A loader still on the stage has to leave it before the base fixture takes the shared
        // state down.
        leaveStage();
        LoaderTest::TearDown();
    }

    // A loader for `location`, kept alive by the test.
    HXLoader& makeLoader(const std::string& location) {
        // The old loader must hear onExit before it is replaced. nextScene is set before create,
        // because the loader reads the description while it is being created. The reference
        // returned is good until the next call.
        leaveStage();
        nextScene = location;
        loader_ = HXLoader::create();
        return *loader_;
    }

    // A whole change of location: the loader is built, hears that the old layer is gone and gets
    // every texture it asked for.
    HXLoader& load(const std::string& location) {
        // The order matters: until the old layer is reported gone, the loader has not asked for
        // the location's textures, so completing loads earlier would not bring them in.
        HXLoader& loader = makeLoader(location);
        postLayerDestroyed();
        completeTextureLoads();
        return loader;
    }

    // The two frames after the textures are in: the location is built on the first, the fade to
    // it starts on the second. The loader runs them only while it is on the stage.
    void runBuildFrames() {
        // A second call must not enter the loader twice, so onEnter is sent just when it is not
        // running yet.
        if (!loader_->isRunning()) {
            loader_->onEnter();
        }
        for (int frame = 0; frame < 2; ++frame) {
            hx::Scheduler::shared().update(kFrame);
        }
    }

    void leaveStage() {
        // Does nothing without a loader or with one that never entered, so it can be called before
        // each replacement and again at teardown.
        if (loader_ && loader_->isRunning()) {
            loader_->onExit();
        }
    }

    static HXGameManager& manager() { return *HXGameManager::sharedGameManager(); }

    hx::RefPtr<HXLoader> loader_;
};

TEST_F(HXLoaderTest, ReadsTrackLoopsAndSceneTypeOfTheNextLocation) {
    writeScene("title", "<scene type=\"start_scene\"/><track name=\"theme\"/>");
    const HXLoader& hall = makeLoader("hall");
    EXPECT_EQ(hall.nextTrack, "hall_theme");
    EXPECT_EQ(hall.loopEffects, (Strings{"wind", "clock"}));
    EXPECT_FALSE(hall.isStartScene);
    // This call replaces the loader that hall refers to, so the checks on hall have to stand above
    // it.
    EXPECT_TRUE(makeLoader("title").isStartScene);
}

TEST_F(HXLoaderTest, MissingDescriptionGivesNoTrackLoopsOrAtlasesButStillLoadsTheSharedOnes) {
    HXLoader& loader = load("nowhere");
    EXPECT_EQ(loader.nextTrack, "");
    EXPECT_TRUE(loader.loopEffects.empty());
    EXPECT_TRUE(texturesLoaded.empty());
    // The interface, the items and the font. They are counted here but not listed in
    // texturesLoaded, which names the atlases of the location.
    EXPECT_EQ(loader.texturesExpected, 3);
    EXPECT_EQ(loader.texturesArrived, 3);
    runBuildFrames();
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
}

// Names from a saved profile, goto_scene, an arrow or the host that lead out of the data folder, or
// to no description at all: the first location is built instead, it becomes the location to
// resume, and no file outside the scenes folder is opened.
TEST_F(HXLoaderTest, AnUnknownOrRefusedLocationLeadsToTheFirstLocationAndReplacesTheSavedName) {
    // Borrows the cellar atlas, which SetUp has already written, so the fallback location can load
    // completely.
    writeScene("greenhouse", "<track name=\"greenhouse_theme\"/><batch file=\"cellar\"/>");
    // A valid description beside the scenes folder. Its track and atlas have names of their own,
    // so reading it would show in nextTrack or in the log.
    writeData("evil.xml", "<track name=\"evil_theme\"/><batch file=\"evil\"/>");
    const std::string outside = (root() / "evil").string();
    // "gone" is a proper name without a description and gets a message of its own; the others are
    // refused before a file is looked for. In the last one, E9 announces a longer UTF-8 sequence
    // that does not follow.
    const struct {
        std::string name;
        const char* logged;
    } cases[] = {
        {"../../evil", "The location name \"../../evil\" is refused: it holds a path separator"},
        {outside, "is refused: it holds a path separator"},
        {"gone", "There is no location \"gone\"; going to greenhouse instead"},
        {".", "is refused: it names a folder"},
        {"caf\xe9", "is refused: it is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        hx::Log::clearRecentLines();
        // The saved name is the one being asked for, and that is the condition for replacing it;
        // the next test saves a different one.
        manager().saveCurrentSceneName(c.name);
        const HXLoader& loader = load(c.name);
        EXPECT_EQ(nextScene, "greenhouse");
        EXPECT_EQ(loader.nextTrack, "greenhouse_theme");
        EXPECT_EQ(manager().loadCurrentSceneName(), "greenhouse");
        EXPECT_TRUE(logHas(c.logged));
        // The refusal quotes the name without an extension, so it cannot match this search; a line
        // with evil.xml would mean that the file was tried.
        EXPECT_FALSE(logHas("evil.xml"));
        EXPECT_FALSE(logHas("evil-hd"));
    }
}

TEST_F(HXLoaderTest, AnUnknownLocationLeavesAnotherSavedLocationAlone) {
    writeScene("greenhouse", "<scene/>");
    // The saved name differs from the missing one, so it still leads to a real location and must
    // survive the detour to greenhouse.
    manager().saveCurrentSceneName("hall");
    load("gone");
    EXPECT_EQ(nextScene, "greenhouse");
    EXPECT_EQ(manager().loadCurrentSceneName(), "hall");
}

TEST_F(HXLoaderTest, WaitsForLayerDestroyedBeforeTouchingTextures) {
    // Stands for the atlas of the location being left. It must stay listed until the layer that
    // draws with it is gone.
    texturesLoaded = {"Textures/hd/cellar-hd"};
    HXLoader& loader = makeLoader("hall");
    EXPECT_FALSE(loader.layerDestroyedSeen);
    EXPECT_EQ(hx::TextureCache::shared().pendingAsyncRequests(), 1u);  // the splash picture alone
    EXPECT_EQ(texturesLoaded, Strings{"Textures/hd/cellar-hd"});

    postLayerDestroyed();
    EXPECT_TRUE(loader.layerDestroyedSeen);
    EXPECT_TRUE(logHas("CallBack received"));
    // The splash, five batches, two atlases, the font.
    EXPECT_EQ(hx::TextureCache::shared().pendingAsyncRequests(), 9u);
}

TEST_F(HXLoaderTest, ASecondLayerDestroyedIsIgnored) {
    HXLoader& loader = makeLoader("hall");
    postLayerDestroyed();
    postLayerDestroyed();
    // A second round of requests would double the five atlases and the expected count. The count
    // is 8 while nine requests are pending, because the splash picture is not among the textures
    // the loader waits for.
    EXPECT_EQ(loader.pendingAtlases.size(), 5u);
    EXPECT_EQ(loader.texturesExpected, 8);
    EXPECT_EQ(hx::TextureCache::shared().pendingAsyncRequests(), 9u);  // and the splash
}

TEST_F(HXLoaderTest, FirstLoadShowsTheSplashAndLoadsInterfaceItemsAndFontWithTheLocation) {
    HXLoader& loader = makeLoader("hall");
    // On the very first load the gears are not in memory yet, as they belong to the interface
    // atlas, so one splash sprite is shown instead.
    ASSERT_EQ(loader.getChildrenCount(), 1u);
    const auto* splash = dynamic_cast<const hx::Sprite*>(loader.getChildren()[0]);
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->getScaleX(), scaleFactor);
    EXPECT_EQ(splash->getPosition(), hx::Vec2(640, 400));

    postLayerDestroyed();
    // Neither shared atlas is cached, so both are added to the five of the location; with the font
    // that makes 8.
    EXPECT_FALSE(loader.interfaceAtlasCached);
    EXPECT_FALSE(loader.itemsAtlasCached);
    EXPECT_EQ(loader.texturesExpected, 8);
    EXPECT_EQ(interfaceTextureName, "Textures/hd/interface-hd.png");
    EXPECT_EQ(interfaceTexturePlist, "Textures/hd/interface-hd.plist");
    EXPECT_EQ(itemsTextureName, "Textures/hd/items-hd.png");
    EXPECT_EQ(itemsTexturePlist, "Textures/hd/items-hd.plist");
    EXPECT_TRUE(logHas("Adding interface"));
    EXPECT_TRUE(logHas("Adding items"));
    EXPECT_TRUE(logHas("Adding font"));

    completeTextureLoads();
    EXPECT_EQ(loader.texturesArrived, 8);
    EXPECT_TRUE(isCached(interfaceTextureName));
    EXPECT_TRUE(isCached(itemsTextureName));
    EXPECT_TRUE(isCached(interfaceFontPngName));
    // One frame from each group: the interface, the items, and an atlas named inside a close-up.
    EXPECT_NE(hx::SpriteFrameCache::shared().findSpriteFrame("gear-1.png"), nullptr);
    EXPECT_NE(hx::SpriteFrameCache::shared().findSpriteFrame("key.png"), nullptr);
    EXPECT_NE(hx::SpriteFrameCache::shared().findSpriteFrame("hall_books_frame.png"), nullptr);
    runBuildFrames();
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
}

// The sheets are read and parsed on a worker while the textures load, so the finishing frame only
// makes the frames: a sheet file gone by then has given its frames already.
TEST_F(HXLoaderTest, SheetsAreReadWhileTheTexturesLoad) {
    makeLoader("cellar");
    postLayerDestroyed();
    // The files may be removed only when the worker has finished with them; without this wait the
    // outcome would depend on timing.
    hx::SpriteFrameCache::shared().waitForPreparedSheets();
    for (const char* atlas : {"cellar", "interface", "items"}) {
        // remove returns false for a file that is not there, so the assertion also proves that a
        // sheet existed under this name.
        ASSERT_TRUE(std::filesystem::remove(root() / "data" / ("Textures/hd/" + std::string(atlas) + "-hd.plist")));
    }
    completeTextureLoads();
    for (const char* frame : {"cellar_frame.png", "gear-1.png", "key.png"}) {
        EXPECT_NE(hx::SpriteFrameCache::shared().findSpriteFrame(frame), nullptr) << frame;
    }
}

TEST_F(HXLoaderTest, RequestsTopLevelBatchesFirstAndKeepsThemInReverseOrder) {
    HXLoader& loader = makeLoader("hall");
    postLayerDestroyed();
    // Document order, but with the top-level batches ahead of those inside close-ups.
    EXPECT_EQ(loader.pendingAtlases,
              (Strings{"Textures/hd/hall-hd", "Textures/hd/hall_props-hd", "Textures/hd/hall_desk-hd",
                       "Textures/hd/hall_shelf-hd", "Textures/hd/hall_books-hd"}));
    completeTextureLoads();
    EXPECT_TRUE(loader.pendingAtlases.empty());
    // The reverse of the request order: the pending list ends with hall_books and the loaded list
    // starts with it.
    EXPECT_EQ(texturesLoaded,
              (Strings{"Textures/hd/hall_books-hd", "Textures/hd/hall_shelf-hd", "Textures/hd/hall_desk-hd",
                       "Textures/hd/hall_props-hd", "Textures/hd/hall-hd"}));
}

TEST_F(HXLoaderTest, LowResolutionScreensUseTheSdAtlases) {
    // The screen is chosen first because it decides the folder and the suffix; the shared data and
    // the atlas then have to be written again under the sd names.
    useScreen(480, 320);
    writeSharedData();
    writeAtlas("cellar", {{"cellar_frame.png", 8, 8}});
    load("cellar");
    EXPECT_EQ(texturesLoaded, Strings{"Textures/sd/cellar-sd"});
    EXPECT_EQ(interfaceTextureName, "Textures/sd/interface-sd.png");
}

TEST_F(HXLoaderTest, NextChangeOfLocationSwapsTheLocationAtlasesAndKeepsTheSharedOnes) {
    // Fills the caches, so that the second loader finds the interface and the items in memory and
    // has just the location's atlas to replace.
    load("hall");
    HXLoader& cellar = makeLoader("cellar");
    EXPECT_EQ(cellar.getChildrenCount(), 3u);  // the gears
    postLayerDestroyed();
    EXPECT_TRUE(cellar.interfaceAtlasCached);
    EXPECT_TRUE(cellar.itemsAtlasCached);
    // The cellar atlas alone: interface, items and font are still there from the first load.
    EXPECT_EQ(cellar.texturesExpected, 1);
    // The hall textures and their frames go as soon as the layer is reported gone, before the
    // cellar has arrived, so the two locations are not held in memory together.
    EXPECT_FALSE(isCached("Textures/hd/hall-hd.png"));
    EXPECT_FALSE(isCached("Textures/hd/hall_books-hd.png"));
    EXPECT_EQ(hx::SpriteFrameCache::shared().findSpriteFrame("hall_frame.png"), nullptr);

    completeTextureLoads();
    EXPECT_EQ(texturesLoaded, Strings{"Textures/hd/cellar-hd"});
    EXPECT_TRUE(isCached(interfaceTextureName));
    EXPECT_NE(hx::SpriteFrameCache::shared().findSpriteFrame("gear-2.png"), nullptr);
    EXPECT_NE(hx::SpriteFrameCache::shared().findSpriteFrame("cellar_frame.png"), nullptr);
}

TEST_F(HXLoaderTest, GearsTurnAroundTheWindowCentreScaledForTheScreen) {
    useScreen(480, 320);  // scale factor 0.4, sprite scale 2
    writeSharedData();
    // The first load brings in the interface atlas with the gears; a second loader is needed to
    // show them.
    load("nowhere");
    const HXLoader& loader = makeLoader("nowhere");
    ASSERT_EQ(loader.getChildrenCount(), 3u);
    const float scale = 0.4f * 2;
    // Gives 32, and the offsets are fractions of it. The first gear is expected at x = 240 -
    // 0.3241 * 32, about 229.63, and y = 160 + 0.1483 * 32, about 164.75.
    const float width = 40 * scale;  // the first gear's frame is 40 wide
    const struct {
        float dx;
        float dy;
    } offsets[] = {{-0.3241f, 0.1483f}, {0.2197f, -0.3977f}, {0.2472f, 0.3626f}};
    for (std::size_t i = 0; i < 3; ++i) {
        const hx::Node* gear = loader.getChildren()[i];
        EXPECT_FLOAT_EQ(gear->getScaleX(), scale);
        EXPECT_NEAR(gear->getPosition().x, 240 + offsets[i].dx * width, 1e-3) << i;
        EXPECT_NEAR(gear->getPosition().y, 160 + offsets[i].dy * width, 1e-3) << i;
        EXPECT_EQ(gear->getNumberOfRunningActions(), 1u) << i;
    }
}

TEST_F(HXLoaderTest, GearTurnsEndlesslyAtItsOwnSpeed) {
    load("nowhere");
    // The gears turn through actions, which need a running scene, so the loader is taken inside
    // its scene and entered with it.
    const hx::RefPtr<hx::Scene> scene(HXLoader::scene());
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    const hx::Node& loader = *scene->getChildren()[0];
    ASSERT_EQ(loader.getChildrenCount(), 3u);
    scene->onEnter();
    for (int i = 0; i < 60 * 5; ++i) {
        hx::Scheduler::shared().update(kFrame / 2);  // 2.5 s
    }
    scene->onExit();
    EXPECT_NEAR(loader.getChildren()[0]->getRotation(), 180, 0.5);
    EXPECT_NEAR(loader.getChildren()[1]->getRotation(), -180, 0.5);
    // One turn in 2.01 s gives about -447.8 degrees after 2.5 s: the angle is not wrapped at a
    // full turn. The first two gears take 5 s for a turn and so stand at half of one.
    EXPECT_NEAR(loader.getChildren()[2]->getRotation(), -360 * 2.5 / 2.01, 0.5);
}

TEST_F(HXLoaderTest, FinishesAtOnceWhenNothingIsToBeLoaded) {
    writeScene("empty", "<scene type=\"plain\"/>");
    // Brings in the shared textures first; without it the loader would still expect three of them.
    load("hall");
    const HXLoader& loader = makeLoader("empty");
    postLayerDestroyed();
    // completeTextureLoads is not called before this, so the loader has to notice by itself that
    // there is nothing to wait for.
    runBuildFrames();
    EXPECT_EQ(loader.texturesExpected, 0);
    EXPECT_EQ(hx::TextureCache::shared().pendingAsyncRequests(), 0u);
    EXPECT_TRUE(texturesLoaded.empty());
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
}

TEST_F(HXLoaderTest, DestroyedWhileLoadingCancelsItsRequests) {
    makeLoader("hall");
    postLayerDestroyed();
    loader_ = nullptr;
    // The autorelease pool may still hold the loader after loader_ has let go, so it is drained
    // before the late textures come in.
    hx::AutoreleasePool::shared().drain();
    // The requests were made by a loader that is gone by now. They must not reach it, which would
    // show as a pending scene or a filled list.
    completeTextureLoads();
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
    EXPECT_TRUE(texturesLoaded.empty());
}

TEST_F(HXLoaderTest, FailedTexturesStillCountTowardsTheEnd) {
    writeScene("broken", "<batch file=\"no_such_atlas\"/>");
    load("broken");
    // The missing atlas is listed like a loaded one. Were it left out of the count, the loader
    // would wait for it for ever.
    EXPECT_EQ(texturesLoaded, Strings{"Textures/hd/no_such_atlas-hd"});
    runBuildFrames();
    EXPECT_TRUE(hx::Director::shared().hasPendingScene());
}

// --- sound hand-over ---

TEST_F(HXLoaderTest, SameTrackKeepsTheMusicAndFadesOnlyTheEffects) {
    // The track that plays is the one the hall names, so there is nothing to change; the effects
    // still fade, as they belong to the location.
    manager().playTrack("hall_theme");
    makeLoader("hall");
    EXPECT_FALSE(manager().musicChanged);
    // Direction 0 means no fade is running, -1 a fade out and 1 a fade in.
    EXPECT_EQ(manager().getAudio().musicFade().direction, 0);
    EXPECT_EQ(manager().getAudio().effectsFade().direction, -1);
    EXPECT_FLOAT_EQ(manager().getAudio().effectsFade().duration, 1.5f);

    hx::AudioEngine::shared().pauseBackgroundMusic();  // would be resumed by a restart
    postLayerDestroyed();
    completeTextureLoads();
    EXPECT_TRUE(hx::AudioEngine::shared().snapshot().music.paused);
    EXPECT_EQ(manager().getAudio().musicFade().direction, 0);
    EXPECT_EQ(manager().getAudio().effectsFade().direction, 1);
    EXPECT_FLOAT_EQ(manager().getAudio().effectsFade().duration, 5);
}

TEST_F(HXLoaderTest, NewTrackFadesOutThenStartsAndFadesIn) {
    manager().playTrack("cellar_theme");
    makeLoader("hall");
    // Set while the old track fades out and cleared once the new one has started, as the end of
    // the test shows.
    EXPECT_TRUE(manager().musicChanged);
    EXPECT_EQ(manager().getAudio().musicFade().direction, -1);
    EXPECT_FLOAT_EQ(manager().getAudio().musicFade().duration, 1.5f);

    postLayerDestroyed();
    completeTextureLoads();
    EXPECT_EQ(manager().getCurrentTrack(), "hall_theme");
    EXPECT_NE(hx::AudioEngine::shared().snapshot().music.file.find("SFX/Music/hall_theme.MP3"), std::string::npos);
    EXPECT_EQ(manager().getAudio().musicFade().direction, 1);
    EXPECT_FLOAT_EQ(manager().getAudio().musicFade().duration, 5);
    EXPECT_FALSE(manager().musicChanged);
}

TEST_F(HXLoaderTest, TitleSceneBringsTheMusicUpAtOnceAndTheNextLocationRestartsIt) {
    writeScene("title", "<scene type=\"start_scene\"/><track name=\"hall_theme\"/>");
    manager().playTrack("cellar_theme");
    load("title");
    // Stays set after the title scene, unlike after an ordinary location. That is why the hall
    // restarts its music below although the track is the same.
    EXPECT_TRUE(manager().musicChanged);
    EXPECT_EQ(manager().getAudio().musicFade().direction, 1);
    EXPECT_FLOAT_EQ(manager().getAudio().musicFade().duration, 0.01f);

    // Same track as the title's, yet it restarts.
    hx::AudioEngine::shared().pauseBackgroundMusic();
    load("hall");
    // Restarting the track ends the pause made above, so this tells a restart from music that was
    // simply kept.
    EXPECT_FALSE(hx::AudioEngine::shared().snapshot().music.paused);
    EXPECT_FLOAT_EQ(manager().getAudio().musicFade().duration, 5);
    EXPECT_FALSE(manager().musicChanged);
}

TEST_F(HXLoaderTest, LoopedEffectsStartInReverseDocumentOrderAfterTheOldOnesStop) {
    manager().playLoopedEffect("old_hum");
    load("hall");
    const hx::AudioSnapshot audio = hx::AudioEngine::shared().snapshot();
    // Two and not three: old_hum has been stopped. The description lists wind before clock, and
    // they start the other way round.
    ASSERT_EQ(audio.looped.size(), 2u);
    EXPECT_NE(audio.looped[0].find("clock"), std::string::npos);
    EXPECT_NE(audio.looped[1].find("wind"), std::string::npos);
    EXPECT_TRUE(loader_->loopEffects.empty());
}

// --- the scene that follows ---

class HXLoaderSceneChoiceTest : public HXLoaderTest {
protected:
    // Registers a stand-in for `type` that records the name it was built with.
    void registerStandIn(MinigameType type) {
        HXMinigameRegistry::shared().add(type, [this, type](const std::string& name) {
            built_.push_back({type, name});
            // The new layer is handed to the autorelease pool, as the loader expects of a factory.
            // Its name is how the tests recognise it.
            auto* layer = new HXLayer();
            layer->autorelease();
            layer->setName("stand-in");
            return layer;
        });
    }

    static const HXLayer* locationOf(hx::Scene* scene) {
        // Gives null for a missing scene, a scene without the tagged child, or a child of another
        // class, so one assertion covers all three.
        return scene != nullptr ? dynamic_cast<const HXLayer*>(scene->getChildByTag(HXLayer::kTag)) : nullptr;
    }

    std::vector<std::pair<MinigameType, std::string>> built_;
};

TEST_F(HXLoaderSceneChoiceTest, RegisteredMinigameBuildsItsSceneWithTheLocationName) {
    registerStandIn(MinigameType::Weights);
    registerStandIn(MinigameType::WeightsNew);
    for (const char* name : {"lab2", "lab2_new"}) {
        const HXLayer* layer = locationOf(HXLoader::sceneForLocation(name, false));
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->getName(), "stand-in") << name;
        EXPECT_EQ(HXLoader::createLocationLayer(name)->getName(), "stand-in") << name;
    }
    // Two names with two calls each, sceneForLocation and createLocationLayer, so entries 0 and 1
    // belong to lab2 and entries 2 and 3 to lab2_new.
    ASSERT_EQ(built_.size(), 4u);
    EXPECT_EQ(built_[0], std::make_pair(MinigameType::Weights, std::string("lab2")));
    EXPECT_EQ(built_[2], std::make_pair(MinigameType::WeightsNew, std::string("lab2_new")));
}

TEST_F(HXLoaderSceneChoiceTest, OtherNamesBuildPlainLocations) {
    registerStandIn(MinigameType::Weights);
    HXMinigameRegistry::shared().remove(MinigameType::Lift);
    const struct {
        const char* name;
        const char* why;
    } cases[] = {{"Lab2", "letter case differs"}, {"lab", "no minigame location"}, {"lift", "class not registered"}};
    for (const auto& c : cases) {
        nextScene = c.name;
        const HXLayer* layer = locationOf(HXLoader::sceneForLocation(c.name, false));
        ASSERT_NE(layer, nullptr) << c.why;
        EXPECT_EQ(layer->locationName, c.name) << c.why;
    }
    EXPECT_TRUE(built_.empty());
    // The registry is shared, so the removed Lift entry would otherwise be missing for the tests
    // that follow.
    HXMinigameRegistry::resetShared();
}

TEST_F(HXLoaderSceneChoiceTest, StartSceneTypeBuildsTheTitleScene) {
    writeScene("title", "<scene type=\"start_scene\"/>");
    nextScene = "title";
    hx::Scene* scene = HXLoader::sceneForLocation("title", true);
    ASSERT_NE(scene, nullptr);
    // The title scene sits under the same tag as a location layer; its class is what tells the two
    // apart.
    EXPECT_NE(dynamic_cast<const HXStartScene*>(scene->getChildByTag(HXLayer::kTag)), nullptr);
}

// The frame the textures arrive in builds the HUD, the next the location, the one after starts the
// fade: no frame does all three.
TEST_F(HXLoaderSceneChoiceTest, FinishedLoaderBuildsOnTwoFramesThenFadesToTheChosenSceneInOneSecond) {
    nextScene = "hall";
    // Running the scene puts the loader on the stage, where the Director drives its frames;
    // runBuildFrames is not needed here.
    hx::Director::shared().runWithScene(HXLoader::scene());
    postLayerDestroyed();
    completeTextureLoads();
    runSeconds(kFrame);
    EXPECT_EQ(dynamic_cast<hx::TransitionFade*>(hx::Director::shared().getRunningScene()), nullptr);
    // After the first frame the location is built but not handed over, so there is neither a fade
    // nor a waiting scene.
    EXPECT_FALSE(hx::Director::shared().hasPendingScene());
    runSeconds(kFrame);
    const auto* fade = dynamic_cast<hx::TransitionFade*>(hx::Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 1);
    const HXLayer* layer = locationOf(fade->getInScene());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->locationName, "hall");
    // A little more than the one second of the fade, so that the new scene has taken over.
    runSeconds(1.1f);
    // The same object as during the fade: the location is built once and not again when the
    // transition ends.
    EXPECT_EQ(locationOf(hx::Director::shared().getRunningScene()), layer);
}

}  // namespace
