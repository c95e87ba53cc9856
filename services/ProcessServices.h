#pragma once

#include <string_view>

namespace tw {

class Engine;
class SceneObject;

// The template holding the objects that live for the whole process: the save controller, the
// host ad bridge with its dialogs, the analytics sender, the promotion controller and the ad
// facade (scenes/process-services.md).
inline constexpr std::string_view kProcessServicesTemplate = "ProcessServices";

// Makes those objects once, at start and before the first scene, and keeps them across every
// scene load. Null (logged) when the template does not load.
SceneObject* createProcessServices(Engine& engine);

} // namespace tw
