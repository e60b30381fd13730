#include "engine/assets/TextureCache.h"

#include "engine/assets/Texture2D.h"

namespace hx {

namespace {
TextureCache* sharedCache = nullptr;
}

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

TextureCache::~TextureCache() = default;

Texture2D* TextureCache::addImage(const std::string& /*path*/) {
    return nullptr;
}
void TextureCache::addTexture(Texture2D* /*texture*/, const std::string& /*key*/) {}
TextureCache::RequestId TextureCache::addImageAsync(const std::string& /*path*/, Callback /*callback*/) {
    return 0;
}
void TextureCache::cancelAsync(RequestId /*id*/) {}
void TextureCache::deliverCompletions() {}
void TextureCache::waitForAsyncLoads() {}
std::size_t TextureCache::pendingAsyncRequests() const {
    return 0;
}
Texture2D* TextureCache::textureForKey(const std::string& /*key*/) const {
    return nullptr;
}
void TextureCache::removeTexture(Texture2D* /*texture*/) {}
void TextureCache::removeTextureForKey(const std::string& /*key*/) {}
void TextureCache::removeUnusedTextures() {}
void TextureCache::removeAllTextures() {}
void TextureCache::dumpCachedTextureInfo() const {}

}  // namespace hx
