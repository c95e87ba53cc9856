#pragma once

#include "engine/render/MeshData.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tw::render {

// The built-in shapes, sized like the physics shapes of the same name so a unit-scaled object
// looks the size it collides: box 1×1×1, sphere diameter 1, cylinder and capsule diameter 1 and
// height 2 along Y, plane 10×10 facing +Y. All centred on the origin.
enum class PrimitiveShape { Box, Sphere, Cylinder, Capsule, Plane };

std::optional<PrimitiveShape> primitiveShapeFromName(std::string_view name);

MeshData makeBox();
// The box on eight corners for drawing without a texture: flat shaded, each face lit at a
// corner of its own.
MeshData makeFlatBox();
MeshData makeSphere(int segments = 16, int rings = 10);
MeshData makeCylinder(int segments = 16);
MeshData makeCapsule(int segments = 16, int rings = 5);
MeshData makePlane(int subdivisions = 10);
MeshData makePrimitive(PrimitiveShape shape);
// A shape at one detail, drawn from `radiiAway` times its bounding radius from the camera on.
struct PrimitiveDetail {
    MeshData mesh;
    float radiiAway;
};
// The shape at full detail, then for round shapes coarser ones for objects far enough away
// that nobody sees the difference, coarsest last.
std::vector<PrimitiveDetail> makePrimitiveDetails(PrimitiveShape shape);

} // namespace tw::render
