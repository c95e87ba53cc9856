#pragma once

#include "engine/core/Math.h"
#include "engine/input/FingerIds.h"

#include <SDL.h>
#include <string>
#include <vector>

namespace tw {
class Input;
}

namespace tw::input {

// The desktop's devices as the engine's input state sees them:
// - keys by their lower-case SDL names ("up", "left shift", "escape"); held keys repeating
//   are not pressed again;
// - the mouse: its position, its buttons (0 left, 1 right, 2 middle), and its left button with
//   any drag as a touch (finger 0 when nothing else is on the screen);
// - touch screens: every finger as a touch of its own, with the lowest free id (FingerIds), at
//   window pixels. The mouse events SDL makes from fingers, and the finger events it makes from
//   the mouse, are left out: each pointer arrives once;
// - the wheel as the axis "Mouse ScrollWheel", 0.1 a notch, positive away from the user;
// - game controllers under SDL's lower-case names: buttons ("a", "b", "start", ...), sticks
//   ("leftx", "lefty", "rightx", "righty", -1..1, y up positive) and triggers ("lefttrigger",
//   "righttrigger", 0..1); B is also the back button ("escape"), as on a phone. Several
//   controllers act as one.
class InputDevices {
public:
    // Opens SDL's game controller support; controllers plugged in now or later are used.
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    // Feeds one event; false when it is not an input event (window, quit, ...).
    bool handle(const SDL_Event& event, Input& input);

    std::size_t controllerCount() const { return controllers_.size(); }

    // The window size in pixels that finger positions are scaled to when their event names no
    // window SDL knows (synthetic events).
    void setScreenSize(Vec2 pixels) { screenSize_ = pixels; }

private:
    void open(int deviceIndex);
    // False when no controller of that id was open.
    bool close(SDL_JoystickID instance);
    void mouseButton(const SDL_MouseButtonEvent& event, Input& input);
    void finger(const SDL_TouchFingerEvent& event, Input& input);
    Vec2 windowPixels(Uint32 windowId) const;

    bool subsystem_ = false;
    FingerIds fingers_;
    Vec2 screenSize_{1280.0f, 720.0f};
    std::vector<SDL_GameController*> controllers_;
};

// The engine's name of an SDL key: SDL's own name in lower case ("Left Shift" -> "left shift").
std::string keyName(SDL_Keycode key);

// Whether a keyboard key has this engine name (a script's "up" or "w"; not "Up" or "upp").
bool isKeyName(const std::string& name);

// A controller axis's raw value as the engine reads it: sticks -1..1, triggers 0..1, with
// small offsets near the centre (worn sticks) read as 0.
float controllerAxisValue(Sint16 raw, bool trigger);

} // namespace tw::input
