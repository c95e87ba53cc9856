/*
 * Collects key, gamepad, mouse and touch events into state that can be polled during a frame. Held
 * buttons and gamepad axes last until changed, while presses, releases and the summed axes last
 * until endFrame clears them. Events must therefore be fed in before the code that polls them
 * runs, and endFrame must come after it.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace tw {

float Input::axis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

// The insertion succeeds only for a name not yet held, so repeated presses without a release count
// once.
void Input::press(KeySet& held, KeySet& pressed, std::string_view name) {
    if (held.emplace(name).second) {
        pressed.emplace(name);
    }
}

// Releasing a name that is not held does nothing. Pressed and released within one frame, a name is
// in both edge sets but no longer held.
void Input::release(KeySet& held, KeySet& released, std::string_view name) {
    if (auto it = held.find(name); it != held.end()) {
        held.erase(it);
        released.emplace(name);
    }
}

void Input::pressKey(std::string_view key) {
    press(held_, pressed_, key);
}

void Input::releaseKey(std::string_view key) {
    release(held_, released_, key);
}

float Input::gamepadAxis(std::string_view name) const {
    const auto it = padAxes_.find(name);
    return it == padAxes_.end() ? 0.0f : it->second;
}

void Input::setGamepadAxis(std::string_view name, float value) {
    if (auto it = padAxes_.find(name); it != padAxes_.end()) {
        it->second = value;
    } else {
        padAxes_.emplace(std::string(name), value);
    }
}

void Input::pressGamepadButton(std::string_view name) {
    press(padHeld_, padPressed_, name);
}

void Input::releaseGamepadButton(std::string_view name) {
    release(padHeld_, padReleased_, name);
}

// Held buttons are reported as released, so code waiting for a release still sees one.
void Input::clearGamepad() {
    padAxes_.clear();
    for (const std::string& name : padHeld_) {
        padReleased_.insert(name);
    }
    padHeld_.clear();
}

void Input::touchAt(int fingerId, Vec2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    // A finger that lands again before endFrame starts a new touch in place of its ended one.
    if (it == touches_.end() || it->phase == TouchPhase::Ended) {
        if (it != touches_.end()) {
            touches_.erase(it);
        }
        touches_.push_back(Touch{fingerId, position, Vec2(0.0f), TouchPhase::Began});
        return;
    }
    // Deltas add up over the frame: moves from x 10 to 14 to 20 give 10. A new touch stays Began
    // until endFrame, even if it moves.
    it->deltaPosition += position - it->position;
    it->position = position;
    if (it->phase != TouchPhase::Began) {
        it->phase = it->deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
}

void Input::liftTouch(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId) {
            // The entry stays listed so the frame can still see the end of the touch.
            t.phase = TouchPhase::Ended;
        }
    }
}

void Input::pressMouseButton(int button) {
    if (valid(button) && !mouseHeld_[button]) {
        mouseHeld_[button] = true;
        mousePressed_[button] = true;
    }
}

void Input::releaseMouseButton(int button) {
    if (valid(button) && mouseHeld_[button]) {
        mouseHeld_[button] = false;
        mouseReleased_[button] = true;
    }
}

void Input::addAxis(std::string_view name, float amount) {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        axes_.emplace(std::string(name), amount);
    } else {
        it->second += amount;
    }
}

void Input::endFrame() {
    pressed_.clear();
    released_.clear();
    padPressed_.clear();
    padReleased_.clear();
    mousePressed_.fill(false);
    mouseReleased_.fill(false);
    axes_.clear();
    // Ended touches must go before the loop below, which would otherwise turn them back into
    // Stationary ones.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.deltaPosition = Vec2(0.0f);
        t.phase = TouchPhase::Stationary;
    }
}

} // namespace tw
