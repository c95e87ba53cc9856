#pragma once

#include "engine/host/Java.h"

#include <span>
#include <string>
#include <string_view>

namespace tw {

class Engine;

// Calls `method` on the host app's current activity after writing `logLine` (none when empty).
// The activity is looked up anew for every call; whatever goes wrong on the host's side is
// dropped without a word, and the caller carries on.
void callHostActivity(Engine& engine, std::string_view logLine, std::string_view method,
                      std::span<const JavaValue> args = {});

// The host app's advertisement and page requests, one per host method.
class AdvertisingSystem {
public:
    AdvertisingSystem() = delete;

    static void ADShowKaiPing(Engine& engine);
    static void ADShowBanner(Engine& engine);
    static void ADShowReward(Engine& engine, const std::string& award);
    static void ADShowNative(Engine& engine);
    static void ADShowNative_IntervalTime(Engine& engine);
    static void ADShowNative_IntervalNumber(Engine& engine);
    static void ADShowChaPing(Engine& engine);
    static void ADShowQuit(Engine& engine);
    // The host names its more-games page "MoreExciting".
    static void ADShowMoreExciting(Engine& engine);
    static void ADShowMobileType(Engine& engine);
    static void YinSiZhengCe(Engine& engine);
};

} // namespace tw
