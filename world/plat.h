#pragma once

#include "engine/core/Component.h"

namespace tw {

// An object shown only on the OPPO publishing platform: on any other it hides itself in its
// first frame.
class plat : public Component {
    TW_COMPONENT(plat)
public:
    static void describe(TypeBuilder<plat>& t);

    Handle<SceneObject> obj; // its own object, taken before the first frame

protected:
    void start() override;
    void update() override;
};

} // namespace tw
