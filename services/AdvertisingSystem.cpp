/*
 * Forwards advertisement and page requests to methods of the host app's Java activity. Each
 * request only picks a log line, a method name and its arguments, while callHostActivity does the
 * logging, the lookup and the call. No result comes back, so a caller cannot tell a shown ad from
 * a request that failed. Method names travel as text: a misspelled one still compiles and simply
 * has no effect.
 */
#include "services/AdvertisingSystem.h"

#include "engine/core/Engine.h"

namespace tw {

void callHostActivity(Engine& engine, std::string_view logLine, std::string_view method,
                      std::span<const JavaValue> args) {
    if (!logLine.empty()) {
        engine.log().info(logLine);
    }
    // The activity lookup sits inside the try together with the call, so a failure of either ends
    // in the same handler.
    try {
        currentActivity(engine).callWith(method, args);
    } catch (const std::exception&) {
        // A missing host, activity or method is no error the player could act on.
    }
}

void AdvertisingSystem::ADShowKaiPing(Engine& engine) {
    callHostActivity(engine, "ADShowKaiPing", "ADShowKaiPing");
}

void AdvertisingSystem::ADShowBanner(Engine& engine) {
    callHostActivity(engine, "ADShowBanner", "ADShowBanner");
}

void AdvertisingSystem::ADShowReward(Engine& engine, const std::string& award) {
    const JavaValue args[] = {award};
    // For the award "gold" the log reads "ADShowReward:gold", while the host receives just "gold"
    // as its single argument.
    callHostActivity(engine, "ADShowReward:" + award, "ADShowReward", args);
}

void AdvertisingSystem::ADShowNative(Engine& engine) {
    callHostActivity(engine, "ADShowNative", "ADShowNative");
}

void AdvertisingSystem::ADShowNative_IntervalTime(Engine& engine) {
    callHostActivity(engine, "ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}

void AdvertisingSystem::ADShowNative_IntervalNumber(Engine& engine) {
    callHostActivity(engine, "ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}

void AdvertisingSystem::ADShowChaPing(Engine& engine) {
    callHostActivity(engine, "ADShowChaPing", "ADShowChaPing");
}

void AdvertisingSystem::ADShowQuit(Engine& engine) {
    // The empty log line makes this the one request that leaves no trace in the log.
    callHostActivity(engine, {}, "ADShowQuit");
}

void AdvertisingSystem::ADShowMoreExciting(Engine& engine) {
    callHostActivity(engine, "ADShowMoreExciting", "MoreExciting");
}

void AdvertisingSystem::ADShowMobileType(Engine& engine) {
    callHostActivity(engine, "ADShowMobileType", "ADShowMobileType");
}

void AdvertisingSystem::YinSiZhengCe(Engine& engine) {
    callHostActivity(engine, "YinSiZhengCe", "YinSiZhengCe");
}

} // namespace tw
