#include <gtest/gtest.h>

#include "MediaFixture.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace hx {
namespace {

struct FormatCase {
    int format;
    std::string frame;
    bool rotated;
};

// The same trimmed frame in every format: at (2, 4), 10 x 12, offset (1, -2) in a 14 x 16 picture.
const FormatCase kFormats[] = {
    {0,
     "<key>x</key><integer>2</integer><key>y</key><integer>4</integer>"
     "<key>width</key><integer>10</integer><key>height</key><integer>12</integer>"
     "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
     "<key>originalWidth</key><integer>14</integer><key>originalHeight</key><integer>-16</integer>",
     false},
    {1,
     "<key>frame</key><string>{{2,4},{10,12}}</string><key>offset</key><string>{1,-2}</string>"
     "<key>sourceColorRect</key><string>{{3,0},{10,12}}</string><key>sourceSize</key><string>{14,16}</string>",
     false},
    {2,
     "<key>frame</key><string>{{2, 4}, {10, 12}}</string><key>offset</key><string>{1, -2}</string>"
     "<key>rotated</key><true/><key>sourceSize</key><string>{14, 16}</string>",
     true},
    {3,
     "<key>textureRect</key><string>{{2,4},{10,12}}</string><key>spriteSize</key><string>{10,12}</string>"
     "<key>spriteOffset</key><string>{1,-2}</string><key>spriteSourceSize</key><string>{14,16}</string>"
     "<key>textureRotated</key><true/><key>aliases</key><array><string>alias.png</string></array>",
     true},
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

}  // namespace
}  // namespace hx
