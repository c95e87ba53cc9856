#pragma once

#include "app/HeadlessRun.h"
#include "app/InputScript.h"
#include "engine/core/Signal.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tw::app {

using ScriptAction = decltype(ScriptEvent::action);

// Feeds one event into the engine now; false when its button or vehicle is not there.
bool playAction(Engine& engine, const GameHooks& hooks, const ScriptAction& action);
// What playAction found missing, for an error message.
std::string describeMissing(const ScriptAction& action);

// Feeds the script's events into the engine as their times come, measured in game time since
// the current scene loaded. A section of the script waits for the next load of its scene once
// the section before it has played.
class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, InputScript script, const GameHooks& hooks);

    // Plays every event that is due; an error names the script line.
    std::string playDue();
    bool finished() const { return next_ >= script_.events.size(); }
    // Told of every event as it is played (a recording of the run).
    std::function<void(const ScriptEvent&)> onPlayed;

private:
    Engine& engine_;
    InputScript script_;
    const GameHooks& hooks_;
    std::size_t next_ = 0;
    double sceneStart_ = 0.0;
    std::optional<double> realWaitStart_; // when the next event's game time came
    int section_ = 0;
    double sectionStart_ = 0.0;
    std::optional<double> nextSectionStart_;
    Connection connection_;
};

} // namespace tw::app
