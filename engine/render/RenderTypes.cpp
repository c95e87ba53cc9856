/*
 * Registers the eleven component types in one `registerTypes` call, which is why every component's
 * header is included here; a new rendering component needs both its include and its place in that
 * list.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshScatter.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Terrain.h"

namespace tw::render {

void registerRenderTypes() {
    registerTypes<Animator, BlobShadow, Camera, Light, MeshRenderer, MeshScatter, ParticleEmitter,
                  ParticleSystem, RenderSettings, SkidMarks, Terrain>();
}

} // namespace tw::render
