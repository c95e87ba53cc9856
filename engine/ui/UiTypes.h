#pragma once

namespace tw::ui {

// Makes the UI components known to the scene loader by name: RectTransform, Canvas, Image,
// Text, Button, Toggle.
void registerUiTypes();

} // namespace tw::ui
