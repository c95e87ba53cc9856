#include "engine/render/Primitives.h"

#include "engine/render/ViewMath.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace tw::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void addQuad(MeshData& mesh, glm::vec3 origin, glm::vec3 right, glm::vec3 up) {
    const glm::vec3 normal = glm::normalize(glm::cross(right, up));
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({origin, normal, {0, 0}});
    mesh.vertices.push_back({origin + right, normal, {1, 0}});
    mesh.vertices.push_back({origin + right + up, normal, {1, 1}});
    mesh.vertices.push_back({origin + up, normal, {0, 1}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ring-by-segment grid wrapped around Y; `point(ring, segment)` gives position and normal.
template <typename PointFn> void addLathe(MeshData& mesh, int rings, int segments, PointFn point) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        for (int s = 0; s <= segments; ++s) {
            Vertex v = point(r, s);
            v.uv = {static_cast<float>(s) / static_cast<float>(segments),
                    static_cast<float>(r) / static_cast<float>(rings)};
            mesh.vertices.push_back(v);
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + r * stride + s;
            const std::uint32_t b = a + stride;
            // Rings run bottom to top and segments turn counter-clockwise seen from above,
            // so this order faces outwards.
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    }
}

glm::vec3 around(int segment, int segments) {
    // Counter-clockwise seen from +Y means from +X towards -Z.
    // The seam's closing corner repeats the first exactly.
    const float angle =
        2.0f * kPi * static_cast<float>(segment % segments) / static_cast<float>(segments);
    return {std::cos(angle), 0.0f, -std::sin(angle)};
}

// The outward normal at `ring` of `rings` from the bottom pole, towards `d` round Y. The poles
// are exact, so their corners are one point with one normal.
glm::vec3 sphereNormal(int ring, int rings, glm::vec3 d) {
    if (ring == 0 || ring == rings) {
        return {0.0f, ring == 0 ? -1.0f : 1.0f, 0.0f};
    }
    const float polar = kPi * (1.0f - static_cast<float>(ring) / static_cast<float>(rings));
    return {d.x * std::sin(polar), std::cos(polar), d.z * std::sin(polar)};
}

// A flat cap as a fan from its first rim corner: no middle corner, two triangles fewer.
void addDisc(MeshData& mesh, float y, float radius, int segments, bool facingUp) {
    const glm::vec3 normal{0.0f, facingUp ? 1.0f : -1.0f, 0.0f};
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s < segments; ++s) {
        const glm::vec3 d = around(s, segments);
        mesh.vertices.push_back({d * radius + glm::vec3(0.0f, y, 0.0f),
                                 normal,
                                 {0.5f + d.x * 0.5f, 0.5f - d.z * 0.5f}});
    }
    for (std::uint32_t s = 1; s + 1 < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = first + s;
        if (facingUp) {
            mesh.indices.insert(mesh.indices.end(), {first, a, a + 1});
        } else {
            mesh.indices.insert(mesh.indices.end(), {first, a + 1, a});
        }
    }
}

} // namespace

std::optional<PrimitiveShape> primitiveShapeFromName(std::string_view name) {
    if (name == "box") {
        return PrimitiveShape::Box;
    }
    if (name == "sphere") {
        return PrimitiveShape::Sphere;
    }
    if (name == "cylinder") {
        return PrimitiveShape::Cylinder;
    }
    if (name == "capsule") {
        return PrimitiveShape::Capsule;
    }
    if (name == "plane") {
        return PrimitiveShape::Plane;
    }
    return std::nullopt;
}

MeshData makeBox() {
    MeshData mesh;
    const float h = 0.5f;
    addQuad(mesh, {-h, -h, h}, {1, 0, 0}, {0, 1, 0});  // +Z
    addQuad(mesh, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0}); // -Z
    addQuad(mesh, {h, -h, h}, {0, 0, -1}, {0, 1, 0});  // +X
    addQuad(mesh, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}); // -X
    addQuad(mesh, {-h, h, h}, {1, 0, 0}, {0, 0, -1});  // +Y
    addQuad(mesh, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}); // -Y
    return mesh;
}

MeshData makeFlatBox() {
    MeshData mesh;
    mesh.flatShaded = true;
    // Corner k sits at x, y, z = bits 0, 1, 2 of k. Six corners each light one face, and both
    // of the face's triangles end on it.
    struct Face {
        glm::vec3 normal;
        std::uint32_t lit;     // the face's own corner
        std::uint32_t ring[3]; // the others, in turn round the face from the lit one
    };
    const Face faces[] = {
        {{-1, 0, 0}, 0, {2, 6, 4}}, // x = 0
        {{1, 0, 0}, 7, {3, 1, 5}},  // x = 1
        {{0, -1, 0}, 1, {0, 4, 5}}, // y = 0
        {{0, 1, 0}, 6, {2, 3, 7}},  // y = 1
        {{0, 0, -1}, 2, {0, 1, 3}}, // z = 0
        {{0, 0, 1}, 5, {4, 6, 7}},  // z = 1
    };
    mesh.vertices.resize(8);
    for (std::uint32_t k = 0; k < 8; ++k) {
        mesh.vertices[k].position =
            glm::vec3(static_cast<float>(k & 1), static_cast<float>((k >> 1) & 1),
                      static_cast<float>((k >> 2) & 1)) -
            0.5f;
    }
    for (const Face& f : faces) {
        mesh.vertices[f.lit].normal = f.normal;
        const std::uint32_t tris[2][3] = {{f.ring[0], f.ring[1], f.lit},
                                          {f.ring[1], f.ring[2], f.lit}};
        for (const auto& t : tris) {
            const glm::vec3 a = mesh.vertices[t[0]].position;
            const glm::vec3 b = mesh.vertices[t[1]].position;
            const glm::vec3 c = mesh.vertices[t[2]].position;
            // Turn each triangle to face out; the lit corner stays last either way.
            if (glm::dot(glm::cross(b - a, c - a), f.normal) > 0.0f) {
                mesh.indices.insert(mesh.indices.end(), {t[0], t[1], t[2]});
            } else {
                mesh.indices.insert(mesh.indices.end(), {t[1], t[0], t[2]});
            }
        }
    }
    return mesh;
}

MeshData makeSphere(int segments, int rings) {
    MeshData mesh;
    addLathe(mesh, rings, segments, [&](int r, int s) {
        const glm::vec3 n = sphereNormal(r, rings, around(s, segments));
        return Vertex{n * 0.5f, n};
    });
    return mesh;
}

MeshData makeCylinder(int segments) {
    MeshData mesh;
    addLathe(mesh, 1, segments, [&](int r, int s) {
        const glm::vec3 d = around(s, segments);
        return Vertex{d * 0.5f + glm::vec3(0.0f, r == 0 ? -1.0f : 1.0f, 0.0f), d};
    });
    addDisc(mesh, 1.0f, 0.5f, segments, true);
    addDisc(mesh, -1.0f, 0.5f, segments, false);
    return mesh;
}

MeshData makeCapsule(int segments, int rings) {
    // Two hemispheres of radius 0.5 joined by a straight band of height 1: total height 2.
    MeshData mesh;
    const int total = 2 * rings + 1;
    addLathe(mesh, total, segments, [&](int r, int s) {
        const bool top = r > rings;
        const glm::vec3 n = sphereNormal(top ? r - 1 : r, 2 * rings, around(s, segments));
        return Vertex{n * 0.5f + glm::vec3(0.0f, top ? 0.5f : -0.5f, 0.0f), n};
    });
    return mesh;
}

MeshData makePlane(int subdivisions) {
    MeshData mesh;
    const int n = subdivisions < 1 ? 1 : subdivisions;
    const float step = 10.0f / static_cast<float>(n);
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            const float fx = static_cast<float>(x);
            const float fz = static_cast<float>(z);
            mesh.vertices.push_back(
                {{-5.0f + fx * step, 0.0f, -5.0f + fz * step},
                 {0.0f, 1.0f, 0.0f},
                 {fx / static_cast<float>(n), 1.0f - fz / static_cast<float>(n)}});
        }
    }
    const auto stride = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(n); ++z) {
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(n); ++x) {
            const std::uint32_t a = z * stride + x;
            const std::uint32_t b = a + stride;
            mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    return mesh;
}

MeshData makePrimitive(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Box:
        return makeBox();
    case PrimitiveShape::Sphere:
        return makeSphere();
    case PrimitiveShape::Cylinder:
        return makeCylinder();
    case PrimitiveShape::Capsule:
        return makeCapsule();
    case PrimitiveShape::Plane:
        return makePlane();
    }
    return makeBox();
}

std::vector<PrimitiveDetail> makePrimitiveDetails(PrimitiveShape shape) {
    std::vector<PrimitiveDetail> details;
    details.push_back({makePrimitive(shape), 0.0f});
    if (shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane) {
        return details;
    }
    // With n facets round, the outline falls short of the circle by r (1 - cos(180° / n)); a
    // detail takes over where that looks small enough. Distances count in bounding radii (half
    // the box round the shape), of which the round part's radius of 0.5 is a fraction.
    const float boundingRadius = makePrimitive(shape).bounds().radius();
    const struct {
        int segments, sphereRings, capsuleRings;
    } coarser[] = {{8, 6, 3}, {6, 4, 2}, {4, 2, 1}};
    for (const auto& c : coarser) {
        const float shortfall =
            0.5f * (1.0f - std::cos(kPi / static_cast<float>(c.segments))) / boundingRadius;
        const float radiiAway = shortfall * kDetailReferencePixels / kDetailPixelError;
        if (shape == PrimitiveShape::Sphere) {
            details.push_back({makeSphere(c.segments, c.sphereRings), radiiAway});
        } else if (shape == PrimitiveShape::Cylinder) {
            details.push_back({makeCylinder(c.segments), radiiAway});
        } else {
            details.push_back({makeCapsule(c.segments, c.capsuleRings), radiiAway});
        }
    }
    return details;
}

} // namespace tw::render
