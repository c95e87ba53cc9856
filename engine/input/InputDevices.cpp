/*
 * Turns SDL events into calls on the engine's Input: keys, mouse, touches, wheel and game
 * controllers. Events enter through handle, which sends mouse buttons and fingers to their own
 * helpers; both share one pool of finger ids, so the left mouse button acts as one more touch.
 * Controllers must be opened before SDL reports their buttons and axes, which happens on the
 * device-added event.
 */
#include "engine/input/InputDevices.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tw::input {

namespace {

constexpr float kDeadZone = 0.12f;
constexpr float kWheelPerNotch = 0.1f;

// Maps SDL's button to the engine's numbering; -1 marks a button the engine has no number for, and
// the caller drops it.
int engineButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

std::string keyName(SDL_Keycode key) {
    // Copied into a string at once, because SDL may reuse the buffer behind the returned pointer
    // on its next call.
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// True only for the exact spelling keyName produces. SDL's lookup ignores case, so "Escape" finds
// a key, but the way back gives "escape" and the comparison fails.
bool isKeyName(const std::string& name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    return key != SDLK_UNKNOWN && keyName(key) == name;
}

// Maps a raw reading to -1..1 for a stick or 0..1 for a trigger. The range outside the dead zone
// is stretched to start at 0, so the value doesn't jump to 0.12 at the edge: raw 16384 is about
// 0.5 and gives (0.5 - 0.12) / 0.88, about 0.43. The clamp is for -32768, which divides to just
// below -1.
float controllerAxisValue(Sint16 raw, bool trigger) {
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (trigger) {
        return value <= kDeadZone ? 0.0f : (value - kDeadZone) / (1.0f - kDeadZone);
    }
    const float size = std::abs(value);
    if (size <= kDeadZone) {
        return 0.0f;
    }
    return std::copysign((size - kDeadZone) / (1.0f - kDeadZone), value);
}

InputDevices::InputDevices() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

InputDevices::~InputDevices() {
    // Controllers are closed while the subsystem that owns them is still running.
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Takes a device index, which can shift as devices come and go, so the duplicate check compares
// instance ids, which stay with a device while it is connected.
void InputDevices::open(int deviceIndex) {
    if (!subsystem_ || !SDL_IsGameController(deviceIndex)) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) {
            return; // SDL announces controllers present at start-up once more
        }
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(controller);
    }
}

// Closes the controller with this instance id and drops it from the list in one pass; false when
// none of the open ones has it.
bool InputDevices::close(SDL_JoystickID instance) {
    return std::erase_if(controllers_, [instance](SDL_GameController* c) {
               if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != instance) {
                   return false;
               }
               SDL_GameControllerClose(c);
               return true;
           }) > 0;
}

void InputDevices::mouseButton(const SDL_MouseButtonEvent& event, Input& input) {
    const Vec2 at(static_cast<float>(event.x), static_cast<float>(event.y));
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // The position goes in before the button, and for buttons without an engine number too.
    input.setMousePosition(at);
    const int button = engineButton(event.button);
    if (button < 0) {
        return;
    }
    if (down) {
        input.pressMouseButton(button);
    } else {
        input.releaseMouseButton(button);
    }
    if (button != 0) {
        return;
    }
    // Only a press the window saw is a touch: a release of one that began outside is no tap.
    if (down) {
        if (const auto id = fingers_.press(FingerIds::kMouse, input)) {
            input.touchAt(*id, at);
        }
    } else if (const auto id = fingers_.release(FingerIds::kMouse)) {
        // Moves the touch to the release point first, so that it ends where the button came up.
        input.touchAt(*id, at);
        input.liftTouch(*id);
    }
}

// The size that finger positions are scaled by; with no window to ask, the stored screen size
// stands in.
Vec2 InputDevices::windowPixels(Uint32 windowId) const {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        // Some drivers name no window under the finger; the game has only one.
        window = SDL_GetKeyboardFocus();
    }
    if (window == nullptr) {
        return screenSize_;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void InputDevices::finger(const SDL_TouchFingerEvent& event, Input& input) {
    const FingerIds::Key key{event.touchId, event.fingerId};
    // SDL gives finger positions as fractions of the window: (0.5, 0.25) in 1920 by 1080 pixels
    // becomes (960, 270).
    const Vec2 at = Vec2(event.x, event.y) * windowPixels(event.windowID);
    switch (event.type) {
    case SDL_FINGERDOWN:
        if (const auto id = fingers_.press(key, input)) {
            input.touchAt(*id, at);
        }
        break;
    case SDL_FINGERMOTION:
        // A finger that got no id when it went down, because all were taken, is ignored here and
        // on release.
        if (const auto id = fingers_.find(key)) {
            input.touchAt(*id, at);
        }
        break;
    default:
        if (const auto id = fingers_.release(key)) {
            input.touchAt(*id, at);
            input.liftTouch(*id);
        }
        break;
    }
}

// True means the event was of an input kind, even if it was ignored; false leaves it for the
// caller.
bool InputDevices::handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
    case SDL_KEYDOWN:
        // Auto-repeat of a held key is not a new press.
        if (event.key.repeat == 0) {
            input.pressKey(keyName(event.key.keysym.sym));
        }
        return true;
    case SDL_KEYUP:
        input.releaseKey(keyName(event.key.keysym.sym));
        return true;
    case SDL_MOUSEMOTION: {
        // SDL also makes mouse events from touches; the finger events already cover those, so
        // taking both would count one finger twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        const Vec2 at(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        input.setMousePosition(at);
        // Finds an id only while the left button is held, so plain hovering moves the mouse
        // position but no touch.
        if (const auto id = fingers_.find(FingerIds::kMouse)) {
            input.touchAt(*id, at);
        }
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID) {
            mouseButton(event.button, input);
        }
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // The reverse case: touches SDL makes from the mouse are skipped, as the mouse button code
        // makes its own.
        if (event.tfinger.touchId != SDL_MOUSE_TOUCHID) {
            finger(event.tfinger, input);
        }
        return true;
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports the opposite sign, so it is turned back. preciseY keeps parts of
        // a notch: half a notch adds 0.05.
        const float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.addAxis("Mouse ScrollWheel", event.wheel.preciseY * sign * kWheelPerNotch);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, which is a device index; for a removed one it is the instance id,
        // as open and close expect.
        open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // The last controller gone: its sticks read 0 and its buttons come up.
        if (close(event.cdevice.which) && controllers_.empty()) {
            input.clearGamepad();
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
        const char* name = SDL_GameControllerGetStringForButton(button);
        if (name != nullptr) {
            if (down) {
                input.pressGamepadButton(name);
            } else {
                input.releaseGamepadButton(name);
            }
        }
        // B doubles as the escape key, on press and release alike, besides its report as a gamepad
        // button.
        if (button == SDL_CONTROLLER_BUTTON_B) {
            if (down) {
                input.pressKey("escape");
            } else {
                input.releaseKey("escape");
            }
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
        const char* name = SDL_GameControllerGetStringForAxis(axis);
        // SDL has no name for an axis it doesn't know, and Input files axes by name.
        if (name == nullptr) {
            return true;
        }
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        float value = controllerAxisValue(event.caxis.value, trigger);
        // SDL's stick y grows downwards; the game reads pushing up as positive.
        if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
            value = -value;
        }
        input.setGamepadAxis(name, value);
        return true;
    }
    default:
        return false;
    }
}

} // namespace tw::input
