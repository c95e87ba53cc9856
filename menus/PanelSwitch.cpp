/*
 * Turns one scene object on or off through two methods registered by name, keeping no state of its
 * own.
 */
#include "menus/PanelSwitch.h"

#include "menus/MenuSupport.h"

namespace tw {

void PanelSwitch::describe(TypeBuilder<PanelSwitch>& t) {
    t.field("target", &PanelSwitch::target)
        .method("show", &PanelSwitch::show)
        .method("hide", &PanelSwitch::hide);
}

void PanelSwitch::show() {
    menus::setActive(target, true);
}

void PanelSwitch::hide() {
    menus::setActive(target, false);
}

} // namespace tw
