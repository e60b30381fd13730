#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/base/RefPtr.h"
#include "engine/runtime/BackgroundQueue.h"

namespace hx {

class Texture2D;

// The textures in memory, by the full path of their file. Names given relative are resolved
// through FileUtils, so "Textures/hd/a-hd.png" and its full path name the same texture.
//
// Asynchronous loads decode on one worker thread; their completions are delivered on the
// engine thread by `deliverCompletions`, which the cache schedules on the Scheduler while loads
// are outstanding (hosts and tests may also call it). Every request gets exactly one call, with
// the texture or with nullptr when the file could not be read or decoded. A requester that goes
// away first cancels its request (`cancelAsync`) or captures a RefPtr to itself in the callback;
// a decode that no request waits for any more is not kept.
class TextureCache {
public:
    using Callback = std::function<void(Texture2D*)>;
    using RequestId = uint64_t;

    static TextureCache& shared();
    // Drops every texture and request (pending callbacks are not called) and starts afresh.
    static void resetShared();

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture, or the file decoded now; nullptr (and logged) when it cannot be read.
    Texture2D* addImage(const std::string& path);
    // Keeps `texture` under `key` (a path or any name), replacing what was there.
    void addTexture(Texture2D* texture, const std::string& key);
    // Starts loading `path` on the worker thread unless it is cached; `callback` runs on the
    // engine thread from `deliverCompletions`, also when the texture was cached already.
    RequestId addImageAsync(const std::string& path, Callback callback);
    // The request's callback will not be called. Unknown or finished ids are ignored.
    void cancelAsync(RequestId id);
    // Runs the callbacks of finished requests, in the order they finished. Engine thread only.
    void deliverCompletions();
    // Blocks until the worker has decoded everything asked so far, then delivers (tests, tools).
    void waitForAsyncLoads();
    // Blocks until the worker has decoded everything asked so far; the completions are still
    // delivered by the next `deliverCompletions`. Lets a headless host wait between frames, so
    // the wait is never part of a frame's work.
    void waitForDecodes();
    [[nodiscard]] std::size_t pendingAsyncRequests() const;

    [[nodiscard]] Texture2D* textureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    [[nodiscard]] std::size_t textureCount() const { return textures_.size(); }
    // Logs one line per texture (key, size, references, memory) and a total.
    void dumpCachedTextureInfo() const;

private:
    struct Request {
        RequestId id = 0;
        std::string key;
        Callback callback;
        bool decodeAsked = false;
    };
    struct Decoded {
        std::string key;
        Image image;  // its pixels premultiplied by the worker
        bool ok = false;
    };

    [[nodiscard]] std::string keyFor(const std::string& path) const;
    void queueDecode(const std::string& key);
    // Runs on the worker: the file's pixels, premultiplied, or why they could not be read.
    static Decoded decodeFile(const std::string& key);
    void scheduleDelivery();
    void unscheduleDelivery();
    // Some request still waits for `key`: a decode whose requests were all cancelled is dropped,
    // so a picture nobody wants any more takes no memory.
    [[nodiscard]] bool isAwaited(const std::string& key) const;
    void adoptDecoded(Decoded& decoded);
    // Requests whose texture is decoded (or failed), in order.
    std::vector<RequestId> readyRequests();

    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::vector<Request> requests_;
    RequestId nextRequestId_ = 1;
    std::set<std::string> inFlight_;  // keys queued for or being decoded

    // Filled by the decode jobs on the worker thread.
    std::mutex decodedMutex_;
    std::deque<Decoded> decoded_;
    // Last, so its worker has stopped before the members its jobs use go.
    BackgroundQueue decoder_;
};

}  // namespace hx
