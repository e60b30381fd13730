// The library's entry points: the load hook and the native methods of the engine's Java classes
// org.hxengine.lib.HxRenderer and org.hxengine.lib.HxBridge (see docs/android.md).
#include <jni.h>

#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/runtime/NotificationCenter.h"
#include "hosts/android/AndroidGame.h"
#include "hosts/android/JniSupport.h"
#if defined(__ANDROID__)
#include "hosts/android/AndroidAssetSource.h"
#endif

using hx::android::AndroidGame;
using hx::android::JniSupport;

namespace {

constexpr jint kKeyCodeBack = 4;  // android.view.KeyEvent.KEYCODE_BACK

// The touches of three parallel arrays; empty when they are missing or of unequal lengths.
std::vector<hx::TouchPoint> touchPoints(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    if (ids == nullptr || xs == nullptr || ys == nullptr) {
        return {};
    }
    const jsize count = env->GetArrayLength(ids);
    if (env->GetArrayLength(xs) != count || env->GetArrayLength(ys) != count) {
        hx::log("android: touch arrays of unequal lengths ignored");
        return {};
    }
    std::vector<jint> idValues(static_cast<std::size_t>(count));
    std::vector<jfloat> xValues(static_cast<std::size_t>(count));
    std::vector<jfloat> yValues(static_cast<std::size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    std::vector<hx::TouchPoint> points;
    for (std::size_t i = 0; i < idValues.size(); ++i) {
        points.push_back({idValues[i], {xValues[i], yValues[i]}});
    }
    return points;
}

// The data folder, the writable folder and the packed data are settled before the first surface:
// once the game runs, the texture decoding thread reads through them. False, and logged, after.
bool beforeFirstSurface(const char* call) {
    if (AndroidGame::instance() == nullptr) {
        return true;
    }
    hx::log("android: %s after the first surface ignored", call);
    return false;
}

// Runs `call` on the game when it has started; touches and keys before the first surface are
// dropped.
template <typename Call>
void withGame(Call call) {
    if (AndroidGame* game = AndroidGame::instance()) {
        call(*game);
    }
}

}  // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniSupport::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNI_OnUnload(JavaVM* /*vm*/, void* /*reserved*/) {
    AndroidGame::shutdown();
    JniSupport::setJavaVM(nullptr);
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeSetPaths(JNIEnv* env, jobject /*thiz*/,
                                                                       jstring dataDirectory,
                                                                       jstring writableDirectory) {
    if (!beforeFirstSurface("nativeSetPaths")) {
        return;
    }
    AndroidGame::setPaths(JniSupport::toUtf8(env, dataDirectory), JniSupport::toUtf8(env, writableDirectory));
}

// The application's android.content.res.AssetManager: the data files packed in its assets folder
// are read through it, before the disk. Null forgets it. Off the device there is none to read.
JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeSetAssetManager(JNIEnv* env, jobject /*thiz*/,
                                                                              jobject assetManager) {
    if (!beforeFirstSurface("nativeSetAssetManager")) {
        return;
    }
#if defined(__ANDROID__)
    hx::FileUtils::shared().setPackedDataSource(hx::android::AndroidAssetSource::create(env, assetManager));
#else
    (void)env;
    hx::FileUtils::shared().setPackedDataSource(nullptr);
    if (assetManager != nullptr) {
        hx::log("android: packed data needs the device's asset manager; the data is read from the disk");
    }
#endif
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeInit(JNIEnv* /*env*/, jobject /*thiz*/, jint width,
                                                                   jint height) {
    AndroidGame::surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeRender(JNIEnv* /*env*/, jobject /*thiz*/) {
    withGame([](AndroidGame& game) { game.renderFrame(); });
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeTouchesBegin(JNIEnv* env, jobject /*thiz*/, jintArray ids,
                                                                           jfloatArray xs, jfloatArray ys) {
    withGame([&](AndroidGame& game) { game.touchesBegan(touchPoints(env, ids, xs, ys)); });
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeTouchesMove(JNIEnv* env, jobject /*thiz*/, jintArray ids,
                                                                          jfloatArray xs, jfloatArray ys) {
    withGame([&](AndroidGame& game) { game.touchesMoved(touchPoints(env, ids, xs, ys)); });
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeTouchesEnd(JNIEnv* env, jobject /*thiz*/, jintArray ids,
                                                                         jfloatArray xs, jfloatArray ys) {
    withGame([&](AndroidGame& game) { game.touchesEnded(touchPoints(env, ids, xs, ys)); });
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeTouchesCancel(JNIEnv* env, jobject /*thiz*/,
                                                                            jintArray ids, jfloatArray xs,
                                                                            jfloatArray ys) {
    withGame([&](AndroidGame& game) { game.touchesCancelled(touchPoints(env, ids, xs, ys)); });
}

// True when the game took the key.
JNIEXPORT jboolean JNICALL Java_org_hxengine_lib_HxRenderer_nativeKeyDown(JNIEnv* /*env*/, jobject /*thiz*/,
                                                                          jint keyCode) {
    if (keyCode != kKeyCodeBack || AndroidGame::instance() == nullptr) {
        return JNI_FALSE;
    }
    AndroidGame::instance()->backKeyPressed();
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeOnPause(JNIEnv* /*env*/, jobject /*thiz*/) {
    withGame([](AndroidGame& game) { game.pause(); });
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxRenderer_nativeOnResume(JNIEnv* /*env*/, jobject /*thiz*/) {
    withGame([](AndroidGame& game) { game.resume(); });
}

JNIEXPORT void JNICALL Java_org_hxengine_lib_HxBridge_nativeVideoFinishedCallback(JNIEnv* /*env*/, jclass /*bridge*/) {
    hx::NotificationCenter::shared().postNotification("VideoPlaybackFinished");
}

}  // extern "C"
