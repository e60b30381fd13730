/*
 * Checks particle systems from the description file to the draw call. Some tests build a
 * description as text, often with a picture embedded as base64, write it to a file and load it
 * back; others start from a fixed configuration without variance, so that counts and positions can
 * be worked out by hand. Time passes only when a test calls update() or runs frames on the stage.
 * A texture file is there only after waitForAsyncLoads(), while an embedded picture with no such
 * file beside it is there as soon as create() returns.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/assets/PropertyList.h"
#include "engine/assets/TextureCache.h"
#include "engine/backends/render/NullRenderer.h"
#include "engine/nodes/ParticleSystem.h"
#include "tests/engine/widgets/WidgetTestSupport.h"

namespace hx::test {
namespace {

// Packs the bytes in one deflate() call. Z_FINISH returns Z_STREAM_END only if the whole result
// fits in the output, so the buffer is sized from deflateBound() with some room to spare and cut
// to total_out afterwards.
std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);  // 16: gzip header
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    // zlib declares next_in without const unless told otherwise; deflate() only reads from it, so
    // casting the const away changes nothing in bytes.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Turns each three bytes into four digits of six bits and pads a short last group with '='. The
// single byte "M" (0x4D) gives the group 0x4D0000, so the digits are 19 and 16 and the result is
// "TQ==". Empty input gives an empty string.
std::string base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t matters where char is signed: a byte of 0x80 or more would otherwise
        // widen to a negative number and set the bits above its own eight.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        const std::size_t left = bytes.size() - i;
        if (left > 1) {
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= static_cast<uint8_t>(bytes[i + 2]);
        }
        out += digits[(group >> 18) & 63];
        out += digits[(group >> 12) & 63];
        out += left > 1 ? digits[(group >> 6) & 63] : '=';
        out += left > 2 ? digits[group & 63] : '=';
        // i runs in steps of three, so 54 is the last group in each run of 57 bytes, and a full
        // line has 19 * 4 = 76 digits. A PNG is longer than 57 bytes, so embedded pictures also
        // check that the reader skips line breaks.
        if (i % 57 == 54) {
            out += '\n';  // tools wrap long lines
        }
    }
    return out;
}

// A description as designer tools write it: whole numbers often as <real>.
std::string particlePlist(const std::string& textureFile, const std::string& imageData,
                          const std::string& extraKeys = "") {
    // The file name and the image data go into the XML unescaped, so they must not contain & or <.
    // extraKeys is markup and comes last in the dictionary, which lets a caller repeat a key from
    // above to override it.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>maxParticles</key><real>8</real>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><real>0</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><integer>10</integer>
  <key>speed</key><real>100</real>
  <key>speedVariance</key><real>5.5</real>
  <key>gravityx</key><real>0</real>
  <key>gravityy</key><real>-50</real>
  <key>particleLifespan</key><real>2</real>
  <key>particleLifespanVariance</key><real>0</real>
  <key>startParticleSize</key><real>32</real>
  <key>finishParticleSize</key><real>-1</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0.25</real>
  <key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>sourcePositionx</key><real>160</real>
  <key>sourcePositiony</key><real>240</real>
  <key>sourcePositionVariancex</key><real>7</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>unknownKey</key><string>ignored</string>
  <key>textureFileName</key><string>)" +
           textureFile + R"(</string>
  <key>textureImageData</key><string>)" +
           imageData + "</string>\n" + extraKeys + "</dict></plist>\n";
}

// A gravity system without randomness in its motion: straight up at 100 points a second.
ParticleSystem::Config steadyConfig() {
    // The variances are left at their defaults. A finishSize of -1 keeps the start size for the
    // whole life; the draw test relies on this when it expects a width of 10 from a particle that
    // has already aged.
    ParticleSystem::Config config;
    config.maxParticles = 8;
    config.particleLifespan = 2;  // 4 particles a second
    config.angle = 90;
    config.speed = 100;
    config.startSize = 10;
    config.finishSize = -1;
    return config;
}

class ParticleSystemTest : public WidgetTest {
protected:
    ParticleSystem* makeSteady() { return ParticleSystem::createWithConfig(steadyConfig(), makeTexture(4, 4)); }
};

TEST_F(ParticleSystemTest, ReadsTheDescriptionKeysWholeNumbersAsRealOrInteger) {
    const PropertyList plist = PropertyList::parse(particlePlist("", ""));
    const ParticleSystem::Config config = ParticleSystem::Config::fromPropertyList(plist);
    EXPECT_EQ(config.maxParticles, 8);
    EXPECT_FLOAT_EQ(config.duration, -1);
    EXPECT_EQ(config.emitterMode, ParticleSystem::EmitterMode::Gravity);
    EXPECT_FLOAT_EQ(config.angleVariance, 10);
    EXPECT_FLOAT_EQ(config.speedVariance, 5.5f);
    EXPECT_EQ(config.gravity, Vec2(0, -50));
    EXPECT_FLOAT_EQ(config.finishSize, -1);
    EXPECT_EQ(config.startColor, (Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(config.finishColor.a, 0);
    EXPECT_EQ(config.sourcePosition, Vec2(160, 240));
    EXPECT_EQ(config.blend, BlendFunc::additive());

    // emitterType and maxParticles now occur twice in the dictionary, and the checks below hold
    // only if the later value wins. The count of 1000000 is cut to kMaxParticles and logged rather
    // than refused.
    const std::string radius = particlePlist("", "",
                                             "<key>emitterType</key><integer>1</integer>"
                                             "<key>maxRadius</key><real>80</real>"
                                             "<key>minRadius</key><real>-1</real>"
                                             "<key>rotatePerSecond</key><real>90</real>"
                                             "<key>maxParticles</key><integer>1000000</integer>");
    const ParticleSystem::Config radial = ParticleSystem::Config::fromPropertyList(PropertyList::parse(radius));
    EXPECT_EQ(radial.emitterMode, ParticleSystem::EmitterMode::Radius);
    EXPECT_FLOAT_EQ(radial.maxRadius, 80);
    EXPECT_FLOAT_EQ(radial.rotatePerSecond, 90);
    EXPECT_EQ(radial.maxParticles, ParticleSystem::kMaxParticles);
    EXPECT_TRUE(logContains("maxParticles 1000000 out of range"));
}

// The PNG is written under another name than the description asks for, so the texture can come
// only from the embedded data. Its sides differ, 6 by 3, so that swapped width and height would
// show.
TEST_F(ParticleSystemTest, EmbeddedGzipTextureIsDecodedAndCached) {
    const std::string png = writePng("unused.png", 6, 3);
    writeFile("Effects/spark.plist", particlePlist("spark.png", base64(gzipped(png))));
    ParticleSystem* system = ParticleSystem::create("Effects/spark.plist");
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 6);
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 3);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getPosition(), Vec2(160, 240));
    EXPECT_TRUE(system->isBlendAdditive());
    // A second system of the same description shares the texture.
    EXPECT_EQ(ParticleSystem::create("Effects/spark.plist")->getTexture(), system->getTexture());
}

// Covers where a texture can come from: embedded data without gzip, a file beside the description,
// a file in another folder, and embedded data as the fallback for a bad file.
TEST_F(ParticleSystemTest, UncompressedEmbeddedTextureAndTextureFilesAlsoLoad) {
    const std::string png = writePng("unused.png", 5, 5);
    writeFile("Effects/plain.plist", particlePlist("plain.png", base64(png)));
    EXPECT_NE(ParticleSystem::create("Effects/plain.plist")->getTexture(), nullptr);

    // Texture files come from the worker.
    writePng("Effects/dot.png", 2, 7);
    writeFile("Effects/dot.plist", particlePlist("dot.png", ""));
    ParticleSystem* dot = ParticleSystem::create("Effects/dot.plist");
    EXPECT_TRUE(dot->isTextureLoading());
    EXPECT_EQ(dot->getTexture(), nullptr);
    // Until the worker's result has been taken in here, the system exists without a texture;
    // reading getTexture() earlier gives null, as checked just above.
    TextureCache::shared().waitForAsyncLoads();
    ASSERT_NE(dot->getTexture(), nullptr);
    EXPECT_EQ(dot->getTexture()->getPixelsHigh(), 7);
    EXPECT_EQ(ParticleSystem::create("Effects/dot.plist")->getTexture(), dot->getTexture());  // cached now

    // There is no Effects/Shared/ring.png, so this name has to be found from the root of the files
    // and not from the folder of the description.
    writePng("Shared/ring.png", 3, 9);
    writeFile("Effects/ring.plist", particlePlist("Shared/ring.png", ""));
    ParticleSystem* ring = ParticleSystem::create("Effects/ring.plist");
    TextureCache::shared().waitForAsyncLoads();
    ASSERT_NE(ring->getTexture(), nullptr);

    // A texture file that cannot be decoded is logged when it comes back; the embedded picture
    // stands in for it.
    writeFile("Effects/broken.png", "not a picture");
    writeFile("Effects/broken.plist", particlePlist("broken.png", base64(png)));
    ParticleSystem* broken = ParticleSystem::create("Effects/broken.plist");
    // The file is tried first although embedded data is present. The width of 5 below then shows
    // that the picture in use is the embedded one.
    EXPECT_TRUE(broken->isTextureLoading());
    TextureCache::shared().waitForAsyncLoads();
    ASSERT_NE(broken->getTexture(), nullptr);
    EXPECT_EQ(broken->getTexture()->getPixelsWide(), 5);
    EXPECT_TRUE(logContains("broken.png"));

    // Without a name, the embedded picture is kept for the description.
    writeFile("Effects/anonymous.plist", particlePlist("", base64(png)));
    Texture2D* embedded = ParticleSystem::create("Effects/anonymous.plist")->getTexture();
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(ParticleSystem::create("Effects/anonymous.plist")->getTexture(), embedded);
}

// The first payload unpacks correctly but holds no image, so the failure comes from the picture
// decoder and not from gzip.
TEST_F(ParticleSystemTest, CorruptEmbeddedTextureIsLoggedAndTheSystemStillRuns) {
    writeFile("Effects/bad.plist", particlePlist("bad.png", base64(gzipped("not a picture"))));
    ParticleSystem* system = ParticleSystem::create("Effects/bad.plist");
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_TRUE(logContains("cannot decode the embedded texture"));
    // Half a second is enough to emit a particle at 4 a second, so the empty list of draw calls
    // comes from the missing texture and not from a lack of particles.
    system->update(0.5f);
    CapturingRenderer renderer;
    system->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(renderer.calls.empty());

    writeFile("Effects/truncated.plist", particlePlist("t.png", base64(gzipped(std::string(5000, 'x')).substr(0, 40))));
    EXPECT_EQ(ParticleSystem::create("Effects/truncated.plist")->getTexture(), nullptr);
}

// A failed load still returns a usable node. Only the emission is off: the node stays visible, and
// a full second of update() adds no particles.
TEST_F(ParticleSystemTest, MissingDescriptionGivesAnEmptyInactiveSystem) {
    ParticleSystem* system = ParticleSystem::create("Effects/none.plist");
    EXPECT_FALSE(system->isActive());
    EXPECT_TRUE(system->isVisible());
    system->update(1);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(logContains("cannot read Effects/none.plist"));
}

TEST_F(ParticleSystemTest, EmitsTotalOverLifespanParticlesASecond) {
    ParticleSystem* system = makeSteady();
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 4);
    // One particle every 0.25 s of accumulated time, strictly after it, while fewer than 8 live;
    // a particle dies in the sixth frame of its life (2 s / 0.375 s): from frame 6 on, the first
    // ones go.
    const std::vector<std::size_t> expected = {1, 2, 4, 5, 7, 7, 7, 6};
    // Time left over is carried to the next frame. Frame 0 has 0.375 s, emits one and keeps 0.125;
    // frame 1 has 0.5, emits one and keeps 0.25, which is not over the interval; frame 2 has 0.625
    // and emits two. In the last frame one more fits under the limit of 8, then the two from frame
    // 2 die, which leaves 6. These times are exact in binary, so rounding cannot shift a count.
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        system->update(0.375f);
        EXPECT_EQ(system->getParticleCount(), expected[frame]) << "frame " << frame;
    }
    // Four more seconds are two full lifespans, so the limit is also checked while births and
    // deaths overlap.
    for (int frame = 0; frame < 40; ++frame) {
        system->update(0.1f);
        EXPECT_LE(system->getParticleCount(), 8u);
    }
}

// Particles carry their own colours: the system's opacity does not hide them.
TEST_F(ParticleSystemTest, DrawsAtAnyOpacityOfItsOwn) {
    RefPtr<ParticleSystem> system = makeSteady();
    // 1.1 s holds four whole intervals of 0.25 s, so there are particles to draw before the
    // opacity goes to 0.
    system->update(1.1f);
    system->setOpacity(0);
    NullRenderer renderer;
    renderer.beginFrame({100, 100}, {});
    system->visit(renderer, AffineTransform::identity());
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsLastFrame(), 1u);
    EXPECT_EQ(renderer.quadsLastFrame(), system->getParticleCount());
}

TEST_F(ParticleSystemTest, RunsWhileOnTheStage) {
    // The RefPtr keeps the system alive while it has no parent, between removeFromParent() and the
    // second addChild().
    RefPtr<ParticleSystem> system = makeSteady();
    stage()->addChild(system.get());
    runFrames(1, 0.3f);
    EXPECT_EQ(system->getParticleCount(), 1u);
    system->removeFromParent();
    runFrames(2, 0.3f);
    EXPECT_EQ(system->getParticleCount(), 1u);
    stage()->addChild(system.get());
    runFrames(1, 0.3f);
    EXPECT_EQ(system->getParticleCount(), 2u);
}

// Three frames make 1.125 s, so the duration of 1 s runs out in the third, which still emits its
// two particles. The fourth frame adds none. Six more frames outlast even the youngest, which die
// in the sixth frame of their life.
TEST_F(ParticleSystemTest, DurationEndsTheEmissionAndParticlesLiveOut) {
    ParticleSystem* system = makeSteady();
    system->setDuration(1);
    for (int frame = 0; frame < 3; ++frame) {
        system->update(0.375f);
    }
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 4u);
    system->update(0.375f);
    EXPECT_EQ(system->getParticleCount(), 4u);
    for (int frame = 0; frame < 6; ++frame) {
        system->update(0.375f);
    }
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopSystemStopsEmittingAndResetStartsAgain) {
    ParticleSystem* system = makeSteady();
    system->update(1.1f);
    const std::size_t alive = system->getParticleCount();
    ASSERT_GT(alive, 0u);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    // The particles are now 1.6 s old, still under their lifespan of 2 s, so the count stays the
    // same only if stopping leaves living particles alone. The next update takes them past it.
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), alive);
    system->update(2);
    EXPECT_EQ(system->getParticleCount(), 0u);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    system->update(0.3f);
    EXPECT_EQ(system->getParticleCount(), 1u);
}

// This description has variance in angle, speed and source position, so its particles depend on
// the shared random generator. Any other use of that generator during a run would shift the
// numbers and break the equality.
TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    writeFile("Effects/spark.plist", particlePlist("", base64(gzipped(writePng("p.png", 2, 2)))));
    const auto run = [] {
        // Seeding comes before create(), so that numbers drawn while the system is set up would
        // repeat as well.
        Random::shared().seed(7);
        RefPtr<ParticleSystem> system = ParticleSystem::create("Effects/spark.plist");
        for (int frame = 0; frame < 30; ++frame) {
            system->update(1.0f / 60);
        }
        return system->particlePositions();
    };
    const std::vector<Vec2> first = run();
    // Without this check two empty lists would compare equal and the test would prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(run(), first);
}

TEST_F(ParticleSystemTest, GravityAndRadiusModesMoveParticles) {
    ParticleSystem::Config gravity = steadyConfig();
    gravity.gravity = {0, -100};
    ParticleSystem* falling = ParticleSystem::createWithConfig(gravity, makeTexture(2, 2));
    falling->update(0.5f);  // emitted, then moved: speed 100 - 100 * 0.5 = 50 up, for 0.5 s
    ASSERT_EQ(falling->getParticleCount(), 1u);
    EXPECT_NEAR(falling->particlePositions()[0].x, 0, 1e-3);
    // 50 points a second for 0.5 s gives 25. Moving the particle before changing its speed would
    // give 100 * 0.5 = 50 instead.
    EXPECT_NEAR(falling->particlePositions()[0].y, 25, 1e-3);

    ParticleSystem::Config radius = steadyConfig();
    radius.emitterMode = ParticleSystem::EmitterMode::Radius;
    radius.angle = 0;
    radius.maxRadius = 50;
    radius.minRadius = -1;
    radius.rotatePerSecond = 180;
    ParticleSystem* circling = ParticleSystem::createWithConfig(radius, makeTexture(2, 2));
    circling->update(0.5f);  // a quarter turn from angle 0
    ASSERT_EQ(circling->getParticleCount(), 1u);
    EXPECT_NEAR(circling->particlePositions()[0].x, 0, 1e-3);
    // The particle ends below the centre, still 50 away from it: a minRadius of -1 keeps the
    // radius at maxRadius, much as finishSize does for the size.
    EXPECT_NEAR(circling->particlePositions()[0].y, -50, 1e-3);
}

struct PositionTypeCase {
    ParticleSystem::PositionType type;
    bool moveParent;   // else the system moves
    float expectedDx;  // the particle's shift in the system's space after a move of +50 in x
};

// WithParamInterface adds only GetParam(). The fixture is already a gtest test class through
// ParticleSystemTest, so TestWithParam would bring in a second one.
class ParticlePositionTypeTest : public ParticleSystemTest, public ::testing::WithParamInterface<PositionTypeCase> {};

TEST_P(ParticlePositionTypeTest, ParticlesFollowTheirFrame) {
    const PositionTypeCase& test = GetParam();
    Node* parent = Node::create();
    stage()->addChild(parent);
    ParticleSystem* system = makeSteady();
    system->setPositionType(test.type);
    parent->addChild(system);
    system->setPosition({100, 100});
    // The type and the position are set before this, so the particle is born under the right rule
    // and at the final place. No update() follows, so any shift measured below comes from moving
    // the node alone.
    system->update(0.3f);
    const Vec2 before = system->particlePositions().at(0);
    Node* moved = test.moveParent ? parent : static_cast<Node*>(system);
    moved->setPosition(moved->getPosition() + Vec2(50, 0));
    const Vec2 after = system->particlePositions().at(0);
    EXPECT_NEAR(after.x - before.x, test.expectedDx, 1e-3);
}

// Free particles stay behind whichever node moves, Relative ones stay in the parent's space, and
// Grouped ones go with the system. Moving the parent tells Free from Relative; moving the system
// tells Relative from Grouped.
INSTANTIATE_TEST_SUITE_P(Cases, ParticlePositionTypeTest,
                         ::testing::Values(PositionTypeCase{ParticleSystem::PositionType::Free, false, -50},
                                           PositionTypeCase{ParticleSystem::PositionType::Free, true, -50},
                                           PositionTypeCase{ParticleSystem::PositionType::Relative, false, -50},
                                           PositionTypeCase{ParticleSystem::PositionType::Relative, true, 0},
                                           PositionTypeCase{ParticleSystem::PositionType::Grouped, false, 0},
                                           PositionTypeCase{ParticleSystem::PositionType::Grouped, true, 0}));

TEST_F(ParticleSystemTest, DrawsAllParticlesInOneCall) {
    ParticleSystem::Config config = steadyConfig();
    config.blend = {0x302, 0x303};
    ParticleSystem* system = ParticleSystem::createWithConfig(config, makeTexture(4, 4));
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::alphaPremultiplied());  // the texture is premultiplied
    // The first update emits four particles and carries 0.1 s; with 0.2 s more the interval is
    // passed once again, which makes five. The oldest is 1.3 s old, so none has died.
    system->update(1.1f);
    system->update(0.2f);
    ASSERT_EQ(system->getParticleCount(), 5u);
    system->setPosition({10, 20});
    CapturingRenderer renderer;
    system->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_EQ(renderer.calls[0].quads.size(), 5u);
    EXPECT_EQ(renderer.calls[0].texture, system->getTexture());
    const Rect bounds = quadBounds(renderer.calls[0].quads[0]);
    EXPECT_NEAR(bounds.size.width, 10, 1e-3);
    // particlePositions() is in the system's own space, so the system's x of 10 is added to get
    // the drawn place. It is read after setPosition(), as the shift of a particle can depend on
    // where the system is now.
    EXPECT_NEAR(bounds.getMidX(), 10 + system->particlePositions()[0].x, 1e-3);
}

}  // namespace
}  // namespace hx::test
