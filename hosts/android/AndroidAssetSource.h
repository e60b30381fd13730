#pragma once

#include <android/asset_manager.h>
#include <jni.h>

#include <memory>

#include "engine/assets/FileUtils.h"

namespace hx::android {

// The game's data packed in the application's assets folder, read through the NDK's asset manager.
// Holds a global reference to the Java AssetManager, which keeps its native side valid. The asset
// manager may be used from several threads; each read opens an asset of its own.
class AndroidAssetSource : public FileUtils::PackedDataSource {
public:
    // Null when `assetManager` is null or has no native asset manager.
    [[nodiscard]] static std::shared_ptr<AndroidAssetSource> create(JNIEnv* env, jobject assetManager);

    AndroidAssetSource(const AndroidAssetSource&) = delete;
    AndroidAssetSource& operator=(const AndroidAssetSource&) = delete;
    ~AndroidAssetSource() override;

    [[nodiscard]] bool isFile(const std::string& name) const override;
    [[nodiscard]] std::optional<std::vector<uint8_t>> read(const std::string& name) const override;

private:
    AndroidAssetSource(jobject javaManager, AAssetManager* manager);

    jobject javaManager_;
    AAssetManager* manager_;
};

}  // namespace hx::android
