#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tw::app {

// One timed event of an input script (`tarnwheel run --script FILE`).
struct KeyEvent {
    std::string key; // lower-case SDL key name
    bool down = true;
};
struct ClickEvent {
    std::string path; // object path of a UI button
};
struct PressEvent {
    std::string component;
    std::string method;
    std::optional<std::string> argument;
};
struct MessageEvent {
    std::string object;
    std::string method;
    std::string argument;
};
// Puts the player's vehicle at a point, at rest.
struct TeleportEvent {
    double x = 0.0;
    std::optional<double> y; // none: on the ground below (x, z)
    double z = 0.0;
    std::optional<double> yawDegrees; // world +Z is 0, clockwise seen from above; none keeps it
};

struct ScriptEvent {
    double time = 0.0; // game seconds since the scene started
    // Real seconds to wait once `time` has come (T+REAL): game time nearly stands still while the
    // game is paused, so "resume 3 s later" is counted in real time.
    double realDelay = 0.0;
    int line = 0;    // 1-based line in the file, for error messages
    int section = 0; // the `in SCENE` part of the file it belongs to
    std::variant<KeyEvent, ClickEvent, PressEvent, MessageEvent, TeleportEvent> action;
};

struct InputScript {
    std::vector<ScriptEvent> events; // by section, then in time order; equal times keep file order
    // The scene each section plays in; the first, before any `in` line, is the scene the run
    // starts in and has an empty name.
    std::vector<std::string> sections{std::string()};
};

// Parses a script: one event a line, `#` starts a comment, blank lines are skipped. T is game
// seconds, or T+REAL for REAL real seconds after that.
//   T key NAME down|up
//   T click PATH
//   T press COMPONENT.METHOD [ARG]
//   T message OBJECT METHOD ARG
//   T teleport X Y|ground Z [YAW_DEGREES]
//   in SCENE      the events below wait for the next load of SCENE and are timed from it
// A malformed line gives an error naming its line number.
struct ScriptParse {
    InputScript script;
    std::string error; // empty on success
};
ScriptParse parseInputScript(const std::string& text);
ScriptParse loadInputScript(const std::filesystem::path& file);

} // namespace tw::app
