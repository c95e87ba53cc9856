#pragma once

#include "engine/core/Component.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace tw {

// Developer keys: P freezes the game, R lets it run again, S saves a screenshot at four times
// the window's size into the data folder's screenshots/.
class ScreenShotTaker : public Component {
    TW_COMPONENT(ScreenShotTaker)
public:
    static void describe(TypeBuilder<ScreenShotTaker>& t);

    static constexpr float kFrozenTimeScale = 0.0001f;
    static constexpr int kSupersize = 4;

    // The file for a screenshot taken at local time `when`:
    // <data folder>/screenshots/yyyy-MM-dd_HH-mm-ss.png.
    static std::filesystem::path ScreenShotName(const std::filesystem::path& dataFolder,
                                                const std::tm& when);
    // The same for now.
    static std::filesystem::path ScreenShotName(const Engine& engine);

protected:
    void update() override;
};

} // namespace tw
