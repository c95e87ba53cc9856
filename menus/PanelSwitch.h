#pragma once

#include "engine/core/Component.h"

namespace tw {

// Shows or hides one object from a button: an overlay of a menu that is neither a menu nor a
// pop-up (the rating prompt over the start menu).
class PanelSwitch : public Component {
    TW_COMPONENT(PanelSwitch)
public:
    static void describe(TypeBuilder<PanelSwitch>& t);

    Handle<SceneObject> target;

    void show();
    void hide();
};

} // namespace tw
