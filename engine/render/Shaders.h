#pragma once

// The renderer's shader bodies, in the common subset of GLSL 3.30 core and GLSL ES 3.00
// (ShaderProgram::build adds the version line).
namespace tw::render::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

} // namespace tw::render::shaders
