#pragma once

#include "engine/core/EnginePart.h"

#include <filesystem>
#include <vector>

namespace tw {

class Engine;

// Screenshots asked for by game code. The window's frame loop writes each request after the
// frame it was made in; without a window (headless) nobody can, so requests are dropped at
// the end of the frame with a logged line.
class ScreenCapture : public EnginePart {
public:
    struct Request {
        std::filesystem::path file;
        int supersize = 1;
    };

    explicit ScreenCapture(Engine& engine) : engine_(engine) {}

    // A PNG of the next rendered frame at `supersize` times the window's size (1 to 8).
    void capture(std::filesystem::path file, int supersize);

    // The frame loop that can render says so once, then takes the requests after each frame.
    void setServed(bool served) { served_ = served; }
    std::vector<Request> take();

    void afterLateUpdate() override;

private:
    Engine& engine_;
    std::vector<Request> pending_;
    bool served_ = false;
};

} // namespace tw
