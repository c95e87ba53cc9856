#pragma once

#include "engine/core/Handle.h"

#include <string_view>

namespace tw {

class Engine;
class SceneObject;
struct PlayerDataSerializeable;
namespace ui {
class Text;
}

// Small helpers the menu components share.
namespace menus {

// The live player record; null when there is no save controller.
PlayerDataSerializeable* liveRecord();
// Writes the live record, if there is one.
void saveRecord();

// Switches a scene-data object, skipping one the scene left out.
void setActive(const Handle<SceneObject>& object, bool active);
// Shows a number as plain decimal text.
void showNumber(const Handle<ui::Text>& label, long long value);

// Sets the driving kit's steering switches for a steering choice (0 touch buttons, 1 tilt,
// 2 steering wheel); false, changing nothing, for any other value.
bool applySteering(Engine& engine, int index);

// Starts loading a level scene over the next frames and hands its progress to the loading
// pop-up's bar.
void loadSceneAsync(Engine& engine, std::string_view scene);

} // namespace menus
} // namespace tw
