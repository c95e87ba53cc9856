/*
 * Holds screenshot requests until a frame loop takes them, or drops them with a warning at the end
 * of the update when none has announced itself.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace tw {

void ScreenCapture::capture(std::filesystem::path file, int supersize) {
    pending_.push_back({std::move(file), std::clamp(supersize, 1, 8)});
}

std::vector<ScreenCapture::Request> ScreenCapture::take() {
    // Leaves the list empty, so each request is handed out once.
    return std::exchange(pending_, {});
}

void ScreenCapture::afterLateUpdate() {
    if (served_ || pending_.empty()) {
        return;
    }
    for (const Request& r : pending_) {
        engine_.log().warning("screen capture to " + r.file.string() +
                              " skipped: no window renders this game");
    }
    pending_.clear();
}

} // namespace tw
