#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are window pixels, origin top left, y down.
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    // Movement since the previous frame, in pixels.
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// One call that fed the input state, as a window's replay records it.
struct InputFeed {
    enum class Kind : std::uint8_t {
        PressKey,
        ReleaseKey,
        TouchAt,
        LiftTouch,
        MousePosition,
        PressMouseButton,
        ReleaseMouseButton,
        AddAxis,
        Acceleration,
        GamepadAxis,
        PressGamepadButton,
        ReleaseGamepadButton,
        ClearGamepad,
    };
    static constexpr Kind kLastKind = Kind::ClearGamepad;
    Kind kind = Kind::PressKey;
    std::string name; // the key, axis or button
    int id = 0;       // the finger or mouse button
    Vec3 value{0.0f}; // the position (x, y), the amount or axis value (x), the acceleration

    bool operator==(const InputFeed&) const = default;
};

// The input state components read during a frame. Keys use lower-case SDL key names ("up",
// "space", "escape", "left shift"); the phone's back button arrives as "escape". A front end (the
// window, or a test) feeds it between frames; the engine clears the per-frame parts (edges,
// movement, axes, ended touches) at the end of every frame.
class Input {
public:
    // Reading.
    bool keyDown(std::string_view key) const { return contains(pressed_, key); }
    bool keyUp(std::string_view key) const { return contains(released_, key); }
    bool key(std::string_view key) const { return contains(held_, key); }

    std::size_t touchCount() const { return touches_.size(); }
    const Touch& touch(std::size_t index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }

    // Mouse buttons: 0 left, 1 right, 2 middle.
    Vec2 mousePosition() const { return mousePosition_; }
    bool mouseButton(int button) const { return valid(button) && mouseHeld_[button]; }
    bool mouseButtonDown(int button) const { return valid(button) && mousePressed_[button]; }
    bool mouseButtonUp(int button) const { return valid(button) && mouseReleased_[button]; }

    // Named axes summed over the frame, 0 when still: "Mouse ScrollWheel" (0.1 a wheel notch,
    // positive away from the user).
    float axis(std::string_view name) const;
    // Device acceleration in g, (0, -1, 0) lying flat, screen up.
    Vec3 acceleration() const { return acceleration_; }

    // Game controller, by SDL's lower-case names. Axes hold their value until changed: sticks
    // ("leftx", "lefty", "rightx", "righty") -1..1 with x right and y UP positive, triggers
    // ("lefttrigger", "righttrigger") 0..1; 0 without a controller. Buttons ("a", "b", "x", "y",
    // "start", "back") like keys.
    float gamepadAxis(std::string_view name) const;
    bool gamepadButton(std::string_view name) const { return contains(padHeld_, name); }
    bool gamepadButtonDown(std::string_view name) const { return contains(padPressed_, name); }
    bool gamepadButtonUp(std::string_view name) const { return contains(padReleased_, name); }

    // Feeding.
    void pressKey(std::string_view key);
    void releaseKey(std::string_view key);
    // Adds or moves a finger (Began the first time, Moved after, Stationary if unmoved).
    void touchAt(int fingerId, Vec2 position);
    // Lifts a finger: it reads as Ended for the rest of this frame.
    void liftTouch(int fingerId);
    void setMousePosition(Vec2 position);
    void pressMouseButton(int button);
    void releaseMouseButton(int button);
    void addAxis(std::string_view name, float amount);
    void setAcceleration(Vec3 acceleration);
    void setGamepadAxis(std::string_view name, float value);
    void pressGamepadButton(std::string_view name);
    void releaseGamepadButton(std::string_view name);
    // A controller went away: its axes read 0 and its buttons come up.
    void clearGamepad();

    // Makes the call `feed` records.
    void apply(const InputFeed& feed);
    // Hears every feeding call from now on (a window's recording); an empty one stops.
    void setFeedListener(std::function<void(const InputFeed&)> listener) {
        feedListener_ = std::move(listener);
    }

    // Clears what lasts one frame; called by the engine at the end of each frame.
    void endFrame();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using KeySet = std::unordered_set<std::string, Hash, std::equal_to<>>;
    static bool contains(const KeySet& set, std::string_view key) {
        return set.find(key) != set.end();
    }
    static bool valid(int button) { return button >= 0 && button < 3; }
    static void press(KeySet& held, KeySet& pressed, std::string_view name);
    static void release(KeySet& held, KeySet& released, std::string_view name);
    void told(InputFeed::Kind kind, std::string_view name, int id, Vec3 value) const {
        if (feedListener_) {
            feedListener_(InputFeed{kind, std::string(name), id, value});
        }
    }

    KeySet held_;
    KeySet pressed_;
    KeySet released_;
    std::vector<Touch> touches_;
    Vec2 mousePosition_{0.0f};
    std::array<bool, 3> mouseHeld_{};
    std::array<bool, 3> mousePressed_{};
    std::array<bool, 3> mouseReleased_{};
    std::unordered_map<std::string, float, Hash, std::equal_to<>> axes_;
    std::unordered_map<std::string, float, Hash, std::equal_to<>> padAxes_;
    KeySet padHeld_;
    KeySet padPressed_;
    KeySet padReleased_;
    Vec3 acceleration_{0.0f, -1.0f, 0.0f};
    std::function<void(const InputFeed&)> feedListener_;
};

} // namespace tw
