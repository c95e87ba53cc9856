#pragma once

#include <SDL.h>
#include <optional>
#include <vector>

namespace tw {
class Input;
}

namespace tw::input {

// Small finger ids for what is on the screen. SDL names a finger by its touch device and a
// large arbitrary number; the game's touches get the lowest id from 0 that is free, so ids stay
// small and two thumbs never share one. The mouse's left button is one more pointer, and takes
// 0 whenever it goes down with nothing else on the screen.
class FingerIds {
public:
    // More fingers than this at once are not followed.
    static constexpr int kMaxFingers = 10;

    struct Key {
        SDL_TouchID device = 0;
        SDL_FingerID finger = 0;
        bool operator==(const Key&) const = default;
    };
    // SDL's own touch device for touches it makes from the mouse, which this one stands for.
    static constexpr Key kMouse{SDL_MOUSE_TOUCHID, 0};

    // The id for a pointer that went down: its own if it is already down, else the lowest that
    // no pointer holds and no touch of `input` still uses (one lifted this frame still reports
    // its end). Empty when every id is taken.
    std::optional<int> press(const Key& key, const Input& input);
    std::optional<int> find(const Key& key) const;
    // Frees the pointer's id and returns it; empty for one never pressed.
    std::optional<int> release(const Key& key);

private:
    struct Held {
        Key key;
        int id = 0;
    };
    std::vector<Held> held_;
};

} // namespace tw::input
