#include "engine/assets/SpriteFrameCache.h"

#include "engine/assets/PropertyList.h"
#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"

namespace hx {

namespace {
SpriteFrameCache* sharedFrames = nullptr;
}

SpriteFrameCache& SpriteFrameCache::shared() {
    if (sharedFrames == nullptr) {
        sharedFrames = new SpriteFrameCache();
    }
    return *sharedFrames;
}

void SpriteFrameCache::resetShared() {
    delete sharedFrames;
    sharedFrames = nullptr;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& /*plistPath*/) {}
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& /*plistPath*/, Texture2D* /*texture*/) {}
void SpriteFrameCache::addSpriteFramesWithFile(const std::string& /*plistPath*/, const std::string& /*file*/) {}
void SpriteFrameCache::addSpriteFramesWithDictionary(const PropertyList& /*sheet*/, Texture2D* /*texture*/,
                                                     const std::string& /*plistPath*/) {}
void SpriteFrameCache::addSpriteFrame(SpriteFrame* /*frame*/, const std::string& /*name*/) {}
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& /*name*/) const {
    return nullptr;
}
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& /*name*/) const {
    return nullptr;
}
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& /*plistPath*/) {}
void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* /*texture*/) {}
void SpriteFrameCache::removeSpriteFrameByName(const std::string& /*name*/) {}
void SpriteFrameCache::removeUnusedSpriteFrames() {}
void SpriteFrameCache::removeAllSpriteFrames() {}

}  // namespace hx
