#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace hx::desktop::test {
namespace {

// How far two pictures of the same frame are apart.
struct ScreenDifference {
    double meanChannelDifference = 0;  // over every pixel's red, green and blue, in 0..255
    double blocksOffShare = 0;         // blocks whose mean colour is off by more than kBlockOff, in 0..1
};

// The rasterisers place edges differently: SDL's software renderer snaps a quad to whole pixels
// and stretches the picture into them, GL samples at pixel centres, and the demo's layers are
// scaled (1280 x 800 shows the art at 16:15), so nearly every edge may fall one pixel apart, at
// full contrast. Pixel by pixel that is some 5 % of the pixels; over a block of 16 x 16 pixels
// it moves the block's mean by a sixteenth of the edge's contrast. Faults are larger: colours
// not premultiplied shift most pixels by 60 or more, and alpha counted twice in the additive
// sparkles moves their blocks by up to 48. The demo's screens measure a mean of 2 to 3.5 and no
// block above 22.
constexpr double kMaxMeanChannelDifference = 4.0;
constexpr int kBlockSide = 16;
constexpr double kBlockOff = 24;
constexpr double kMaxBlocksOffShare = 0.001;  // 4 blocks of a 1280 x 800 frame

// The largest difference of a channel's mean over the block at (bx, by).
double blockDifference(const Image& a, const Image& b, int bx, int by) {
    double worst = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (int y = by; y < by + kBlockSide; ++y) {
            for (int x = bx; x < bx + kBlockSide; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.getWidth()) +
                                       static_cast<std::size_t>(x)) *
                                          4 +
                                      c;
                sum += int(a.getData()[i]) - int(b.getData()[i]);
            }
        }
        worst = std::max(worst, std::abs(sum) / (kBlockSide * kBlockSide));
    }
    return worst;
}

ScreenDifference compare(const Image& a, const Image& b) {
    ScreenDifference difference;
    const std::vector<uint8_t>& pa = a.getData();
    const std::vector<uint8_t>& pb = b.getData();
    double sum = 0;
    for (std::size_t i = 0; i + 3 < pa.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            sum += std::abs(int(pa[i + c]) - int(pb[i + c]));
        }
    }
    difference.meanChannelDifference = sum / (static_cast<double>(pa.size()) / 4 * 3);
    int blocks = 0;
    int blocksOff = 0;
    for (int by = 0; by + kBlockSide <= a.getHeight(); by += kBlockSide) {
        for (int bx = 0; bx + kBlockSide <= a.getWidth(); bx += kBlockSide) {
            ++blocks;
            blocksOff += blockDifference(a, b, bx, by) > kBlockOff ? 1 : 0;
        }
    }
    difference.blocksOffShare = blocks > 0 ? static_cast<double>(blocksOff) / blocks : 0;
    return difference;
}

::testing::AssertionResult lookAlike(const Image& a, const Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.isEmpty()) {
        return ::testing::AssertionFailure()
               << "the pictures differ in size (" << a.getWidth() << " x " << a.getHeight() << ", " << b.getWidth()
               << " x " << b.getHeight() << ") or are empty";
    }
    const ScreenDifference d = compare(a, b);
    const bool alike = d.meanChannelDifference <= kMaxMeanChannelDifference && d.blocksOffShare <= kMaxBlocksOffShare;
    return (alike ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << "mean channel difference " << d.meanChannelDifference << " (at most " << kMaxMeanChannelDifference
           << "), " << d.blocksOffShare * 100 << " % of the " << kBlockSide << " x " << kBlockSide
           << " blocks off by more than " << kBlockOff << " (at most " << kMaxBlocksOffShare * 100 << " %)";
}

// The title as it opens, the first location after the loader, and that location with the HUD's menu
// over the dimmed picture.
constexpr const char* kScript =
    "wait 3\n"
    "screenshot title.png\n"
    "tap-node title.playButton\n"
    "wait 4\n"
    "screenshot location.png\n"
    "tap-node hud.menuButton\n"
    "wait 0.5\n"
    "screenshot hud_menu.png\n";
const std::vector<std::string> kScreens = {"title.png", "location.png", "hud_menu.png"};
constexpr const char* kUnavailable = "hxplay: the gles2 renderer is not available here; drawing nothing";

class Gles2ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = std::filesystem::path(::testing::TempDir()) / ("hx-gles2-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(work_);
        std::filesystem::create_directories(work_);
        std::ofstream(work_ / "screens.hxs") << kScript;
    }
    void TearDown() override { std::filesystem::remove_all(work_); }

    // Starts hxplay headless with `renderer` on the demo data and the screens' script, in the folder
    // `run` of its own; `environment` ("NAME=value ...") goes before it.
    [[nodiscard]] pid_t startPlayer(const std::string& renderer, const std::string& run,
                                    const std::string& environment = "") const {
        const std::filesystem::path folder = work_ / run;
        std::filesystem::create_directories(folder);
        const std::string command = "cd '" + folder.string() + "' && " + environment +
                                    " exec '" HXPLAY_PROGRAM
                                    "' --headless --seed 1 --size 1280x800 --save-dir save --renderer " +
                                    renderer + " --script ../screens.hxs > out.txt 2> err.txt";
        const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            return -1;
        }
        return pid;
    }

    [[nodiscard]] std::string errorsOf(const std::string& run) const {
        std::ifstream err(work_ / run / "err.txt");
        return {std::istreambuf_iterator<char>(err), {}};
    }

    // The player's exit status, -1 when it did not start or did not exit.
    static int exitStatus(pid_t pid) {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid) {
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    [[nodiscard]] Image screen(const std::string& renderer, const std::string& name) const {
        Image image;
        image.initWithImageFile((work_ / renderer / name).string());
        return image;
    }

    std::filesystem::path work_;
};

TEST_F(Gles2ScreensTest, TheDemoLooksAsWithTheSdlRenderer) {
    // Both at once: each spends most of its time decoding the demo's pictures.
    const pid_t sdl = startPlayer("sdl", "sdl");
    const pid_t gles2 = startPlayer("gles2", "gles2");
    ASSERT_EQ(exitStatus(sdl), 0);
    ASSERT_EQ(exitStatus(gles2), 0);
    if (errorsOf("gles2").find(kUnavailable) != std::string::npos) {
        GTEST_SKIP() << "EGL gives no OpenGL ES 2.0 context here (is Mesa's libegl-mesa0 installed?)";
    }
    for (const std::string& name : kScreens) {
        EXPECT_TRUE(lookAlike(screen("gles2", name), screen("sdl", name))) << name;
    }
}

TEST_F(Gles2ScreensTest, WithoutAnEglDriverThePlayerSaysSoAndPlaysOnDrawingNothing) {
    // The vendor-neutral EGL library finds no driver here, as on a machine without Mesa's.
    std::ofstream(work_ / "screens.hxs") << "frames 2\ndump\nscreenshot frame.png\n";
    ASSERT_EQ(exitStatus(startPlayer("gles2", "no-driver", "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json")), 2);
    const std::string errors = errorsOf("no-driver");
    EXPECT_NE(errors.find(kUnavailable), std::string::npos) << errors;
    EXPECT_NE(errors.find("script line 3: screenshot needs"), std::string::npos) << errors;
    std::ifstream out(work_ / "no-driver" / "out.txt");
    const std::string dump{std::istreambuf_iterator<char>(out), {}};
    EXPECT_NE(dump.find("\"frame\":2"), std::string::npos) << dump;  // the game ran on
}

// Pictures of 256 x 256 pixels: a gradient with a few sharp-edged squares.
Image testPicture(int shift = 0) {
    constexpr int kSide = 256;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const bool inSquare = ((x - shift) / 32 + y / 32) % 2 == 0 && (x - shift) % 32 < 20;
            const auto level = static_cast<uint8_t>(inSquare ? 255 : x / 2);
            pixels.insert(pixels.end(), {level, static_cast<uint8_t>(y), 128, 255});
        }
    }
    Image image;
    image.initWithRawData(kSide, kSide, std::move(pixels));
    return image;
}

// The tolerance lets edges fall a pixel apart but not hide the faults a renderer is likely to have.
TEST(Gles2ScreensToleranceTest, PassesShiftedEdgesButNotFlippedDarkenedOrMissingParts) {
    const Image original = testPicture();
    EXPECT_TRUE(lookAlike(testPicture(1), original));

    Image flipped = original;
    const std::size_t row = static_cast<std::size_t>(original.getWidth()) * 4;
    for (int y = 0; y < original.getHeight(); ++y) {
        std::copy_n(original.getData().begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                    flipped.getMutableData().begin() +
                        static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(original.getHeight() - 1 - y)));
    }
    EXPECT_FALSE(lookAlike(flipped, original));

    Image darkened = original;  // alpha 200 applied a second time
    for (std::size_t i = 0; i < darkened.getData().size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            darkened.getMutableData()[i + c] = static_cast<uint8_t>(original.getData()[i + c] * 200 / 255);
        }
    }
    EXPECT_FALSE(lookAlike(darkened, original));

    Image missingSquare = original;  // one 20 x 32 square not drawn
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 20; ++x) {
            missingSquare.getMutableData()[(static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)) * 4] =
                static_cast<uint8_t>(x / 2);
        }
    }
    EXPECT_FALSE(lookAlike(missingSquare, original));
}

}  // namespace
}  // namespace hx::desktop::test
