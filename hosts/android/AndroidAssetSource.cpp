#include "hosts/android/AndroidAssetSource.h"

#include <android/asset_manager_jni.h>

#include <algorithm>
#include <cstddef>

#include "engine/base/Log.h"
#include "hosts/android/JniSupport.h"

namespace hx::android {

namespace {

using AssetHandle = std::unique_ptr<AAsset, decltype(&AAsset_close)>;

// AAsset_read takes and answers an int: whole files are read in pieces of at most this size.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;

AssetHandle openAsset(AAssetManager* manager, const std::string& name, int mode) {
    return {AAssetManager_open(manager, name.c_str(), mode), &AAsset_close};
}

// AAssetManager_fromJava reads the native side of an android.content.res.AssetManager; any
// other object must not reach it.
bool isJavaAssetManager(JNIEnv* env, jobject object) {
    jclass assetManagerClass = env->FindClass("android/content/res/AssetManager");
    if (assetManagerClass == nullptr) {
        env->ExceptionClear();
        return false;
    }
    const bool isAssetManager = env->IsInstanceOf(object, assetManagerClass) == JNI_TRUE;
    env->DeleteLocalRef(assetManagerClass);
    return isAssetManager;
}

}  // namespace

std::shared_ptr<AndroidAssetSource> AndroidAssetSource::create(JNIEnv* env, jobject assetManager) {
    if (env == nullptr || assetManager == nullptr) {
        return nullptr;
    }
    if (!isJavaAssetManager(env, assetManager)) {
        hx::log("android: the object given as the asset manager is none; the data is read from the disk");
        return nullptr;
    }
    // The global reference keeps the Java object, and so the native manager, alive with the source.
    jobject javaManager = env->NewGlobalRef(assetManager);
    AAssetManager* manager = javaManager == nullptr ? nullptr : AAssetManager_fromJava(env, javaManager);
    if (manager == nullptr) {
        env->ExceptionClear();
        JniSupport::deleteGlobalRef(javaManager);
        hx::log("android: the asset manager cannot be used; the data is read from the disk");
        return nullptr;
    }
    return std::shared_ptr<AndroidAssetSource>(new AndroidAssetSource(javaManager, manager));
}

AndroidAssetSource::AndroidAssetSource(jobject javaManager, AAssetManager* manager)
    : javaManager_(javaManager), manager_(manager) {}

// Whichever thread drops the last owner deletes the reference, attached to the VM or not.
AndroidAssetSource::~AndroidAssetSource() {
    JniSupport::deleteGlobalRef(javaManager_);
}

// Quiet: the texture decoding thread reads here, and the log belongs to the engine thread.
// Directories are not assets: only files open.
bool AndroidAssetSource::isFile(const std::string& name) const {
    return openAsset(manager_, name, AASSET_MODE_UNKNOWN) != nullptr;
}

// The whole file at once: the buffer mode, read to its length. Each call has an asset of its own,
// so the two threads never share one.
std::optional<std::vector<uint8_t>> AndroidAssetSource::read(const std::string& name) const {
    const AssetHandle asset = openAsset(manager_, name, AASSET_MODE_BUFFER);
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
        const std::size_t piece = std::min(kReadPiece, bytes.size() - done);
        const int count = AAsset_read(asset.get(), bytes.data() + done, piece);
        if (count <= 0) {  // an error, or the asset ended before its length; the caller logs it
            return std::nullopt;
        }
        done += static_cast<std::size_t>(count);
    }
    return bytes;
}

}  // namespace hx::android
