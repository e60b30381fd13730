/*
 * Checks that a damaged or forged PNG is either refused with an error or decoded at its true size.
 * `read` sends the same bytes down two routes, straight to the decoder and through an installed
 * file, and the report says whether decoder, texture and sprite agree. Besides the variants of the
 * seeds, tests forge the header's size or a chunk's length on the first seed. The last test passes
 * names instead of bytes, so it skips `read` and resets the caches and log itself.
 */
#include "DamagedFileFixture.h"

namespace hx::test {
namespace {

class DamagedImageTest : public DamagedFileTest {
protected:
    ImageReport read(const std::string& bytes) const { return exerciseImage(bytes, install("picture.png", bytes)); }

    // The PNG with its header's width and height replaced (the header's checksum left as it was).
    static std::string withSize(std::string png, uint32_t width, uint32_t height) {
        // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
        // type, so width sits at byte 16 and height at byte 20, both with the high byte first. A
        // width of 20000 (0x4E20) is written as 00 00 4E 20. The string must hold at least 24
        // bytes.
        for (int i = 0; i < 4; ++i) {
            png[static_cast<std::size_t>(16 + i)] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
            png[static_cast<std::size_t>(20 + i)] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
        }
        return png;
    }
};

TEST_F(DamagedImageTest, DamagedCopiesOfEverySeedAreRefusedOrDecodeAtTheirSize) {
    for (const CorpusFile& seed : seedCorpus("fuzz_image")) {
        const ImageReport whole = read(seed.bytes);
        ASSERT_TRUE(whole.decoded) << seed.name << ": " << whole.error;
        ASSERT_EQ(whole.drawn.quads, 1U) << seed.name;
        for (const DamagedVariant& variant : byteVariants(seed.bytes)) {
            SCOPED_TRACE(seed.name + ": " + variant.name);
            const ImageReport damaged = read(variant.bytes);
            // The texture and the sprite have to follow the decoder's verdict: no picture from
            // refused bytes, and none lost from good ones.
            EXPECT_EQ(damaged.textureLoaded, damaged.decoded);
            EXPECT_EQ(damaged.spriteHasPicture, damaged.decoded);
            if (damaged.decoded) {
                EXPECT_EQ(damaged.width, whole.width);
                EXPECT_EQ(damaged.height, whole.height);
            } else {
                EXPECT_FALSE(damaged.error.empty());
                EXPECT_EQ(damaged.drawn.quads, 0U);
                // An emptied file fails at reading, before any decoding, so its log line differs
                // from that of the other variants.
                EXPECT_TRUE(logged(variant.damage == Damage::Emptied ? "TextureCache: cannot read"
                                                                     : "TextureCache: cannot decode"));
            }
        }
    }
}

struct SizeCase {
    uint32_t width;
    uint32_t height;
};

TEST_F(DamagedImageTest, ForgedPictureSizesAreRefusedWithoutAllocatingThem) {
    const std::string png = seedCorpus("fuzz_image").front().bytes;
    // At four bytes a pixel, 16384 x 16384 alone would take 1 GiB. The list also covers a zero
    // side, one extreme side, and sides whose product overflows 32 bits.
    for (const SizeCase& c : std::vector<SizeCase>{{0, 0},
                                                   {0, 5},
                                                   {20000, 20000},
                                                   {16384, 16384},
                                                   {1, 1u << 30},
                                                   {0x7FFFFFFF, 0x7FFFFFFF},
                                                   {0xFFFFFFFF, 0xFFFFFFFF}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const ImageReport report = read(withSize(png, c.width, c.height));
        EXPECT_FALSE(report.decoded);
        EXPECT_FALSE(report.textureLoaded);
        EXPECT_FALSE(report.spriteHasPicture);
        EXPECT_TRUE(logged("TextureCache: cannot decode"));
    }
}

// A chunk whose length claims more than the file holds (here one the fuzzer found, a second
// "IDAT" of 1.3 GB after the first) would have the decoder reserve that much before reading it.
TEST_F(DamagedImageTest, AChunkLongerThanTheFileIsRefusedBeforeTheDecoderSizesItsBuffer) {
    const std::string png = seedCorpus("fuzz_image").front().bytes;
    const std::string idat = "IDAT";
    const std::size_t firstChunk = 8 + 12 + 13;  // after the signature and the header chunk
    // 64 is a modest lie, yet still more than the 16 bytes that follow the type. 0xFFFFFFFF tests
    // the bounds arithmetic: adding the 12 bytes of length, type and checksum in 32 bits would
    // wrap to 11 and look as if it fits.
    for (const uint32_t length : {0x4E4C0D0Au, 0x7FFFFFFFu, 0xFFFFFFFFu, 64u}) {
        SCOPED_TRACE(length);
        std::string forged = png.substr(0, firstChunk);
        for (int i = 0; i < 4; ++i) {
            forged += static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
        }
        forged += idat + std::string(16, '\0');
        const ImageReport report = read(forged);
        EXPECT_FALSE(report.decoded);
        EXPECT_EQ(report.error, "damaged PNG: a chunk is longer than the file");
        EXPECT_TRUE(logged("TextureCache: cannot decode"));
    }
}

TEST_F(DamagedImageTest, APictureNamedByADeviceOrAFolderIsNotRead) {
    for (const std::string& name : {std::string("/dev/zero"), folder().path().string()}) {
        SCOPED_TRACE(name);
        // Clears the log between names, so the second cannot pass on the line logged for the
        // first.
        freshStart();
        EXPECT_EQ(TextureCache::shared().addImage(name), nullptr);
        EXPECT_TRUE(logged("FileUtils: cannot read"));
        // Loading straight into an image bypasses the texture cache, so this route has to refuse
        // the name too.
        Image image;
        EXPECT_FALSE(image.initWithImageFile(name));
    }
}

}  // namespace
}  // namespace hx::test
