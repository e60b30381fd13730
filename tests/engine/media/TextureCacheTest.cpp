/*
 * Exercises the shared TextureCache with picture files that the tests write themselves, plus the
 * Image decoder on bytes it has to refuse. Synchronous loads hand back a texture pointer at once.
 * Asynchronous ones are decoded on a worker, and their callbacks run later, in a Scheduler update
 * or inside waitForAsyncLoads(). The counters and vectors the callbacks fill are locals of the
 * test, so a test drains or cancels its requests, or resets the cache, before it returns. The
 * later cache tests cover what happens when a request, its requester or the whole cache goes away
 * before delivery.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "MediaFixture.h"
#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/runtime/Scheduler.h"
#include "tests/support/TestNames.h"

namespace hx {
namespace {

class TextureCacheTest : public MediaFixture {
protected:
    // Looks the singleton up on each call, so no reference is held across resetShared().
    TextureCache& cache() { return TextureCache::shared(); }

    // Runs frames until every asynchronous load has been delivered (or gives up).
    void runFramesUntilDelivered() {
        // The pending count is tested first, so no frame runs when nothing is outstanding. The
        // sleep gives the worker time to decode; 10000 rounds of at least 1 ms put the limit at
        // ten seconds or more.
        for (int frame = 0; frame < 10000 && cache().pendingAsyncRequests() > 0; ++frame) {
            Scheduler::shared().update(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this helper. The calling test carries on with its own
        // checks.
        ASSERT_EQ(cache().pendingAsyncRequests(), 0u);
    }
};

TEST_F(TextureCacheTest, DecodesPremultipliesAndCaches) {
    // Colour channels are scaled by alpha and alpha itself is kept: 100 x 128 / 255 gives 50 and
    // 50 x 128 / 255 gives 25. The fractions are all below one half, so truncating and rounding
    // agree.
    const std::string path = writePng("half.png", 4, 2, Color4B{200, 100, 50, 128});
    Texture2D* texture = cache().addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getPath(), path);
    const std::vector<uint8_t>& pixels = texture->getPixels();
    EXPECT_EQ(pixels[0], 100);  // 200 x 128 / 255
    EXPECT_EQ(pixels[1], 50);
    EXPECT_EQ(pixels[2], 25);
    EXPECT_EQ(pixels[3], 128);
    // Getting the same pointer shows that the second call was answered from the cache and made no
    // new texture.
    EXPECT_EQ(cache().addImage(path), texture);
}

TEST_F(TextureCacheTest, RelativeAndFullNamesAreTheSameKey) {
    const std::string full = writePng("Textures/hd/a-hd.png", 2, 2, Color4B{});
    Texture2D* texture = cache().addImage("Textures/hd/a-hd.png");
    EXPECT_EQ(cache().textureForKey(full), texture);
    EXPECT_EQ(cache().textureForKey("Textures/hd/a-hd.png"), texture);
    // Removing by the relative name has to drop the entry that the full path finds, which holds
    // only if both resolve to one key.
    cache().removeTextureForKey("Textures/hd/a-hd.png");
    EXPECT_EQ(cache().textureForKey(full), nullptr);
}

TEST_F(TextureCacheTest, MissingAndCorruptFilesAreLoggedAndNull) {
    EXPECT_EQ(cache().addImage("nothing.png"), nullptr);
    EXPECT_TRUE(logContains("nothing.png"));
    writeText("garbage.png", "this is not a picture");
    // Empties the log so that the match below can come only from the failed decode, not from the
    // missing file above.
    Log::clearRecentLines();
    EXPECT_EQ(cache().addImage("garbage.png"), nullptr);
    EXPECT_TRUE(logContains("cannot decode"));
    // Neither failure may leave an entry behind, not even a null one.
    EXPECT_EQ(cache().textureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovesTexturesByPointerAndUnusedOnes) {
    Texture2D* kept = cache().addImage(writePng("kept.png", 2, 2, Color4B{}));
    cache().addImage(writePng("dropped.png", 2, 2, Color4B{}));
    Texture2D* removed = cache().addImage(writePng("removed.png", 2, 2, Color4B{}));
    // This second reference is what makes kept.png count as used. It must be taken before
    // removeUnusedTextures(), which drops textures that only the cache holds.
    const RefPtr<Texture2D> holder = kept;
    cache().removeTexture(removed);
    // Three were added and one removed by pointer; dropped.png is still cached because nothing has
    // purged unused textures yet.
    EXPECT_EQ(cache().textureCount(), 2u);
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().textureForKey(pathOf("kept.png")), kept);
    EXPECT_EQ(cache().textureForKey(pathOf("dropped.png")), nullptr);
}

TEST_F(TextureCacheTest, DumpLogsEveryTexture) {
    cache().addImage(writePng("one.png", 16, 16, Color4B{}));
    cache().addImage(writePng("two.png", 32, 32, Color4B{}));
    cache().dumpCachedTextureInfo();
    EXPECT_TRUE(logContains("one.png"));
    EXPECT_TRUE(logContains("two.png"));
    EXPECT_TRUE(logContains("2 textures"));
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOncePerRequestOnTheFrameLoop) {
    std::map<std::string, Texture2D*> arrived;
    int calls = 0;
    const std::vector<std::string> names = {"a.png", "b.png", "c.png", "d.png", "e.png"};
    for (const std::string& name : names) {
        writePng(name, 8, 8, Color4B{10, 20, 30, 255});
        cache().addImageAsync(name, [&arrived, &calls, name](Texture2D* texture) {
            arrived[name] = texture;
            ++calls;
        });
    }
    EXPECT_EQ(calls, 0);  // never from inside the request
    // The callbacks run on this thread, inside the Scheduler update, so the map and the counter
    // need no lock.
    runFramesUntilDelivered();
    EXPECT_EQ(calls, static_cast<int>(names.size()));
    for (const std::string& name : names) {
        // For a name that never arrived, operator[] inserts a null, which this check then reports
        // together with the name.
        ASSERT_NE(arrived[name], nullptr) << name;
        EXPECT_EQ(arrived[name], cache().textureForKey(name));
    }
}

TEST_F(TextureCacheTest, DuplicateAndCachedRequestsEachGetTheirCall) {
    writePng("same.png", 8, 8, Color4B{});
    std::vector<Texture2D*> results;
    const auto record = [&results](Texture2D* texture) { results.push_back(texture); };
    cache().addImageAsync("same.png", record);
    // Asked for again before any callback was delivered. The two requests share one texture, yet
    // each keeps its own callback.
    cache().addImageAsync("same.png", record);
    // Delivers the callbacks as well as waiting for the decodes; the test runs no frame itself.
    cache().waitForAsyncLoads();
    cache().addImageAsync("same.png", record);  // cached by now
    cache().waitForAsyncLoads();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_NE(results[0], nullptr);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[1], results[2]);
    EXPECT_EQ(cache().textureCount(), 1u);
}

TEST_F(TextureCacheTest, WaitingForDecodesLeavesTheCallbacksToTheNextFrame) {
    writePng("later.png", 8, 8, Color4B{});
    int calls = 0;
    cache().addImageAsync("later.png", [&calls](Texture2D*) { ++calls; });
    // Blocks until the worker is done but delivers nothing, so the request still counts as pending
    // afterwards.
    cache().waitForDecodes();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(cache().pendingAsyncRequests(), 1u);
    Scheduler::shared().update(1.0f / 60);  // one frame delivers what the worker finished
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cache().pendingAsyncRequests(), 0u);
    cache().waitForDecodes();  // nothing asked: returns at once
}

TEST_F(TextureCacheTest, MissingAsyncFilesCompleteWithNullAndALogLine) {
    std::vector<Texture2D*> results;
    cache().addImageAsync("missing.png", [&results](Texture2D* texture) { results.push_back(texture); });
    cache().addImageAsync("", [&results](Texture2D* texture) { results.push_back(texture); });
    runFramesUntilDelivered();
    EXPECT_EQ(results, (std::vector<Texture2D*>{nullptr, nullptr}));
    EXPECT_TRUE(logContains("missing.png"));
}

TEST_F(TextureCacheTest, CancelledRequestsAreNotCalled) {
    writePng("x.png", 8, 8, Color4B{});
    int calls = 0;
    const auto id = cache().addImageAsync("x.png", [&calls](Texture2D*) { ++calls; });
    // Adds 10 where the cancelled callback would add 1, so the total tells which of them ran: 10
    // is right, 1 or 11 is not.
    cache().addImageAsync("x.png", [&calls](Texture2D*) { calls += 10; });
    // Cancelling takes away one callback only. The load goes on for the other request to the same
    // file.
    cache().cancelAsync(id);
    cache().waitForAsyncLoads();
    EXPECT_EQ(calls, 10);
    EXPECT_NE(cache().textureForKey("x.png"), nullptr);  // the texture still arrives
}

// A requester that cancels its loads when it goes away.
class Requester : public Node {
public:
    explicit Requester(int* calls) : calls_(calls) {}
    // The callbacks capture a bare `this`, so they must be cancelled before the object goes, or a
    // delivery would write through a dead pointer. Ids are never taken off the list, so those
    // already delivered are cancelled too.
    ~Requester() override {
        for (const TextureCache::RequestId id : requests_) {
            TextureCache::shared().cancelAsync(id);
        }
    }
    void request(const std::string& path) {
        requests_.push_back(TextureCache::shared().addImageAsync(path, [this](Texture2D*) { ++*calls_; }));
    }

private:
    // Points at a counter owned by the test, which can still be read after the requester is
    // destroyed.
    int* calls_;
    std::vector<TextureCache::RequestId> requests_;
};

TEST_F(TextureCacheTest, ARequesterDestroyedBeforeItsCompletionIsNotCalled) {
    writePng("late.png", 8, 8, Color4B{});
    int calls = 0;
    auto* requester = new Requester(&calls);
    requester->request("late.png");
    // Drops the only reference, so the destructor cancels right here. The worker may already have
    // decoded the file, but no callback can have run, since no frame has.
    requester->release();
    runFramesUntilDelivered();
    EXPECT_EQ(calls, 0);
}

TEST_F(TextureCacheTest, ACallbackMayCancelAnotherThatIsReadyInTheSameFrame) {
    writePng("p.png", 8, 8, Color4B{});
    int calls = 0;
    auto* second = new Requester(&calls);
    // This request is made first, so its callback runs while the second one is waiting in the same
    // delivery. The cache therefore has to check for cancellation just before each call, not once
    // for the whole batch.
    cache().addImageAsync("p.png", [&second](Texture2D*) {
        second->release();  // destroys the other requester, which cancels
        second = nullptr;
    });
    second->request("p.png");
    cache().waitForAsyncLoads();
    // A null pointer proves that the first callback ran; without this, zero calls could just mean
    // that nothing was delivered.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(TextureCacheTest, ARetainedTargetStaysAliveUntilItsCompletion) {
    writePng("kept.png", 8, 8, Color4B{});
    int calls = 0;
    RefPtr<Node> node = Node::create();
    // Releases the pool's reference to the new node. Otherwise the pool could keep it alive and
    // the test would prove nothing about the callback's own reference.
    drainPool();
    cache().addImageAsync("kept.png", [keep = node, &calls](Texture2D*) {
        keep->setTag(7);
        ++calls;
    });
    node = nullptr;  // only the request holds it now
    cache().waitForAsyncLoads();
    EXPECT_EQ(calls, 1);
}

TEST_F(TextureCacheTest, ResettingWithLoadsInFlightIsSafe) {
    for (int i = 0; i < 4; ++i) {
        const std::string file = hx::test::numberedName("r", i) + ".png";
        writePng(file, 64, 64, Color4B{});
        cache().addImageAsync(file, [](Texture2D*) { FAIL() << "called after reset"; });
    }
    TextureCache::resetShared();
    // The Scheduler was not reset, so anything the old cache had left registered there would run
    // in this update and reach the FAIL above.
    Scheduler::shared().update(1.0f / 60);
    EXPECT_EQ(TextureCache::shared().pendingAsyncRequests(), 0u);
}

TEST(ImageTest, RejectsDataThatIsNoPicture) {
    Image image;
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(image.initWithImageData(junk, sizeof junk));
    EXPECT_FALSE(image.getError().empty());
    EXPECT_FALSE(image.initWithImageData(nullptr, 0));
    // Three bytes cannot fill 2 x 2 pixels, which need four even at one byte each.
    EXPECT_FALSE(image.initWithRawData(2, 2, std::vector<uint8_t>(3)));
    EXPECT_TRUE(image.isEmpty());
}

TEST(ImageTest, RefusesPicturesClaimingAHugeSize) {
    // A PNG signature and header claiming 100000 x 100000 pixels, with no pixel data.
    const uint8_t header[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                              1,    0x86, 0xA0, 0,   1,    0x86, 0xA0, 8,    6, 0, 0, 0,  0,   0,   0,   0};
    Image image;
    EXPECT_FALSE(image.initWithImageData(header, sizeof header));
    // Checks the reason, because a file without pixel data would fail to decode anyway. The size,
    // ten thousand million pixels, has to be refused from the header, before memory is reserved
    // for it.
    EXPECT_NE(image.getError().find("too large"), std::string::npos) << image.getError();
}

}  // namespace
}  // namespace hx
