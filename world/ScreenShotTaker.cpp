/*
 * Polls three keys each update: two set the time scale and the third saves an enlarged screenshot,
 * named after the local time. The file path is built and its folder made before the engine's
 * ScreenCapture is asked to write.
 */
#include "world/ScreenShotTaker.h"

#include "engine/core/Engine.h"
#include "engine/render/ScreenCapture.h"

#include <chrono>
#include <system_error>

namespace tw {

void ScreenShotTaker::describe(TypeBuilder<ScreenShotTaker>&) {}

std::filesystem::path ScreenShotTaker::ScreenShotName(const std::filesystem::path& dataFolder,
                                                      const std::tm& when) {
    // The stamp takes 19 characters and a terminator. It goes down to seconds, so two shots within
    // one second get the same name.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &when);
    return dataFolder / "screenshots" / (std::string(stamp) + ".png");
}

std::filesystem::path ScreenShotTaker::ScreenShotName(const Engine& engine) {
    // A developer's file name, not game logic: the only place the wall clock is read.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return ScreenShotName(engine.dataFolder(), local);
}

void ScreenShotTaker::update() {
    if (input().keyDown("p")) {
        time().setTimeScale(kFrozenTimeScale);
    } else if (input().keyDown("r")) {
        time().setTimeScale(1.0f);
    } else if (input().keyDown("s")) {
        const std::filesystem::path file = ScreenShotName(engine());
        // With an error code the call reports failure without throwing, so an unwritable folder
        // costs a warning and not the game.
        std::error_code failed;
        std::filesystem::create_directories(file.parent_path(), failed);
        if (failed) {
            log().warning("no screenshot: cannot make " + file.parent_path().string() + ": " +
                          failed.message());
            return;
        }
        engine().part<ScreenCapture>().capture(file, kSupersize);
    }
}

} // namespace tw
