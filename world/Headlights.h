#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace tw {

// A vehicle's headlight beams, switched on from the start where the level's look asks for them
// (at night).
class Headlights : public Component {
    TW_COMPONENT(Headlights)
public:
    static void describe(TypeBuilder<Headlights>& t);

    std::vector<Handle<SceneObject>> beams;

protected:
    void start() override;
};

} // namespace tw
