#include "DamagedFileFixture.h"

namespace hx::test {
namespace {

class DamagedImageTest : public DamagedFileTest {
protected:
    ImageReport read(const std::string& bytes) const { return exerciseImage(bytes, install("picture.png", bytes)); }

    // The PNG with its header's width and height replaced (the header's checksum left as it was).
    static std::string withSize(std::string png, uint32_t width, uint32_t height) {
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
            EXPECT_EQ(damaged.textureLoaded, damaged.decoded);
            EXPECT_EQ(damaged.spriteHasPicture, damaged.decoded);
            if (damaged.decoded) {
                EXPECT_EQ(damaged.width, whole.width);
                EXPECT_EQ(damaged.height, whole.height);
            } else {
                EXPECT_FALSE(damaged.error.empty());
                EXPECT_EQ(damaged.drawn.quads, 0U);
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

TEST_F(DamagedImageTest, APictureNamedByADeviceOrAFolderIsNotRead) {
    for (const std::string& name : {std::string("/dev/zero"), folder().path().string()}) {
        SCOPED_TRACE(name);
        freshStart();
        EXPECT_EQ(TextureCache::shared().addImage(name), nullptr);
        EXPECT_TRUE(logged("FileUtils: cannot read"));
        Image image;
        EXPECT_FALSE(image.initWithImageFile(name));
    }
}

}  // namespace
}  // namespace hx::test
