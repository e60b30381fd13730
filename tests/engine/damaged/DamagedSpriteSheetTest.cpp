/*
 * Loads damaged and ill-typed sprite sheets and checks that they give fewer frames or none, with
 * no bad geometry and with a log line that names the cause. One test compares damaged copies of
 * corpus seeds with the undamaged sheet, as counted in a report of frames, names and draw calls. A
 * table of small sheets then fixes the outcome for particular wrong types and rects. The last test
 * goes to the shared SpriteFrameCache directly, because there the sheet has to find its own
 * texture.
 */
#include "DamagedFileFixture.h"

namespace hx::test {
namespace {

class DamagedSpriteSheetTest : public DamagedFileTest {
protected:
    SpriteSheetReport read(const std::string& bytes) const {
        const std::string path = install("sheet.plist", bytes);
        // The reference is held here until exerciseSpriteSheet, which gets only a raw pointer, has
        // returned.
        RefPtr<Texture2D> texture(tinyTexture(64));
        return exerciseSpriteSheet(path, texture.get());
    }
};

TEST_F(DamagedSpriteSheetTest, DamagedCopiesOfEverySeedGiveFewerFramesOrNoneAndNeverBadGeometry) {
    for (const CorpusFile& seed : seedCorpus("fuzz_sprite_sheet")) {
        const SpriteSheetReport whole = read(seed.bytes);
        // These checks make the seed a real baseline: with no frames in it, the upper bounds below
        // would hold for a loader that reads nothing.
        ASSERT_GT(whole.frames, 0U) << seed.name;
        ASSERT_EQ(whole.spritesWithPicture, whole.names) << seed.name;
        ASSERT_EQ(whole.drawn.drawCalls, whole.names + 1) << seed.name;  // each sprite, then the batch
        for (const DamagedVariant& variant : textVariants(seed.bytes)) {
            SCOPED_TRACE(seed.name + ": " + variant.name);
            const SpriteSheetReport damaged = read(variant.bytes);
            EXPECT_EQ(damaged.badGeometry, 0U);
            EXPECT_LE(damaged.frames, whole.frames);
            EXPECT_LE(damaged.spritesWithPicture, damaged.names);
            // Asking for a name that is in no sheet has to be logged whatever the damage was.
            EXPECT_TRUE(logged("frame \"no frame of this name.png\" not found"));
            // Truncated sheets fall to the default case: a cut can leave some frames or none, so
            // only the bounds above apply to them.
            switch (variant.damage) {
                case Damage::Emptied:
                case Damage::RandomBytes:
                case Damage::RandomTail:
                    EXPECT_EQ(damaged.frames, 0U);
                    EXPECT_EQ(damaged.drawn.quads, 0U);
                    EXPECT_TRUE(logged("SpriteFrameCache: cannot read the sprite sheet"));
                    break;
                case Damage::TextForNumbers:
                case Damage::HugeNumbers:
                case Damage::Negated:
                    // Every frame is kept, unless the format number itself was spoilt or a frame
                    // now reaches outside its texture.
                    EXPECT_TRUE(damaged.frames == whole.frames || logged("has the unsupported format") ||
                                logged("reaches outside its texture"));
                    break;
                default:
                    break;
            }
        }
    }
}

// One row of the table: the sheet's text, the number of frames it must give and a fragment that
// must turn up in the log.
struct SheetCase {
    const char* name;
    std::string plist;
    std::size_t frames;
    const char* logLine;
};

TEST_F(DamagedSpriteSheetTest, WrongValueTypesAreLoggedAndReadAsEmptyFrames) {
    // Format 1 is the default, so a row names a format only where it matters: 7 is refused, 2 goes
    // with the rotated frame and 3 with the aliases.
    const auto sheet = [](const std::string& frames, int format = 1) { return spriteSheet(frames, format); };
    // An entry that is no dictionary gives no frame, but a dictionary with an unreadable rect
    // still counts as one. The rotated rect {4,100} covers 100 by 4 texels, so it is the width
    // that runs out of the texture. The size 99999999 appears in the log as 1e+08, since a float
    // rounds it to 100000000 and six digits are printed.
    const std::vector<SheetCase> cases = {
        {"frames is an array", "<plist><dict><key>frames</key><array/></dict></plist>", 0, "has no frames"},
        {"no frames at all", "<plist><dict><key>metadata</key><dict/></dict></plist>", 0, "has no frames"},
        {"root is an array", "<plist><array/></plist>", 0, "cannot read the sprite sheet"},
        {"format out of range", sheet("", 7), 0, "has the unsupported format 7"},
        {"a frame that is a string", sheet("<key>a.png</key><string>{{0,0},{4,4}}</string>"), 0, "frame \"a.png\" of"},
        {"a rect of words", sheet("<key>a.png</key><dict><key>frame</key><string>{{x,y},{w,h}}</string></dict>"), 1,
         "frame \"a.png\" has a malformed frame"},
        {"a rect as a number", sheet("<key>a.png</key><dict><key>frame</key><real>12</real></dict>"), 1,
         "has a malformed frame"},
        {"negative sizes", sheet("<key>a.png</key><dict><key>frame</key><string>{{0,0},{-8,-8}}</string></dict>"), 1,
         ""},
        // Frames outside their texture are left out: drawn, they would read texels that do not exist.
        {"outside the texture",
         sheet("<key>a.png</key><dict><key>frame</key><string>{{60,60},{100000,9}}</string></dict>"), 0,
         "reaches outside its texture"},
        {"far wider than the texture",
         sheet("<key>a.png</key><dict><key>frame</key><string>{{2,2},{99999999,800}}</string></dict>"), 0,
         "frame \"a.png\" {{2,2},{1e+08,800}} reaches outside its texture"},
        {"rotated out of the texture",
         sheet("<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,100}}</string><key>rotated</key><true/></dict>",
               2),
         0, "{{0,0},{4,100}} (rotated) reaches outside"},
        {"aliases that are no array",
         sheet("<key>a.png</key><dict><key>aliases</key><string>b.png</string><key>textureRect</key>"
               "<string>{{0,0},{4,4}}</string><key>spriteSize</key><string>{4,4}</string></dict>",
               3),
         1, ""},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SpriteSheetReport report = read(c.plist);
        EXPECT_EQ(report.frames, c.frames);
        // This also covers rows that keep their frame, such as the one with the size {-8,-8}.
        EXPECT_EQ(report.badGeometry, 0U);
        EXPECT_TRUE(logged(c.logLine));
    }
}

TEST_F(DamagedSpriteSheetTest, ASheetWhoseTextureNamesADeviceOrAFolderLoadsWithoutTexture) {
    // Both names exist on disk but are no ordinary files. Reading /dev/zero to its end would never
    // finish, so it has to be turned down beforehand.
    for (const std::string& textureName : {std::string("/dev/zero"), folder().path().string()}) {
        SCOPED_TRACE(textureName);
        const std::string path =
            install("device.plist", spriteSheet("<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                                                "</dict>",
                                                1, textureName));
        SpriteFrameCache::shared().addSpriteFramesWithFile(path);
        // The frame must be registered even though its texture failed to load; the next line
        // dereferences it, hence the ASSERT.
        ASSERT_NE(SpriteFrameCache::shared().findSpriteFrame("a.png"), nullptr);
        EXPECT_EQ(SpriteFrameCache::shared().findSpriteFrame("a.png")->getTexture(), nullptr);
        EXPECT_TRUE(logged("FileUtils: cannot read \"" + textureName));
    }
}

}  // namespace
}  // namespace hx::test
