/*
 * Builds one log line from each call's name and quoted arguments, then keeps the call itself in a
 * bounded list.
 */
#include "game/app/HXRecordingPlatformHost.h"

#include <cstdio>

#include "engine/base/Log.h"

std::string HXRecordingPlatformHost::getPreferredLanguage() {
    record("getPreferredLanguage");
    return language_;
}

void HXRecordingPlatformHost::setVideoVolume(float volume) {
    char text[32];
    // %g drops trailing zeros, so 0.5 is recorded as "0.5" and 1.0 as "1".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(volume));
    record("setVideoVolume", {text});
}

void HXRecordingPlatformHost::record(std::string method, std::vector<std::string> args) {
    std::string line = "host: " + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        line += (i > 0 ? ", \"" : "\"") + args[i] + "\"";
    }
    hx::Log::write(line + ")");
    calls_.push_back({std::move(method), std::move(args)});
    while (calls_.size() > kKeptCalls) {
        calls_.pop_front();
    }
}
