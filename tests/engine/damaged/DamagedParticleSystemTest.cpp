/*
 * Runs damaged particle effect files for some frames and checks that particle counts stay bounded,
 * bad values are logged and a bad texture leaves the system undrawn. `read` installs the plist
 * under one fixed name, which also clears the caches and log, then returns the report of the run.
 * `particles` supplies a small working effect to which a test appends the keys it wants to spoil.
 * `base64` and `deflated` build embedded textures, applied in the reverse of the order in which
 * the reader must undo them: compress first, then encode.
 */
#include <zlib.h>

#include "DamagedFileFixture.h"

namespace hx::test {
namespace {

class DamagedParticleSystemTest : public DamagedFileTest {
protected:
    ParticleReport read(const std::string& bytes, int frames = 120) const {
        return exerciseParticleSystem(install("Effects/damaged.plist", bytes), frames);
    }

    // `keys` comes after the defaults, so a test may repeat one of them: the later value is the
    // one that counts, as the tests of maxParticles rely on.
    static std::string particles(const std::string& keys) {
        return "<plist><dict><key>maxParticles</key><integer>20</integer><key>particleLifespan</key><real>1</real>"
               "<key>startParticleSize</key><real>4</real>" +
               keys + "</dict></plist>";
    }

    static std::string base64(const std::string& bytes) {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string text;
        uint32_t bits = 0;
        int count = 0;
        for (const char byte : bytes) {
            // The cast keeps a byte above 0x7F from being sign-extended over the bits already
            // gathered. Old bits are never cleared; they shift out at the top or are masked off by
            // the 63 below.
            bits = (bits << 8) | static_cast<uint8_t>(byte);
            count += 8;
            while (count >= 6) {
                count -= 6;
                text += digits[(bits >> count) & 63];
            }
        }
        // Pads the leftover bits with zeros to a full digit and adds no '=' signs. The single byte
        // 'M' (01001101) gives 010011, 'T', then the remaining 01 becomes 010000, 'Q', so the text
        // is "TQ".
        if (count > 0) {
            text += digits[(bits << (6 - count)) & 63];
        }
        return text;
    }

    static std::string deflated(const std::string& bytes) {
        // `size` goes in as the room available, the worst case for this input, and comes back as
        // the bytes written. Without the resize below, the text would carry trailing zeros.
        uLongf size = compressBound(static_cast<uLong>(bytes.size()));
        std::string out(size, '\0');
        compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), 9);
        out.resize(size);
        return out;
    }
};

TEST_F(DamagedParticleSystemTest, DamagedCopiesOfEverySeedGiveAnEmptySystemOrBoundedParticles) {
    for (const CorpusFile& seed : seedCorpus("fuzz_particle_system")) {
        const ParticleReport whole = read(seed.bytes);
        // An intact seed has to emit and have a texture, or the upper bounds on its damaged copies
        // would prove nothing.
        ASSERT_GT(whole.mostParticles, 0U) << seed.name;
        ASSERT_TRUE(whole.hasTexture) << seed.name;
        ASSERT_LE(whole.drawn.drawCalls, 1U) << seed.name;
        for (const DamagedVariant& variant : textVariants(seed.bytes)) {
            SCOPED_TRACE(seed.name + ": " + variant.name);
            const ParticleReport damaged = read(variant.bytes);
            EXPECT_GE(damaged.totalParticles, 0);
            EXPECT_LE(damaged.totalParticles, ParticleSystem::kMaxParticles);
            EXPECT_LE(damaged.mostParticles, static_cast<std::size_t>(damaged.totalParticles));
            switch (variant.damage) {
                case Damage::Emptied:
                case Damage::RandomBytes:
                case Damage::RandomTail:
                    // A system that cannot be read ends up inactive and empty; no part of it is
                    // kept, even when just the end of the file was damaged.
                    EXPECT_FALSE(damaged.active);
                    EXPECT_EQ(damaged.totalParticles, 0);
                    EXPECT_EQ(damaged.drawn.drawCalls, 0U);
                    EXPECT_TRUE(logged("ParticleSystem: cannot read"));
                    break;
                default:
                    break;
            }
        }
    }
}

TEST_F(DamagedParticleSystemTest, ParticleCountsOutOfRangeAreClamped) {
    // The first two exceed what 64 bits hold, and 2147483648 is one past the largest 32-bit int,
    // given as a string to show that the clamp covers that form too.
    for (const char* count :
         {"<integer>99999999999999999999</integer>", "<real>1e300</real>", "<string>2147483648</string>"}) {
        SCOPED_TRACE(count);
        const ParticleReport report = read(
            particles("<key>maxParticles</key>" + std::string(count) + "<key>particleLifespan</key><real>1e-30</real>"),
            3);
        EXPECT_EQ(report.totalParticles, ParticleSystem::kMaxParticles);
        EXPECT_TRUE(logged("out of range; clamped"));
    }
    // A negative count goes to zero, not to the maximum as a wrapped unsigned value would.
    const ParticleReport negative = read(particles("<key>maxParticles</key><integer>-5</integer>"));
    EXPECT_EQ(negative.totalParticles, 0);
    EXPECT_EQ(negative.mostParticles, 0U);
}

// Numbers no float holds are read as before, and said in the log with the file and the key.
TEST_F(DamagedParticleSystemTest, NumbersNoFloatHoldsAreLoggedWithTheFileAndTheKey) {
    // 1e308 is finite as a double but not as a float, whose limit is about 3.4e38. The 1e30 tried
    // after the loop fits, so it must not be logged.
    for (const char* value : {"<real>nan</real>", "<real>1e308</real>", "<real>-inf</real>"}) {
        SCOPED_TRACE(value);
        Log::clearRecentLines();
        read(particles("<key>speed</key>" + std::string(value)), 3);
        EXPECT_TRUE(logged("Effects/damaged.plist has speed = "));
        EXPECT_TRUE(logged("which is no finite number"));
    }
    Log::clearRecentLines();
    read(particles("<key>speed</key><real>1e30</real>"), 3);
    EXPECT_FALSE(logged("no finite number"));
}

TEST_F(DamagedParticleSystemTest, WordsWhereNumbersGoGiveASystemThatEmitsNothing) {
    // Written out in full because `particles` would supply a valid count and lifespan.
    const ParticleReport report = read(
        "<plist><dict><key>maxParticles</key><string>many</string><key>particleLifespan</key>"
        "<array/><key>duration</key><dict/></dict></plist>");
    EXPECT_EQ(report.totalParticles, 0);
    EXPECT_EQ(report.mostParticles, 0U);
    EXPECT_EQ(report.drawn.quads, 0U);
}

struct EmbeddedCase {
    const char* name;
    std::string data;
    const char* logLine;
};

TEST_F(DamagedParticleSystemTest, ADamagedEmbeddedTextureLeavesTheSystemWithoutTexture) {
    const std::string png = seedCorpus("fuzz_image").front().bytes;
    // Data passes through base64, decompression and picture decoding, and the log line tells how
    // far it got. The 80 MB of zeros (80 << 20 bytes) shrink to a small stream, yet are expected
    // to be refused at decompression, like the broken streams.
    const std::vector<EmbeddedCase> cases = {
        {"not base64", "!!!! ****", "cannot decode the embedded texture"},
        {"base64 of no picture", base64("just some text, not a picture"), "cannot decode the embedded texture"},
        {"zlib of no picture", base64(deflated("still not a picture")), "cannot decode the embedded texture"},
        {"truncated zlib", base64(deflated(png).substr(0, 20)), "not valid compressed data"},
        {"a gzip header alone", base64("\x1f\x8b\x08\x00"), "not valid compressed data"},
        {"zlib of a truncated picture", base64(deflated(png.substr(0, png.size() / 2))),
         "cannot decode the embedded texture"},
        {"zlib of 80 MB of zeros", base64(deflated(std::string(80u << 20, '\0'))), "not valid compressed data"},
    };
    for (const EmbeddedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParticleReport report = read(particles("<key>textureImageData</key><string>" + c.data + "</string>"), 10);
        EXPECT_FALSE(report.hasTexture);
        // Losing the texture does not stop emission: particles live on, but nothing is drawn.
        EXPECT_GT(report.mostParticles, 0U);
        EXPECT_EQ(report.drawn.drawCalls, 0U);
        EXPECT_TRUE(logged(c.logLine));
    }
    // The same helpers with the whole picture do give a texture, so the failures above come from
    // the damage and not from how the data was built.
    const ParticleReport good =
        read(particles("<key>textureImageData</key><string>" + base64(deflated(png)) + "</string>"), 10);
    EXPECT_TRUE(good.hasTexture);
}

TEST_F(DamagedParticleSystemTest, ATextureNamingADeviceIsNotRead) {
    const ParticleReport report = read(particles("<key>textureFileName</key><string>/dev/zero</string>"), 10);
    EXPECT_FALSE(report.hasTexture);
    EXPECT_TRUE(logged("ParticleSystem: no texture /dev/zero"));
}

}  // namespace
}  // namespace hx::test
