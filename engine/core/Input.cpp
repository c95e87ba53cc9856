/*
 * Turns feeding calls into the state that components read. Each feeding call first reports itself
 * through told(), then updates lasting state and, for keys and buttons, a per-frame edge set.
 * apply() maps a record back to the call it came from, so a recorded sequence rebuilds the same
 * state. endFrame() drops edges and summed axes but keeps whatever is held, so it has to run after
 * a frame's readers and before the next feeding.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace tw {

float Input::axis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::press(KeySet& held, KeySet& pressed, std::string_view name) {
    // The insertion succeeds only for a name not yet held, so a repeated press while the key stays
    // down gives no second edge.
    if (held.emplace(name).second) {
        pressed.emplace(name);
    }
}

void Input::release(KeySet& held, KeySet& released, std::string_view name) {
    // A name that is not held leaves no release edge. Press and release within one frame leave
    // both edges set, though the key no longer reads as held.
    if (auto it = held.find(name); it != held.end()) {
        held.erase(it);
        released.emplace(name);
    }
}

void Input::pressKey(std::string_view key) {
    // Told before the held check, so the listener also hears repeats that change nothing.
    told(InputFeed::Kind::PressKey, key, 0, Vec3(0.0f));
    press(held_, pressed_, key);
}

void Input::releaseKey(std::string_view key) {
    told(InputFeed::Kind::ReleaseKey, key, 0, Vec3(0.0f));
    release(held_, released_, key);
}

float Input::gamepadAxis(std::string_view name) const {
    const auto it = padAxes_.find(name);
    return it == padAxes_.end() ? 0.0f : it->second;
}

void Input::setGamepadAxis(std::string_view name, float value) {
    told(InputFeed::Kind::GamepadAxis, name, 0, Vec3(value, 0.0f, 0.0f));
    if (auto it = padAxes_.find(name); it != padAxes_.end()) {
        it->second = value;
    } else {
        padAxes_.emplace(std::string(name), value);
    }
}

void Input::pressGamepadButton(std::string_view name) {
    told(InputFeed::Kind::PressGamepadButton, name, 0, Vec3(0.0f));
    press(padHeld_, padPressed_, name);
}

void Input::releaseGamepadButton(std::string_view name) {
    told(InputFeed::Kind::ReleaseGamepadButton, name, 0, Vec3(0.0f));
    release(padHeld_, padReleased_, name);
}

void Input::clearGamepad() {
    told(InputFeed::Kind::ClearGamepad, {}, 0, Vec3(0.0f));
    padAxes_.clear();
    // Held buttons become release edges before the set is emptied; clearing first would lose them.
    for (const std::string& name : padHeld_) {
        padReleased_.insert(name);
    }
    padHeld_.clear();
}

void Input::touchAt(int fingerId, Vec2 position) {
    told(InputFeed::Kind::TouchAt, {}, fingerId, Vec3(position, 0.0f));
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    // A finger that lifts and lands again before endFrame() starts a new touch at the back of the
    // list, replacing its Ended entry.
    if (it == touches_.end() || it->phase == TouchPhase::Ended) {
        if (it != touches_.end()) {
            touches_.erase(it);
        }
        touches_.push_back(Touch{fingerId, position, Vec2(0.0f), TouchPhase::Began});
        return;
    }
    // Several moves in one frame add up: x going 10, 14, 11 gives 4 - 3 = 1.
    it->deltaPosition += position - it->position;
    it->position = position;
    // Began lasts the whole frame even if the finger also moves, so readers cannot miss the start.
    if (it->phase != TouchPhase::Began) {
        it->phase = it->deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

void Input::liftTouch(int fingerId) {
    told(InputFeed::Kind::LiftTouch, {}, fingerId, Vec3(0.0f));
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) {
            t.phase = TouchPhase::Ended;
        }
    }
}

void Input::pressMouseButton(int button) {
    told(InputFeed::Kind::PressMouseButton, {}, button, Vec3(0.0f));
    // The range test comes first because it guards the array index.
    if (valid(button) && !mouseHeld_[button]) {
        mouseHeld_[button] = true;
        mousePressed_[button] = true;
    }
}

void Input::releaseMouseButton(int button) {
    told(InputFeed::Kind::ReleaseMouseButton, {}, button, Vec3(0.0f));
    if (valid(button) && mouseHeld_[button]) {
        mouseHeld_[button] = false;
        mouseReleased_[button] = true;
    }
}

void Input::addAxis(std::string_view name, float amount) {
    told(InputFeed::Kind::AddAxis, name, 0, Vec3(amount, 0.0f, 0.0f));
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        axes_.emplace(std::string(name), amount);
    } else {
        it->second += amount;
    }
}

void Input::setMousePosition(Vec2 position) {
    told(InputFeed::Kind::MousePosition, {}, 0, Vec3(position, 0.0f));
    mousePosition_ = position;
}

void Input::setAcceleration(Vec3 acceleration) {
    told(InputFeed::Kind::Acceleration, {}, 0, acceleration);
    acceleration_ = acceleration;
}

void Input::apply(const InputFeed& feed) {
    using Kind = InputFeed::Kind;
    // Positions travel in x and y of the record; single amounts use x alone.
    const Vec2 at(feed.value.x, feed.value.y);
    switch (feed.kind) {
    case Kind::PressKey:
        return pressKey(feed.name);
    case Kind::ReleaseKey:
        return releaseKey(feed.name);
    case Kind::TouchAt:
        return touchAt(feed.id, at);
    case Kind::LiftTouch:
        return liftTouch(feed.id);
    case Kind::MousePosition:
        return setMousePosition(at);
    case Kind::PressMouseButton:
        return pressMouseButton(feed.id);
    case Kind::ReleaseMouseButton:
        return releaseMouseButton(feed.id);
    case Kind::AddAxis:
        return addAxis(feed.name, feed.value.x);
    case Kind::Acceleration:
        return setAcceleration(feed.value);
    case Kind::GamepadAxis:
        return setGamepadAxis(feed.name, feed.value.x);
    case Kind::PressGamepadButton:
        return pressGamepadButton(feed.name);
    case Kind::ReleaseGamepadButton:
        return releaseGamepadButton(feed.name);
    case Kind::ClearGamepad:
        return clearGamepad();
    }
}

void Input::endFrame() {
    pressed_.clear();
    released_.clear();
    padPressed_.clear();
    padReleased_.clear();
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    // Unlike these sums, gamepad axes are left alone and keep their last value.
    axes_.clear();
    // Must precede the loop below, which would otherwise turn lifted fingers back into Stationary
    // ones.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.deltaPosition = Vec2(0.0f);
        t.phase = TouchPhase::Stationary;
    }
}

} // namespace tw
