/*
 * Loads picture files into textures and keeps them under their resolved paths, either at once or
 * through a worker thread. An asynchronous request waits in `requests_` while its key is in
 * `inFlight_`; the worker decodes and premultiplies, then leaves the result in `decoded_`, which
 * `decodedMutex_` guards. `deliverCompletions`, scheduled while requests remain, turns results
 * into textures and runs the callbacks. Everything except the decode job belongs to the engine
 * thread, as `textures_`, `requests_` and `inFlight_` have no lock.
 */
#include "engine/assets/TextureCache.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/runtime/Scheduler.h"

namespace hx {

namespace {

TextureCache* sharedCache = nullptr;
const char* const kDeliveryKey = "hx.TextureCache.deliverCompletions";

// A texture held by the cache alone (no autorelease, so "unused" is exact from the start).
// The worker hands over pixels it has premultiplied already.
RefPtr<Texture2D> makeTexture(Image& image, const std::string& key, bool premultiplied) {
    auto* texture = new Texture2D();
    RefPtr<Texture2D> held;
    const bool ok =
        premultiplied ? texture->initWithPixels(image.getWidth(), image.getHeight(), std::move(image.getMutableData()))
                      : texture->initWithImage(image);
    if (ok) {
        texture->setPath(key);
        held = texture;
    }
    // Gives up the reference from `new`. After success `held` has the remaining one; after failure
    // this destroys the texture and a null pointer is returned.
    texture->release();
    return held;
}

}  // namespace

TextureCache& TextureCache::shared() {
    if (sharedCache == nullptr) {
        sharedCache = new TextureCache();
    }
    return *sharedCache;
}

void TextureCache::resetShared() {
    delete sharedCache;
    sharedCache = nullptr;
}

TextureCache::~TextureCache() {
    // The scheduled function captures `this`, so it must not outlive the cache.
    unscheduleDelivery();
}

std::string TextureCache::keyFor(const std::string& path) const {
    if (path.empty()) {
        return {};
    }
    return FileUtils::shared().fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string key = keyFor(path);
    if (key.empty()) {
        log("TextureCache: empty texture name");
        return nullptr;
    }
    if (Texture2D* cached = textureForKey(key)) {
        return cached;
    }
    const std::vector<uint8_t> bytes = FileUtils::shared().getDataFromFile(key);
    if (bytes.empty()) {
        log("TextureCache: cannot read %s", key.c_str());
        return nullptr;
    }
    Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size())) {
        log("TextureCache: cannot decode %s: %s", key.c_str(), image.getError().c_str());
        return nullptr;
    }
    RefPtr<Texture2D> texture = makeTexture(image, key, false);
    if (texture) {
        textures_[key] = texture;
    }
    return texture.get();
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture == nullptr || key.empty()) {
        return;
    }
    textures_[keyFor(key)] = texture;
}

TextureCache::RequestId TextureCache::addImageAsync(const std::string& path, Callback callback) {
    Request request;
    request.id = nextRequestId_++;
    request.key = keyFor(path);
    request.callback = std::move(callback);
    // A cached texture or an empty name asks for no decode, yet the request still waits for
    // `deliverCompletions`, so the callback never runs inside this call.
    if (!request.key.empty() && textureForKey(request.key) == nullptr) {
        request.decodeAsked = true;
        queueDecode(request.key);
    }
    requests_.push_back(std::move(request));
    scheduleDelivery();
    return requests_.back().id;
}

void TextureCache::cancelAsync(RequestId id) {
    // A decode already queued goes on; its result is dropped on delivery if no other request wants
    // the key.
    std::erase_if(requests_, [id](const Request& request) { return request.id == id; });
}

void TextureCache::queueDecode(const std::string& key) {
    if (!inFlight_.insert(key).second) {
        return;  // the worker has it already; one decode serves every request
    }
    decoder_.post([this, key] {
        // Decoding happens before the lock is taken, so the engine thread waits at most for a
        // push, not for a whole decode.
        Decoded decoded = decodeFile(key);
        const std::lock_guard lock(decodedMutex_);
        decoded_.push_back(std::move(decoded));
    });
}

TextureCache::Decoded TextureCache::decodeFile(const std::string& key) {
    Decoded decoded;
    decoded.key = key;
    decoded.ok = decoded.image.initWithImageFile(key);
    if (decoded.ok) {
        Texture2D::premultiplyAlpha(decoded.image.getMutableData());
    }
    return decoded;
}

void TextureCache::deliverCompletions() {
    std::deque<Decoded> finished;
    {
        // The swap keeps the lock short and leaves it free while callbacks run.
        const std::lock_guard lock(decodedMutex_);
        finished.swap(decoded_);
    }
    for (Decoded& decoded : finished) {
        // Must come before `readyRequests`, which takes a key still in this set as unfinished.
        inFlight_.erase(decoded.key);
        if (isAwaited(decoded.key)) {
            adoptDecoded(decoded);
        }
    }
    // One at a time: a callback may cancel (or add) other requests.
    for (const RequestId id : readyRequests()) {
        const auto found =
            std::find_if(requests_.begin(), requests_.end(), [id](const Request& request) { return request.id == id; });
        if (found == requests_.end()) {
            continue;
        }
        // Taken out of the list before the call, since the callback may change `requests_` and so
        // invalidate `found`.
        const Request request = std::move(*found);
        requests_.erase(found);
        if (request.callback) {
            request.callback(textureForKey(request.key));
        }
    }
    // Checked after the callbacks, because they may have added requests that still need delivery.
    if (requests_.empty()) {
        unscheduleDelivery();
    }
}

void TextureCache::adoptDecoded(Decoded& decoded) {
    if (!decoded.ok) {
        log("TextureCache: cannot load %s: %s", decoded.key.c_str(), decoded.image.getError().c_str());
        return;
    }
    if (textureForKey(decoded.key) != nullptr) {
        return;  // loaded synchronously meanwhile
    }
    if (RefPtr<Texture2D> texture = makeTexture(decoded.image, decoded.key, true)) {
        textures_[decoded.key] = texture;
    }
}

bool TextureCache::isAwaited(const std::string& key) const {
    return std::any_of(requests_.begin(), requests_.end(),
                       [&key](const Request& request) { return request.key == key; });
}

// Ids come out in the order the requests were made. `decodeAsked` limits each request to one
// decode: a file that failed has no texture either, and without the flag it would be queued again
// on each pass and its callback never run.
std::vector<TextureCache::RequestId> TextureCache::readyRequests() {
    // A request cached when asked whose texture was removed since is decoded after all.
    for (Request& request : requests_) {
        if (!request.decodeAsked && !request.key.empty() && textureForKey(request.key) == nullptr) {
            request.decodeAsked = true;
            // Queueing puts the key into `inFlight_`, so the loop below holds this request back
            // until a later delivery.
            queueDecode(request.key);
        }
    }
    std::vector<RequestId> ready;
    for (const Request& request : requests_) {
        if (inFlight_.count(request.key) == 0) {
            ready.push_back(request.id);
        }
    }
    return ready;
}

void TextureCache::waitForAsyncLoads() {
    // Callbacks may ask for more files, so this repeats until no request is left.
    while (!requests_.empty()) {
        waitForDecodes();
        deliverCompletions();
    }
}

void TextureCache::waitForDecodes() {
    decoder_.waitUntilIdle();
}

std::size_t TextureCache::pendingAsyncRequests() const {
    return requests_.size();
}

void TextureCache::scheduleDelivery() {
    Scheduler& scheduler = Scheduler::shared();
    // The key and `this` identify the entry, so many requests share one.
    if (!scheduler.isScheduled(kDeliveryKey, this)) {
        scheduler.schedule([this](float) { deliverCompletions(); }, this, kDeliveryKey, 0, Scheduler::kRepeatForever, 0,
                           false);
    }
}

void TextureCache::unscheduleDelivery() {
    Scheduler::shared().unschedule(kDeliveryKey, this);
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    // An exact match avoids resolving the path; only a miss goes through `keyFor`.
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        found = textures_.find(keyFor(key));
    }
    return found != textures_.end() ? found->second.get() : nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) == 0) {
        textures_.erase(keyFor(key));
    }
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::dumpCachedTextureInfo() const {
    std::size_t totalBytes = 0;
    for (const auto& [key, texture] : textures_) {
        log("TextureCache: \"%s\" references=%u %d x %d => %zu KB", key.c_str(), texture->referenceCount(),
            texture->getPixelsWide(), texture->getPixelsHigh(), texture->getMemoryBytes() / 1024);
        // Bytes are summed before dividing, so two textures of 1536 bytes show as 1 KB each but 3
        // KB in total.
        totalBytes += texture->getMemoryBytes();
    }
    log("TextureCache: %zu textures, %zu KB in total", textures_.size(), totalBytes / 1024);
}

}  // namespace hx
