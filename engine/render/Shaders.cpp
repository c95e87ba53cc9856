#include "engine/render/Shaders.h"

namespace tw::render::shaders {

// Lit per vertex: the software renderer pays for every value passed to the fragments, and
// the game's low-poly shapes look the same lit at their corners. Each variant defines FLAT as
// `flat` (triangles take their last corner's colour) or empty, and TEXTURED as 1 or 0. Without
// a texture the fog is mixed in at the corners, one value less for each triangle to carry,
// except where a flat colour would make it step from triangle to triangle.
const char* const kLitVertex = R"(
#define FOG_APART (TEXTURED == 1 || FLAT_SHADED == 1)
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
// Per copy: the model matrix's top three rows, then the colour.
layout(std140) uniform Instances {
    vec4 uInstances[1024];
};
uniform int uVerticesPerCopy; // the copies of a mesh follow one another
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uFogRange; // start, end, 1 when fog is on
uniform vec3 uFogColour;
#if TEXTURED == 1
out vec2 vUv;
#endif
FLAT out vec4 vColour;
#if FOG_APART
out float vFog;
#endif
void main() {
    int i = gl_VertexID / uVerticesPerCopy * 4;
    vec4 r0 = uInstances[i];
    vec4 r1 = uInstances[i + 1];
    vec4 r2 = uInstances[i + 2];
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    // The inverse transpose of rotation × scale is rotation × (1 / scale), which dividing by
    // the squared column lengths gives without a matrix inverse per vertex.
    vec3 scale2 = r0.xyz * r0.xyz + r1.xyz * r1.xyz + r2.xyz * r2.xyz;
    vec3 m = aNormal / scale2;
    vec3 n = normalize(vec3(dot(r0.xyz, m), dot(r1.xyz, m), dot(r2.xyz, m)));
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec4 base = aColour * uInstances[i + 3];
    vec4 lit = vec4(base.rgb * (uAmbient + uLightColour * diffuse), base.a);
    float fog = 0.0;
    if (uFogRange.z > 0.5) {
        fog = clamp((length(uCameraPosition - world) - uFogRange.x) /
                        max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    }
#if TEXTURED == 1
    vUv = aUv;
#endif
#if FOG_APART
    vColour = lit;
    vFog = fog;
#else
    vColour = vec4(mix(lit.rgb, uFogColour, fog), lit.a);
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// FOG_APART must have the same condition here as in kLitVertex, or vFog would be read without
// being written. With a texture the fog has to be mixed in after the texel is multiplied,
// otherwise the texture would tint the fog colour too. A vFog of 0.25 gives three quarters surface
// colour and one quarter fog; alpha is left out of the mix.
const char* const kLitFragment = R"(
#define FOG_APART (TEXTURED == 1 || FLAT_SHADED == 1)
#if TEXTURED == 1
in vec2 vUv;
uniform sampler2D uTexture;
#endif
FLAT in vec4 vColour;
#if FOG_APART
in float vFog;
#endif
uniform vec3 uFogColour;
layout(location = 0) out vec4 outColour;
void main() {
#if TEXTURED == 1
    vec4 c = texture(uTexture, vUv) * vColour;
#else
    vec4 c = vColour;
#endif
#if FOG_APART
    outColour = vec4(mix(c.rgb, uFogColour, vFog), c.a);
#else
    outColour = c;
#endif
}
)";

// Ground blended from up to five tiling layers. The corner's colour holds the weights of layers
// 1 to 4; layer 0 takes what they leave. Each layer's picture averages one half in every channel,
// so twice it times the layer's colour keeps the palette, and its smallest mipmap is the plain
// colour that the untextured variant (far ground, the low quality) draws at the corners. GROUND
// is 0 for the plain colours, 1 for one detail picture whose four channels hold the layers'
// brightness (red layer 0, green 1, blue 2, alpha 3 and 4), 2 for every layer's own picture.
const char* const kGroundVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aWeights;
// The terrain's one placement, as the surface shader's block holds it.
layout(std140) uniform Instances {
    vec4 uInstances[1024];
};
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection; // towards the light
uniform vec3 uLightColour;
uniform vec3 uAmbient;
uniform vec3 uFogRange; // start, end, 1 when fog is on
uniform vec3 uFogColour;
uniform vec3 uLayerColour[5];
#if GROUND == 2
out vec2 vPlace;
out vec4 vWeights;
out vec3 vLight;
out float vFog;
#elif GROUND == 1
out vec2 vPlace;
out vec4 vShares;
out vec3 vColour;
out float vFog;
#else
out vec4 vColour;
#endif
void main() {
    vec4 r0 = uInstances[0];
    vec4 r1 = uInstances[1];
    vec4 r2 = uInstances[2];
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    vec3 scale2 = r0.xyz * r0.xyz + r1.xyz * r1.xyz + r2.xyz * r2.xyz;
    vec3 m = aNormal / scale2;
    vec3 n = normalize(vec3(dot(r0.xyz, m), dot(r1.xyz, m), dot(r2.xyz, m)));
    vec3 light = uAmbient + uLightColour * max(dot(n, uLightDirection), 0.0);
    float fog = 0.0;
    if (uFogRange.z > 0.5) {
        fog = clamp((length(uCameraPosition - world) - uFogRange.x) /
                        max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    }
    float rest = max(1.0 - aWeights.x - aWeights.y - aWeights.z - aWeights.w, 0.0);
#if GROUND == 2
    vPlace = aPosition.xz;
    vWeights = aWeights;
    vLight = light;
    vFog = fog;
#else
    vec3 base = uLayerColour[0] * rest + uLayerColour[1] * aWeights.x +
                uLayerColour[2] * aWeights.y + uLayerColour[3] * aWeights.z +
                uLayerColour[4] * aWeights.w;
#if GROUND == 1
    vPlace = aPosition.xz;
    vShares = vec4(rest, aWeights.x, aWeights.y, aWeights.z + aWeights.w) * 2.0;
    vColour = base * light;
    vFog = fog;
#else
    vColour = vec4(mix(base * light, uFogColour, fog), 1.0);
#endif
#endif
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kGroundFragment = R"(
uniform vec3 uFogColour;
#if GROUND == 2
in vec2 vPlace;
in vec4 vWeights;
in vec3 vLight;
in float vFog;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform sampler2D uLayer4;
uniform vec3 uLayerColour[5];
uniform float uLayerRepeat[5]; // repeats per unit of ground
#elif GROUND == 1
in vec2 vPlace;
in vec4 vShares;
in vec3 vColour;
in float vFog;
uniform sampler2D uDetail;
uniform float uDetailRepeat;
#else
in vec4 vColour;
#endif
layout(location = 0) out vec4 outColour;
void main() {
#if GROUND == 2
    float rest = max(1.0 - vWeights.x - vWeights.y - vWeights.z - vWeights.w, 0.0);
    vec3 c = texture(uLayer0, vPlace * uLayerRepeat[0]).rgb * uLayerColour[0] * rest +
             texture(uLayer1, vPlace * uLayerRepeat[1]).rgb * uLayerColour[1] * vWeights.x +
             texture(uLayer2, vPlace * uLayerRepeat[2]).rgb * uLayerColour[2] * vWeights.y +
             texture(uLayer3, vPlace * uLayerRepeat[3]).rgb * uLayerColour[3] * vWeights.z +
             texture(uLayer4, vPlace * uLayerRepeat[4]).rgb * uLayerColour[4] * vWeights.w;
    outColour = vec4(mix(c * 2.0 * vLight, uFogColour, vFog), 1.0);
#elif GROUND == 1
    float k = dot(texture(uDetail, vPlace * uDetailRepeat), vShares);
    outColour = vec4(mix(vColour * k, uFogColour, vFog), 1.0);
#else
    outColour = vColour;
#endif
}
)";

// Needs no vertex buffer, just a draw of three vertices: number 1 gives (2, 0) and so corner (3,
// -1), number 2 gives (0, 2) and so (-1, 3). Depth comes out as 1.0, the far plane, so over a
// depth buffer cleared to 1 the test must accept equal values. The unprojected point is used
// directly as a direction, so the matrix must leave out the camera's position.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewRotationProjection;
out vec3 vDirection;
void main() {
    // One triangle that covers the screen: corners (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewRotationProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The direction is normalised per fragment because interpolation between the corners does not keep
// its length. The square root makes the colour change fastest near the horizon: a d.y of 0.25 is
// already halfway to uZenith. At d.y = 0 both branches give uHorizon, so there is no seam.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
layout(location = 0) out vec4 outColour;
void main() {
    vec3 d = normalize(vDirection);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y)) : mix(uHorizon, uGround, sqrt(-d.y));
    outColour = vec4(c, 1.0);
}
)";

// Ground shadows: black, soft towards the patch's rim, fading into the fog like the ground.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aPatchAlpha; // where in the patch (-1 to 1 both ways), darkness
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uFogRange; // start, end, 1 when fog is on
out vec3 vPatchAlpha;
void main() {
    float fog = 0.0;
    if (uFogRange.z > 0.5) {
        fog = clamp((length(uCameraPosition - aPosition) - uFogRange.x) /
                        max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    }
    vPatchAlpha = vec3(aPatchAlpha.xy, aPatchAlpha.z * (1.0 - fog));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Full darkness reaches out to half the patch's radius, is halved at 0.75 and gone at 1, so the
// corners of a square patch stay clear. Fog has already lowered the alpha in kShadowVertex; the
// shadow thins out instead of taking on the fog colour, which works only with blending on.
const char* const kShadowFragment = R"(
in vec3 vPatchAlpha;
layout(location = 0) out vec4 outColour;
void main() {
    float edge = 1.0 - smoothstep(0.5, 1.0, length(vPatchAlpha.xy));
    outColour = vec4(0.0, 0.0, 0.0, vPatchAlpha.z * edge);
}
)";

// The quad is spread along the camera's right and up axes, so it faces the viewer from any side.
// Corners of ±0.5 give the ±1 range of vUv that the fragment falloff expects, which makes
// aCentreSize.w the full edge length: at size 2 a corner lies 1 unit from the centre along each
// axis.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColour;
void main() {
    vec3 p = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
    vUv = aCorner * 2.0;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Only alpha carries the falloff; the colour is not premultiplied, so the blend function has to
// multiply by source alpha.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColour;
layout(location = 0) out vec4 outColour;
void main() {
    // A soft round puff: full in the middle, fading to nothing at the quad's inscribed circle.
    float edge = 1.0 - smoothstep(0.5, 1.0, length(vUv));
    outColour = vec4(vColour.rgb, vColour.a * edge);
}
)";

// Takes positions in pixels from the top left, y down. On an 800 by 600 target (0, 0) becomes (-1,
// 1) and (400, 150) becomes (0, 0.5). Flipping y also reverses the triangles' winding, which is
// harmless because UiRenderer::draw turns culling off.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// A texel of 1 in every channel leaves the vertex colour unchanged, so binding a white texture
// lets the same program draw plain shapes.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
layout(location = 0) out vec4 outColour;
void main() {
    outColour = texture(uTexture, vUv) * vColour;
}
)";

} // namespace tw::render::shaders
