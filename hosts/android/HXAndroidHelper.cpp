/*
 * Turns the game's requests for host services into calls of static Java methods, made through
 * JniSupport by class name, method name and JNI signature. Most go to the host class by way of
 * callHost, while the video calls name the bridge class themselves. The bool those calls return is
 * dropped, so the game never learns whether the host had the method.
 */
#include "hosts/android/HXAndroidHelper.h"

#include "hosts/android/JniSupport.h"

using hx::android::JniSupport;

namespace {

constexpr const char* kNoArguments = "()V";
constexpr const char* kStringArgument = "(Ljava/lang/String;)V";

void callHost(const char* method) {
    JniSupport::callStaticVoid(HXAndroidHelper::kHostClass, method, kNoArguments);
}

// The text travels as an Argument, which JniSupport turns into a Java string for the one parameter
// the signature declares.
void callHost(const char* method, const std::string& text) {
    JniSupport::callStaticVoid(HXAndroidHelper::kHostClass, method, kStringArgument, {text});
}

}  // namespace

std::string HXAndroidHelper::getPreferredLanguage() {
    return JniSupport::callStaticString(kHostClass, "getPreferredLanguage");
}

// Nothing to set up on this host.
void HXAndroidHelper::initMarketingModules() {}

void HXAndroidHelper::showMoreGames() {
    callHost("showMoreGames");
}

void HXAndroidHelper::showSubscribe() {
    callHost("showSubscribe");
}

// No compose view on this host.
void HXAndroidHelper::showComposeView() {}

void HXAndroidHelper::logEvent(const std::string& name) {
    callHost("logEvent", name);
}

void HXAndroidHelper::cacheInterstitial() {
    callHost("cacheInterstitial");
}

void HXAndroidHelper::showInterstitial() {
    callHost("showInterstitial");
}

// Both forms share one Java name; the signature alone decides which Java overload is looked up.
void HXAndroidHelper::showInterstitial(const std::string& placement) {
    callHost("showInterstitial", placement);
}

void HXAndroidHelper::gotoRate() {
    callHost("gotoRate");
}

void HXAndroidHelper::playVideo(const std::string& file) {
    JniSupport::callStaticVoid(kBridgeClass, "playVideo", kStringArgument, {file});
}

void HXAndroidHelper::stopVideo() {
    JniSupport::callStaticVoid(kBridgeClass, "stopVideo", kNoArguments);
}

void HXAndroidHelper::setVideoVolume(float volume) {
    JniSupport::callStaticVoid(kBridgeClass, "setVideoVolume", "(F)V", {volume});
}
