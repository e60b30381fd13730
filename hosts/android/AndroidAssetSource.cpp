#include "hosts/android/AndroidAssetSource.h"

#include <android/asset_manager_jni.h>

#include "engine/base/Log.h"
#include "hosts/android/JniSupport.h"

namespace hx::android {

namespace {

using AssetHandle = std::unique_ptr<AAsset, decltype(&AAsset_close)>;

AssetHandle openAsset(AAssetManager* manager, const std::string& name, int mode) {
    return {AAssetManager_open(manager, name.c_str(), mode), &AAsset_close};
}

}  // namespace

std::shared_ptr<AndroidAssetSource> AndroidAssetSource::create(JNIEnv* env, jobject assetManager) {
    if (env == nullptr || assetManager == nullptr) {
        return nullptr;
    }
    AAssetManager* manager = AAssetManager_fromJava(env, assetManager);
    if (manager == nullptr) {
        hx::log("android: the object given as the asset manager has none; the data is read from the disk");
        return nullptr;
    }
    return std::shared_ptr<AndroidAssetSource>(new AndroidAssetSource(env->NewGlobalRef(assetManager), manager));
}

AndroidAssetSource::AndroidAssetSource(jobject javaManager, AAssetManager* manager)
    : javaManager_(javaManager), manager_(manager) {}

AndroidAssetSource::~AndroidAssetSource() {
    if (JNIEnv* env = JniSupport::env()) {
        env->DeleteGlobalRef(javaManager_);
    }
}

// Quiet: the texture decoding thread reads here, and the log belongs to the engine thread.
// Directories are not assets: only files open.
bool AndroidAssetSource::isFile(const std::string& name) const {
    return openAsset(manager_, name, AASSET_MODE_UNKNOWN) != nullptr;
}

std::optional<std::vector<uint8_t>> AndroidAssetSource::read(const std::string& name) const {
    const AssetHandle asset = openAsset(manager_, name, AASSET_MODE_STREAMING);
    if (!asset) {
        return std::nullopt;
    }
    const off64_t length = AAsset_getLength64(asset.get());
    if (length < 0) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int count = AAsset_read(asset.get(), bytes.data() + done, bytes.size() - done);
        if (count <= 0) {  // an error, or the asset ended before its length; the caller logs it
            return std::nullopt;
        }
        done += static_cast<std::size_t>(count);
    }
    return bytes;
}

}  // namespace hx::android
