#pragma once

namespace tw {

// What the level runtime may ask of the missile launcher, which lives with the world's
// components (they build on the level, not the other way round).
class LauncherView {
public:
    // An enemy vehicle is in the launcher's sights.
    virtual bool hasTarget() const = 0;

protected:
    ~LauncherView() = default;
};

} // namespace tw
