#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "MediaFixture.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/MessageBox.h"
#include "tests/support/TestNames.h"

namespace hx {
namespace {

struct FormatCase {
    int format;
    bool rotated;
    std::string frame;
};

// The same trimmed frame in every format: at (2, 4), 10 x 12, offset (1, -2) in a 14 x 16 picture.
const FormatCase kFormats[] = {
    {0, false,
     "<key>x</key><integer>2</integer><key>y</key><integer>4</integer>"
     "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
     "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
     "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>-16</integer>"},
    {1, false,
     "<key>frame</key><string>{{2,4},{10,12}}</string><key>offset</key><string>{1,-2}</string>"
     "<key>sourceColorRect</key><string>{{3,0},{10,12}}</string><key>sourceSize</key><string>{14,16}</string>"},
    {2, true,
     "<key>frame</key><string>{{2, 4}, {10, 12}}</string><key>offset</key><string>{1, -2}</string>"
     "<key>rotated</key><true/><key>sourceSize</key><string>{14, 16}</string>"},
    {3, true,
     "<key>textureRect</key><string>{{2,4},{10,12}}</string><key>spriteSize</key><string>{10,12}</string>"
     "<key>spriteOffset</key><string>{1,-2}</string><key>spriteSourceSize</key><string>{14,16}</string>"
     "<key>textureRotated</key><true/><key>aliases</key><array><string>alias.png</string></array>"},
};

class SpriteFrameCacheTest : public MediaFixture {
protected:
    // An atlas "Textures/hd/atlas-hd.plist" naming "atlas-hd.png" next to it.
    std::string writeAtlas(const std::string& frames, int format, const std::string& base = "atlas") {
        writePng("Textures/hd/" + base + "-hd.png", 64, 64, Color4B{255, 0, 0, 255});
        writeText("Textures/hd/" + base + "-hd.plist", sheetPlist(frames, format, base + "-hd.png"));
        return "Textures/hd/" + base + "-hd.plist";
    }
    SpriteFrameCache& cache() { return SpriteFrameCache::shared(); }
};

TEST_F(SpriteFrameCacheTest, EveryFormatGivesRectOffsetAndOriginalSize) {
    for (const FormatCase& c : kFormats) {
        SpriteFrameCache::resetShared();
        const std::string plist = writeAtlas("<key>door.png</key><dict>" + c.frame + "</dict>", c.format);
        cache().addSpriteFramesWithFile(plist);
        SpriteFrame* frame = cache().findSpriteFrame("door.png");
        ASSERT_NE(frame, nullptr) << "format " << c.format;
        EXPECT_EQ(frame->getRect(), Rect(2, 4, 10, 12)) << "format " << c.format;
        EXPECT_EQ(frame->isRotated(), c.rotated) << "format " << c.format;
        EXPECT_EQ(frame->getOffset(), Vec2(1, -2)) << "format " << c.format;
        EXPECT_EQ(frame->getOriginalSize(), Size(14, 16)) << "format " << c.format;
        EXPECT_EQ(frame->getName(), "door.png");
        ASSERT_NE(frame->getTexture(), nullptr);
        EXPECT_EQ(frame->getTexture()->getPath(), pathOf("Textures/hd/atlas-hd.png"));
    }
}

TEST_F(SpriteFrameCacheTest, TheTextureIsSharedWithTheTextureCache) {
    cache().addSpriteFramesWithFile(writeAtlas("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1));
    EXPECT_EQ(cache().findSpriteFrame("a.png")->getTexture(),
              TextureCache::shared().textureForKey("Textures/hd/atlas-hd.png"));
}

TEST_F(SpriteFrameCacheTest, AliasesFindTheirFrame) {
    cache().addSpriteFramesWithFile(writeAtlas("<key>door.png</key><dict>" + kFormats[3].frame + "</dict>", 3));
    EXPECT_EQ(cache().findSpriteFrame("alias.png"), cache().findSpriteFrame("door.png"));
    cache().removeSpriteFrameByName("door.png");
    EXPECT_EQ(cache().findSpriteFrame("alias.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingNamesAreLoggedAndNull) {
    EXPECT_EQ(cache().spriteFrameByName("nowhere.png"), nullptr);
    EXPECT_TRUE(logContains("nowhere.png"));
}

TEST_F(SpriteFrameCacheTest, UntrimmedFramesTakeTheirRectSize) {
    cache().addSpriteFramesWithFile(
        writeAtlas("<key>plain.png</key><dict><key>frame</key><string>{{0,0},{8,6}}</string></dict>", 2));
    SpriteFrame* frame = cache().findSpriteFrame("plain.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getOriginalSize(), Size(8, 6));
    EXPECT_EQ(frame->getOffset(), Vec2());
}

TEST_F(SpriteFrameCacheTest, RemovingByFileOrTextureDropsOnlyThoseFrames) {
    const std::string first = writeAtlas("<key>a.png</key><dict>" + kFormats[3].frame + "</dict>", 3, "first");
    const std::string second = writeAtlas("<key>b.png</key><dict>" + kFormats[1].frame + "</dict>", 1, "second");
    cache().addSpriteFramesWithFile(first);
    cache().addSpriteFramesWithFile(second);
    cache().removeSpriteFramesFromFile(first);
    EXPECT_EQ(cache().findSpriteFrame("a.png"), nullptr);
    EXPECT_EQ(cache().findSpriteFrame("alias.png"), nullptr);
    ASSERT_NE(cache().findSpriteFrame("b.png"), nullptr);

    cache().removeSpriteFramesFromTexture(cache().findSpriteFrame("b.png")->getTexture());
    EXPECT_EQ(cache().frameCount(), 0u);

    // Both files load again after their removal.
    cache().addSpriteFramesWithFile(first);
    cache().addSpriteFramesWithFile(second);
    EXPECT_NE(cache().findSpriteFrame("a.png"), nullptr);
    EXPECT_NE(cache().findSpriteFrame("b.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AGivenTextureReplacesTheMetadataOne) {
    const std::string plist = writeAtlas("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1);
    Texture2D* other = TextureCache::shared().addImage(writePng("other.png", 32, 32, Color4B{0, 0, 255, 255}));
    cache().addSpriteFramesWithFile(plist, other);
    EXPECT_EQ(cache().findSpriteFrame("a.png")->getTexture(), other);
}

TEST_F(SpriteFrameCacheTest, UnusedFramesCanBeDropped) {
    cache().addSpriteFramesWithFile(writeAtlas(
        "<key>a.png</key><dict>" + kFormats[1].frame + "</dict><key>b.png</key><dict>" + kFormats[1].frame + "</dict>",
        1));
    RefPtr<SpriteFrame> held = cache().findSpriteFrame("a.png");
    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().findSpriteFrame("a.png"), held.get());
    EXPECT_EQ(cache().findSpriteFrame("b.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FaultySheetsAreLoggedNotFatal) {
    struct Case {
        std::string frames;
        int format;
        std::string logged;
    };
    const Case cases[] = {
        {"<key>a.png</key><dict><key>frame</key><string>{{1,2}}</string></dict>", 1, "malformed frame"},
        {"<key>a.png</key><string>not a dictionary</string>", 1, "not a dictionary"},
        {"<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 7, "unsupported format 7"},
        {"<key>a.png</key><dict><key>frame</key><string>{{60,60},{10,10}}</string></dict>", 1, "outside"},
    };
    for (const Case& c : cases) {
        SpriteFrameCache::resetShared();
        Log::clearRecentLines();
        cache().addSpriteFramesWithFile(writeAtlas(c.frames, c.format));
        EXPECT_TRUE(logContains(c.logged)) << c.logged;
    }
    Log::clearRecentLines();
    cache().addSpriteFramesWithFile("Textures/hd/none.plist");
    EXPECT_TRUE(logContains("none.plist"));
}

TEST_F(SpriteFrameCacheTest, AMissingTextureStillGivesFramesButIsLogged) {
    writeText("lonely.plist", sheetPlist("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1, "gone.png"));
    cache().addSpriteFramesWithFile("lonely.plist");
    EXPECT_TRUE(logContains("gone.png"));
    ASSERT_NE(cache().findSpriteFrame("a.png"), nullptr);
    EXPECT_EQ(cache().findSpriteFrame("a.png")->getTexture(), nullptr);
}

// --- sheets prepared on the cache's worker ---

std::string describe(const SpriteFrame* frame) {
    if (frame == nullptr) {
        return "none";
    }
    std::ostringstream text;
    const Rect& r = frame->getRect();
    text << "{{" << r.origin.x << "," << r.origin.y << "},{" << r.size.width << "," << r.size.height << "}}"
         << (frame->isRotated() ? " rotated" : "") << " offset " << frame->getOffset().x << "," << frame->getOffset().y
         << " original " << frame->getOriginalSize().width << "x" << frame->getOriginalSize().height << " texture "
         << (frame->getTexture() != nullptr ? frame->getTexture()->getPath() : "none");
    return text.str();
}

struct SheetCase {
    std::string name;
    std::optional<std::string> plist;  // nothing: there is no such file
};

const char* const kSheetFile = "Textures/hd/atlas-hd.plist";

std::vector<SheetCase> sheetCases() {
    std::vector<SheetCase> cases;
    for (const FormatCase& c : kFormats) {
        cases.push_back({"a frame of format " + std::to_string(c.format),
                         sheetPlist("<key>door.png</key><dict>" + c.frame + "</dict>", c.format, "atlas-hd.png")});
    }
    const auto sheet = [](const std::string& frames, int format = 1) {
        return sheetPlist(frames, format, "atlas-hd.png");
    };
    cases.push_back({"malformed numbers", sheet("<key>a.png</key><dict><key>frame</key><string>{{1,2}}</string>"
                                                "</dict><key>b.png</key><dict>" +
                                                kFormats[1].frame + "</dict>")});
    cases.push_back({"a frame that is no dictionary", sheet("<key>a.png</key><string>{{0,0},{4,4}}</string>")});
    cases.push_back({"outside the texture",
                     sheet("<key>a.png</key><dict><key>frame</key><string>{{60,60},{10,10}}</string></dict>")});
    cases.push_back({"an alias taken twice", sheet("<key>a.png</key><dict>" + kFormats[3].frame +
                                                       "</dict><key>b.png</key><dict>" + kFormats[3].frame + "</dict>",
                                                   3)});
    cases.push_back(
        {"a missing texture", sheetPlist("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1, "gone.png")});
    cases.push_back({"unsupported format", sheet("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 7)});
    cases.push_back({"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"});
    cases.push_back({"not a plist", "<<< not xml"});
    cases.push_back({"an empty file", ""});
    cases.push_back({"a missing file", std::nullopt});
    return cases;
}

// How the sheet is added, twice in a row.
enum class Adding { now, preparedAndWaitedFor, preparedStillParsing };

class PreparedSheetTest : public SpriteFrameCacheTest {
protected:
    void SetUp() override {
        SpriteFrameCacheTest::SetUp();
        writePng("Textures/hd/atlas-hd.png", 64, 64, Color4B{255, 0, 0, 255});
        FileUtils::shared().setPopupNotify(true);  // a failed read shows its box too
        MessageBox::clearShownBoxes();
    }
    void TearDown() override {
        MessageBox::clearShownBoxes();
        SpriteFrameCacheTest::TearDown();
    }

    void install(const SheetCase& c) {
        std::filesystem::remove(pathOf(kSheetFile));
        if (c.plist) {
            writeText(kSheetFile, *c.plist);
        }
    }

    // The log lines since the last call, then the frames of every name the cases use.
    static std::string step() {
        std::string text;
        for (const std::string& line : Log::recentLines()) {
            text += "log: " + line + "\n";
        }
        Log::clearRecentLines();
        for (const char* name : {"door.png", "a.png", "b.png", "alias.png"}) {
            text += std::string(name) + ": " + describe(SpriteFrameCache::shared().findSpriteFrame(name)) + "\n";
        }
        return text;
    }

    // What each of two adds of the sheet logs and leaves in a fresh cache.
    std::vector<std::string> addTwice(Adding adding) {
        SpriteFrameCache::resetShared();
        Log::clearRecentLines();
        if (adding != Adding::now) {
            cache().prepareSheetAsync(kSheetFile);
        }
        if (adding == Adding::preparedAndWaitedFor) {
            cache().waitForPreparedSheets();
        }
        std::vector<std::string> steps;
        cache().addSpriteFramesWithFile(kSheetFile);
        steps.push_back(step());
        cache().addSpriteFramesWithFile(kSheetFile);  // read again only when the first add did not take it
        steps.push_back(step());
        steps.push_back("message boxes: " + std::to_string(MessageBox::shownBoxes().size()));
        MessageBox::clearShownBoxes();
        return steps;
    }
};

TEST_F(PreparedSheetTest, APreparedSheetAddsAndLogsExactlyWhatAnAddReadingTheFileDoes) {
    for (const SheetCase& c : sheetCases()) {
        SCOPED_TRACE(c.name);
        install(c);
        const std::vector<std::string> readNow = addTwice(Adding::now);
        EXPECT_EQ(addTwice(Adding::preparedAndWaitedFor), readNow);
        EXPECT_EQ(addTwice(Adding::preparedStillParsing), readNow);
    }
}

TEST_F(PreparedSheetTest, AnAddTakesThePreparedSheetInsteadOfReadingTheFileAgain) {
    writeAtlas("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1);
    cache().prepareSheetAsync(kSheetFile);
    cache().waitForPreparedSheets();
    writeAtlas("<key>a.png</key><dict><key>frame</key><string>{{0,0},{5,5}}</string></dict>", 1);
    cache().addSpriteFramesWithFile(kSheetFile);
    ASSERT_NE(cache().findSpriteFrame("a.png"), nullptr);
    EXPECT_EQ(cache().findSpriteFrame("a.png")->getRect(), Rect(2, 4, 10, 12));
}

TEST_F(PreparedSheetTest, RemovingFramesDropsASheetPreparedButNeverAdded) {
    struct Case {
        const char* name;
        void (*remove)(SpriteFrameCache&);
    };
    const Case cases[] = {
        {"by its file", [](SpriteFrameCache& frames) { frames.removeSpriteFramesFromFile(kSheetFile); }},
        {"all", [](SpriteFrameCache& frames) { frames.removeAllSpriteFrames(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrameCache::resetShared();
        writeAtlas("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1);
        cache().prepareSheetAsync(kSheetFile);
        c.remove(cache());
        cache().waitForPreparedSheets();
        writeAtlas("<key>a.png</key><dict><key>frame</key><string>{{0,0},{5,5}}</string></dict>", 1);
        cache().addSpriteFramesWithFile(kSheetFile);  // reads the file as it is now
        ASSERT_NE(cache().findSpriteFrame("a.png"), nullptr);
        EXPECT_EQ(cache().findSpriteFrame("a.png")->getRect(), Rect(0, 0, 5, 5));
    }
}

TEST_F(PreparedSheetTest, ASheetAddedFromItsDictionaryLeavesNoPreparedParseBehind) {
    writeAtlas("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1);
    cache().prepareSheetAsync(kSheetFile);
    cache().waitForPreparedSheets();
    cache().addSpriteFramesWithDictionary(PropertyList::readFile(kSheetFile), nullptr, kSheetFile);
    cache().removeSpriteFrameByName("a.png");  // the file's last frame: the file counts as not added
    writeAtlas("<key>a.png</key><dict><key>frame</key><string>{{0,0},{5,5}}</string></dict>", 1);
    cache().addSpriteFramesWithFile(kSheetFile);
    ASSERT_NE(cache().findSpriteFrame("a.png"), nullptr);
    EXPECT_EQ(cache().findSpriteFrame("a.png")->getRect(), Rect(0, 0, 5, 5));
}

TEST_F(PreparedSheetTest, ASheetAddedOrBeingPreparedIsNotPreparedAgain) {
    enum class Step { add, prepare, wait };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"added", {Step::add, Step::prepare, Step::wait}},
        {"prepared twice", {Step::prepare, Step::prepare, Step::wait}},
        {"prepared, added, prepared", {Step::prepare, Step::wait, Step::add, Step::prepare, Step::wait}},
        {"added while parsing, then prepared", {Step::prepare, Step::add, Step::prepare, Step::wait, Step::add}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrameCache::resetShared();
        Log::clearRecentLines();
        // Every parse of this sheet logs one warning.
        writeAtlas("<key>a.png</key><dict><key>frame</key><string>{{1,2}}</string></dict>", 1);
        for (const Step s : c.steps) {
            switch (s) {
                case Step::add:
                    cache().addSpriteFramesWithFile(kSheetFile);
                    break;
                case Step::prepare:
                    cache().prepareSheetAsync(kSheetFile);
                    break;
                case Step::wait:
                    cache().waitForPreparedSheets();
                    break;
            }
        }
        std::size_t parses = 0;
        for (const std::string& line : Log::recentLines()) {
            parses += line.find("has a malformed frame") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(parses, 1U);
    }
}

TEST_F(PreparedSheetTest, EveryOverloadTakesThePreparedSheet) {
    Texture2D* other = TextureCache::shared().addImage(writePng("other.png", 32, 32, Color4B{0, 0, 255, 255}));
    struct Case {
        const char* name;
        void (*add)(SpriteFrameCache&, Texture2D*);
        std::string texture;
    };
    const Case cases[] = {
        {"the sheet's texture",
         [](SpriteFrameCache& frames, Texture2D*) { frames.addSpriteFramesWithFile(kSheetFile); },
         pathOf("Textures/hd/atlas-hd.png")},
        {"a texture given",
         [](SpriteFrameCache& frames, Texture2D* texture) { frames.addSpriteFramesWithFile(kSheetFile, texture); },
         pathOf("other.png")},
        {"a texture file given",
         [](SpriteFrameCache& frames, Texture2D*) { frames.addSpriteFramesWithFile(kSheetFile, "other.png"); },
         pathOf("other.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteFrameCache::resetShared();
        writeAtlas("<key>a.png</key><dict>" + kFormats[1].frame + "</dict>", 1);
        cache().prepareSheetAsync(kSheetFile);
        cache().waitForPreparedSheets();
        std::filesystem::remove(pathOf(kSheetFile));  // only the prepared sheet is left
        c.add(cache(), other);
        ASSERT_NE(cache().findSpriteFrame("a.png"), nullptr);
        EXPECT_EQ(cache().findSpriteFrame("a.png")->getTexture()->getPath(), c.texture);
    }
}

TEST_F(PreparedSheetTest, ResettingTheCacheWhileSheetsAreBeingPreparedIsSafe) {
    std::string frames;
    for (int i = 0; i < 400; ++i) {
        frames += "<key>" + hx::test::numberedName("f", i) + ".png</key><dict>" + kFormats[1].frame + "</dict>";
    }
    std::vector<std::string> plists;
    plists.reserve(6);
    for (int i = 0; i < 6; ++i) {
        plists.push_back(writeAtlas(frames, 1, hx::test::numberedName("big", i)));
    }
    for (const std::string& plist : plists) {
        cache().prepareSheetAsync(plist);
    }
    SpriteFrameCache::resetShared();  // one parse may be running, the others queued
    for (const std::string& plist : plists) {
        cache().prepareSheetAsync(plist);
    }
    cache().removeAllSpriteFrames();
    SpriteFrameCache::resetShared();
    cache().addSpriteFramesWithFile(plists.front());
    EXPECT_EQ(cache().frameCount(), 400U);
}

TEST(SpriteSheetTest, TheTextureIsTheOneTheMetadataNamesNextToThePlistElseThePlistsOwnName) {
    struct Case {
        const char* plist;
        const char* metadataKey;
        const char* textureName;
        const char* textureFile;
    };
    const Case cases[] = {
        {"Textures/hd/a-hd.plist", "textureFileName", "atlas-hd.png", "Textures/hd/atlas-hd.png"},
        {"Textures/hd/a-hd.plist", "realTextureFileName", "real.png", "Textures/hd/real.png"},
        {"Textures/hd/a-hd.plist", "textureFileName", "/elsewhere/b.png", "/elsewhere/b.png"},
        {"Textures/hd/a-hd.plist", "textureFileName", "", "Textures/hd/a-hd.png"},
        {"Textures/v1.0/sheet", "textureFileName", "", "Textures/v1.0/sheet.png"},
        {"", "textureFileName", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plist) + " " + c.textureName);
        const std::string text = std::string("<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>") +
                                 c.metadataKey + "</key><string>" + c.textureName + "</string></dict></dict></plist>";
        const SpriteSheet sheet = SpriteSheet::fromPropertyList(PropertyList::parse(text), c.plist);
        EXPECT_TRUE(sheet.readable);
        EXPECT_EQ(sheet.textureFile, c.textureFile);
    }
}

}  // namespace
}  // namespace hx
