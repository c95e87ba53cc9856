#pragma once

namespace tw::render {

// Makes the rendering components known to the scene loader by name: Camera, MeshRenderer,
// Terrain, Light, RenderSettings, ParticleSystem, ParticleEmitter, SkidMarks, Animator.
void registerRenderTypes();

} // namespace tw::render
