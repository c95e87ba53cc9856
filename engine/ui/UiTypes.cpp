/*
 * Registers the six UI component types in one call; a new UI component joins this list.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace tw::ui {

void registerUiTypes() {
    registerTypes<RectTransform, Canvas, Image, Text, Button, Toggle>();
}

} // namespace tw::ui
