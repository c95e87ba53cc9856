#pragma once

#include "engine/core/Component.h"

#include <limits>
#include <string>

namespace tw {

namespace ui {
class Text;
}

// The level clock: counts game time on every physics step once the run has started, down to
// zero on a timed mission (which ends the run: lost, or won on a survival mission), otherwise
// up from zero.
class Timer : public Component {
    TW_COMPONENT(Timer)
public:
    static void describe(TypeBuilder<Timer>& t);

    Handle<ui::Text> timerLabel;
    // Game time driven in this run.
    float time = 0.0f;
    // What the clock shows: time left on a timed mission in level mode, else the time driven.
    float tempTime = 0.0f;

    static inline Handle<Timer> Instance;

    void resetTime();
    // 3, 2 or 1 stars for the share of the time limit left.
    int getStars() const;

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

private:
    void show();

    float shownSecond_ = std::numeric_limits<float>::quiet_NaN(); // nothing shown yet
    std::string shown_;
};

} // namespace tw
