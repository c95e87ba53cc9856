/*
 * Builds low-poly meshes for the props from cones, boxes, cylinders, prisms and roughened balls,
 * with all colour held in the vertices. registerSceneryMeshes walks the kinds, seasons and looks,
 * has lookMesh pick a builder for each, and registers the result under the string meshName gives.
 * A builder fills one MeshData per level of detail through the append and add helpers, then lists
 * them nearest first, mostly through details. Meshes stand on y = 0, the ground. lookCount decides
 * which names exist, so it has to stay in step with the looks lookMesh tells apart.
 */
#include "world/SceneryMeshes.h"

#include "engine/render/MadeMeshes.h"
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <vector>

namespace tw::scenery {

namespace {

using render::MeshData;
using render::PrimitiveDetail;
using Rgb = glm::vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// Colours are often scaled past 1 on the way here, so the clamp keeps a channel from wrapping
// round in eight bits. An autumn leaf red of 0.78 lightened by 1.35 gives 1.053 and is stored as
// 255, while 0.5 gives 127.5 and rounds to 128.
std::array<std::uint8_t, 4> bytes(const Rgb& c) {
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// Appends `part` placed by `m`, every corner in `colour`.
void append(MeshData& out, const MeshData& part, const glm::mat4& m, const Rgb& colour) {
    // The part's indices count from its own first vertex, so they are moved on by the number
    // already in `out`. With 24 vertices present, index 0 becomes 24. This has to be read before
    // the loop adds any.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // Parts are stretched unevenly, such as a trunk scaled 0.45, 0.9, 0.45, and the plain matrix
    // would lean their normals off the surface. The inverse transpose corrects that, and needs a
    // scale with no zero in it. Its result isn't unit length, hence the normalize below.
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(m));
    for (render::Vertex v : part.vertices) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(normals * v.normal);
        v.colour = bytes(colour);
        out.vertices.push_back(v);
    }
    for (const std::uint32_t i : part.indices) {
        out.indices.push_back(base + i);
    }
}

// The matrices apply in reverse of the calls: scale first, then the tilt about Z, then the yaw
// about Y, then the move. So the tilt leans a part in its own frame and the yaw swings that lean
// round the trunk. A tilt of 25 with a yaw of 120 is a branch leaning the same amount in another
// direction. Both turn about the part's own origin, not its foot.
glm::mat4 place(Rgb at, Rgb size, float yawDegrees = 0.0f, float tiltDegrees = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), Rgb(0.0f, 1.0f, 0.0f));
    m = glm::rotate(m, glm::radians(tiltDegrees), Rgb(0.0f, 0.0f, 1.0f));
    return glm::scale(m, size);
}

// A cone standing on (0, y, 0), its base's colour shading to the tip's.
void addCone(MeshData& out, float y, float radius, float height, int sides, const Rgb& base,
             const Rgb& tip, bool bottom) {
    for (int s = 0; s < sides; ++s) {
        // Each side its own corners, lit flat like the low-poly shape it is.
        const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
        // Taking s + 1 without wrapping gives the last side an angle of a full turn, which lands
        // on the first corner again and closes the cone.
        const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
        const float mid = (a0 + a1) * 0.5f;
        // The slope's normal swaps the two lengths: height goes outwards and radius upwards, so a
        // tall thin cone faces nearly sideways and a flat one nearly up. The minus on Z matches
        // the corners below, which run counter-clockwise seen from above and so give
        // outward-facing triangles.
        const Rgb normal =
            glm::normalize(Rgb(std::cos(mid) * height, radius, -std::sin(mid) * height));
        const auto at = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back({Rgb(std::cos(a0) * radius, y, -std::sin(a0) * radius),
                                normal,
                                {0.0f, 0.0f},
                                bytes(base)});
        out.vertices.push_back({Rgb(std::cos(a1) * radius, y, -std::sin(a1) * radius),
                                normal,
                                {0.0f, 0.0f},
                                bytes(base)});
        out.vertices.push_back({Rgb(0.0f, y + height, 0.0f), normal, {0.0f, 0.0f}, bytes(tip)});
        out.indices.insert(out.indices.end(), {at, at + 1, at + 2});
    }
    if (bottom) {
        // Despite its name this is the first rim corner, not a middle point. The underside is a
        // fan from it, so 8 sides need 6 triangles.
        const auto centre = static_cast<std::uint32_t>(out.vertices.size());
        for (int s = 0; s < sides; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
            // The rim gets its own vertices because the underside needs a downward normal and a
            // darker colour than the slopes that meet it.
            out.vertices.push_back({Rgb(std::cos(a) * radius, y, -std::sin(a) * radius),
                                    Rgb(0.0f, -1.0f, 0.0f),
                                    {0.0f, 0.0f},
                                    bytes(base * 0.7f)});
        }
        for (std::uint32_t s = 1; s + 1 < static_cast<std::uint32_t>(sides); ++s) {
            // The last two corners are swapped against the rim's order so that the face looks
            // down.
            out.indices.insert(out.indices.end(), {centre, centre + s + 1, centre + s});
        }
    }
}

void addBox(MeshData& out, Rgb at, Rgb size, const Rgb& colour, float yaw = 0.0f,
            float tilt = 0.0f) {
    append(out, render::makeBox(), place(at, size, yaw, tilt), colour);
}

// A lumpy ball: a coarse sphere whose corners are pushed in and out by a fixed pattern.
MeshData lump(int segments, int rings, std::uint32_t salt, float roughness) {
    MeshData ball = render::withoutTextureCoordinates(render::makeSphere(segments, rings));
    for (render::Vertex& v : ball.vertices) {
        // The product of sine and cosine lies between -1 and 1, so a corner moves by at most the
        // `roughness` share of its distance from the centre: 0.12 keeps it between 0.88 and 1.12.
        // The offset depends only on position and salt, so corners that coincide move together and
        // no crack opens, and the same arguments give the same shape each run.
        const float k =
            std::sin(v.position.x * 12.9f + static_cast<float>(salt)) *
            std::cos(v.position.z * 8.3f - v.position.y * 5.1f + static_cast<float>(salt));
        v.position *= 1.0f + roughness * k;
    }
    // The sphere's normals no longer fit once the corners have moved, so they are worked out again
    // from the triangles.
    ball.computeNormals();
    return ball;
}

void addLump(MeshData& out, const MeshData& ball, Rgb at, Rgb size, const Rgb& colour,
             const Rgb& top, float yaw = 0.0f) {
    // Noted before the append so that the recolouring below touches only this ball and not parts
    // already in the mesh.
    const auto first = out.vertices.size();
    append(out, ball, place(at, size, yaw), colour);
    // The upper corners take the top's colour (light on leaves, snow on a rock).
    for (std::size_t i = first; i < out.vertices.size(); ++i) {
        // Height above the ball's centre as a share of its half height, so the lower half stays at
        // 0. Squaring it below keeps the top colour near the crown: for a ball at y 4.3 and 3.6
        // tall, a corner at 5.2 gives 0.5, and so a quarter of the top colour. This relies on
        // addLump passing no tilt.
        const float up =
            std::clamp((out.vertices[i].position.y - at.y) / (size.y * 0.5f), 0.0f, 1.0f);
        out.vertices[i].colour = bytes(glm::mix(colour, top, up * up));
    }
}

// A ridge tent or a roof: a prism along Z with its ridge at `height`.
void addPrism(MeshData& out, Rgb at, float width, float height, float length, const Rgb& colour,
              const Rgb& ends) {
    // `at` is the middle of the base, at ground or wall-top level. No face is made for the
    // underside.
    const float w = width * 0.5f;
    const float l = length * 0.5f;
    const Rgb a(-w, 0.0f, -l), b(w, 0.0f, -l), c(0.0f, height, -l);
    const Rgb d(-w, 0.0f, l), e(w, 0.0f, l), f(0.0f, height, l);
    const auto quad = [&](Rgb p0, Rgb p1, Rgb p2, Rgb p3, const Rgb& col) {
        // The normal follows from the corner order, so listing corners the wrong way round flips
        // both the lighting and the facing. The four corners have to lie in one plane and run
        // round the edge, since the quad is split along p0 to p2.
        const Rgb n = glm::normalize(glm::cross(p1 - p0, p3 - p0));
        const auto i = static_cast<std::uint32_t>(out.vertices.size());
        for (const Rgb& p : {p0, p1, p2, p3}) {
            out.vertices.push_back({p + at, n, {0.0f, 0.0f}, bytes(col)});
        }
        out.indices.insert(out.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    };
    const auto tri = [&](Rgb p0, Rgb p1, Rgb p2, const Rgb& col) {
        const Rgb n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        const auto i = static_cast<std::uint32_t>(out.vertices.size());
        for (const Rgb& p : {p0, p1, p2}) {
            out.vertices.push_back({p + at, n, {0.0f, 0.0f}, bytes(col)});
        }
        out.indices.insert(out.indices.end(), {i, i + 1, i + 2});
    };
    // Counter-clockwise seen from outside.
    quad(a, d, f, c, colour);         // the -X slope
    quad(b, c, f, e, colour * 0.85f); // the +X slope
    tri(a, c, b, ends);
    tri(d, e, f, ends);
}

const Rgb kBark{0.33f, 0.23f, 0.15f};
const Rgb kWood{0.55f, 0.42f, 0.26f};
const Rgb kDarkWood{0.34f, 0.25f, 0.16f};
const Rgb kSnow{0.93f, 0.95f, 0.98f};
const Rgb kOlive{0.38f, 0.4f, 0.24f};
const Rgb kSand{0.64f, 0.57f, 0.4f};
const Rgb kStone{0.5f, 0.48f, 0.45f};

// Takes the levels nearest first, each with the distance it starts from, and the caller has to
// give rising distances because nothing is sorted here. An empty `far` leaves two levels and its
// distance unused, which is why the smaller props pass MeshData{} and 0.
std::vector<PrimitiveDetail> details(MeshData full, MeshData middle, float middleAway, MeshData far,
                                     float farAway) {
    std::vector<PrimitiveDetail> out;
    out.push_back({std::move(full), 0.0f});
    out.push_back({std::move(middle), middleAway});
    if (!far.vertices.empty()) {
        out.push_back({std::move(far), farAway});
    }
    return out;
}

std::vector<PrimitiveDetail> conifer(bool snowy) {
    const Rgb needles{0.14f, 0.3f, 0.16f};
    const Rgb tip = snowy ? kSnow : Rgb(0.24f, 0.42f, 0.22f);
    MeshData full;
    append(full, render::makeCylinder(6), place({0.0f, 0.9f, 0.0f}, {0.45f, 0.9f, 0.45f}), kBark);
    // Each cone starts below the tip of the one under it, so no gap shows: the first spans 1.2 to
    // 4.0, the next 2.6 to 5.1 and the last 3.9 to 6.2.
    addCone(full, 1.2f, 2.1f, 2.8f, 8, needles, tip, true);
    addCone(full, 2.6f, 1.7f, 2.5f, 8, needles * 1.05f, tip, true);
    addCone(full, 3.9f, 1.2f, 2.3f, 7, needles * 1.1f, tip, false);
    MeshData middle;
    append(middle, render::makeCylinder(4), place({0.0f, 0.9f, 0.0f}, {0.45f, 0.9f, 0.45f}), kBark);
    // One cone stands in for three and still ends at 1.2 + 5.0 = 6.2. The far cone does too, at
    // 0.6 + 5.6, so the tree keeps its height as the levels change. Alter one and the others have
    // to follow.
    addCone(middle, 1.2f, 2.1f, 5.0f, 6, needles, tip, true);
    MeshData far;
    // Three triangles in all. The cone starts lower than the others because this level has no
    // trunk.
    addCone(far, 0.6f, 2.0f, 5.6f, 3, needles, tip, false);
    return details(std::move(full), std::move(middle), 22.0f, std::move(far), 55.0f);
}

// `leaves` has no effect on a bare tree, whose parts all take the bark colour.
std::vector<PrimitiveDetail> broadleaf(const Rgb& leaves, bool bare) {
    const Rgb light = leaves * 1.35f;
    MeshData full;
    append(full, render::makeCylinder(6), place({0.0f, 1.4f, 0.0f}, {0.5f, 1.4f, 0.5f}), kBark);
    MeshData middle;
    append(middle, render::makeCylinder(4), place({0.0f, 1.4f, 0.0f}, {0.5f, 1.4f, 0.5f}), kBark);
    MeshData far;
    if (bare) {
        // Winter: the bare branches.
        const std::array<std::array<float, 3>, 5> branches{{{0.0f, 2.4f, 25.0f},
                                                            {120.0f, 2.0f, 32.0f},
                                                            {240.0f, 2.2f, 28.0f},
                                                            {60.0f, 3.0f, 20.0f},
                                                            {190.0f, 3.1f, 22.0f}}};
        for (const auto& [yaw, y, tilt] : branches) {
            append(full, render::makeCylinder(4),
                   place({0.0f, y, 0.0f}, {0.18f, 0.9f, 0.18f}, yaw, tilt), kBark * 1.1f);
        }
        append(full, render::makeCylinder(4), place({0.0f, 3.2f, 0.0f}, {0.3f, 0.8f, 0.3f}), kBark);
        // Far off, fewer and thicker branches: still a bare tree's outline, never a solid blob.
        for (std::size_t b = 0; b < 3; ++b) {
            const auto& [yaw, y, tilt] = branches[b];
            append(middle, render::makeCylinder(4),
                   place({0.0f, y, 0.0f}, {0.22f, 0.9f, 0.22f}, yaw, tilt), kBark * 1.1f);
        }
        addBox(far, {0.0f, 1.9f, 0.0f}, {0.35f, 3.8f, 0.35f}, kBark);
        addBox(far, {0.0f, 3.0f, 0.0f}, {2.0f, 0.2f, 0.2f}, kBark * 1.1f, 0.0f, 35.0f);
        return details(std::move(full), std::move(middle), 20.0f, std::move(far), 50.0f);
    }
    const MeshData ball = lump(8, 5, 7, 0.12f);
    // One ball serves three times, and the different sizes and yaws of 70 and 150 degrees keep the
    // repeat from showing.
    addLump(full, ball, {0.0f, 4.3f, 0.0f}, {4.2f, 3.6f, 4.2f}, leaves, light);
    addLump(full, ball, {1.1f, 3.4f, 0.6f}, {2.8f, 2.4f, 2.8f}, leaves * 0.9f, light, 70.0f);
    addLump(full, ball, {-1.0f, 3.6f, -0.7f}, {3.0f, 2.6f, 3.0f}, leaves * 0.95f, light, 150.0f);
    addLump(middle, lump(6, 4, 7, 0.1f), {0.0f, 4.0f, 0.0f}, {4.6f, 4.0f, 4.6f}, leaves, light);
    // Four segments with no roughness, and no trunk. Centred at 3.6 and 5.0 tall, it reaches 6.1,
    // level with the main ball of the full tree at 4.3 + 1.8.
    addLump(far, lump(4, 2, 7, 0.0f), {0.0f, 3.6f, 0.0f}, {4.4f, 5.0f, 4.4f}, leaves, light);
    return details(std::move(full), std::move(middle), 20.0f, std::move(far), 50.0f);
}

std::vector<PrimitiveDetail> bush(const Rgb& leaves, const Rgb& top) {
    MeshData full;
    const MeshData ball = lump(7, 4, 11, 0.15f);
    addLump(full, ball, {0.0f, 0.55f, 0.0f}, {1.8f, 1.2f, 1.6f}, leaves, top);
    addLump(full, ball, {0.7f, 0.4f, 0.3f}, {1.2f, 0.9f, 1.1f}, leaves * 0.9f, top, 60.0f);
    MeshData middle;
    // A single ball set between the two it replaces and wider than either, so the bush covers
    // about the same ground.
    addLump(middle, lump(5, 3, 11, 0.1f), {0.2f, 0.5f, 0.1f}, {2.2f, 1.2f, 1.8f}, leaves, top);
    return details(std::move(full), std::move(middle), 16.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> rock(float size, std::uint32_t salt, bool snowy) {
    const Rgb top = snowy ? kSnow : kStone * 1.15f;
    MeshData full;
    // The centre sits at 0.3 of the size and half the height is 0.55 of it, so about a quarter of
    // the size is below ground and the rock looks bedded in on uneven land. At size 1.6 it spans
    // roughly -0.4 to 1.36 before roughening.
    addLump(full, lump(7, 5, salt, 0.22f), {0.0f, size * 0.3f, 0.0f},
            {size * 1.6f, size * 1.1f, size * 1.3f}, kStone, top);
    MeshData middle;
    // The same salt as the full mesh, so both levels take their bumps from one pattern.
    addLump(middle, lump(4, 3, salt, 0.18f), {0.0f, size * 0.3f, 0.0f},
            {size * 1.6f, size * 1.1f, size * 1.3f}, kStone, top);
    return details(std::move(full), std::move(middle), 18.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> tent(const Rgb& canvas) {
    MeshData full;
    addPrism(full, {0.0f, 0.0f, 0.0f}, 3.2f, 2.2f, 4.4f, canvas, canvas * 0.7f);
    // Centred at 2.21, just beyond the end face at 4.4 / 2 = 2.2, because two surfaces in one
    // plane would flicker against each other.
    addBox(full, {0.0f, 0.9f, 2.21f}, {0.9f, 1.5f, 0.04f}, canvas * 0.35f); // the door flap
    addBox(full, {0.0f, 1.1f, -2.4f}, {0.08f, 2.2f, 0.08f}, kDarkWood);
    addBox(full, {0.0f, 1.1f, 2.4f}, {0.08f, 2.2f, 0.08f}, kDarkWood);
    MeshData middle;
    addPrism(middle, {0.0f, 0.0f, 0.0f}, 3.2f, 2.2f, 4.4f, canvas, canvas * 0.7f);
    return details(std::move(full), std::move(middle), 15.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> hut(bool snowy) {
    const Rgb roof = snowy ? kSnow * 0.95f : Rgb(0.28f, 0.3f, 0.22f);
    MeshData full;
    addBox(full, {0.0f, 1.3f, 0.0f}, {4.2f, 2.6f, 5.0f}, kWood);
    addBox(full, {0.0f, 0.1f, 0.0f}, {4.4f, 0.2f, 5.2f}, kDarkWood);
    // The roof starts at the wall top, 2.6, and overhangs by 0.4 all round: 5.0 over walls 4.2
    // wide, and 5.8 over 5.0 long.
    addPrism(full, {0.0f, 2.6f, 0.0f}, 5.0f, 1.5f, 5.8f, roof, kWood * 0.85f);
    // The door and windows are centred 1 cm outside the walls, at 2.51 against 2.5 and 2.11
    // against 2.1, so they don't share the wall's plane.
    addBox(full, {0.0f, 1.0f, 2.51f}, {1.0f, 2.0f, 0.05f}, kDarkWood * 0.7f); // the door
    addBox(full, {1.4f, 1.6f, 2.51f}, {0.8f, 0.7f, 0.05f}, Rgb(0.2f, 0.26f, 0.3f));
    addBox(full, {2.11f, 1.6f, 0.0f}, {0.05f, 0.7f, 1.2f}, Rgb(0.2f, 0.26f, 0.3f));
    addBox(full, {-2.11f, 1.6f, 0.0f}, {0.05f, 0.7f, 1.2f}, Rgb(0.2f, 0.26f, 0.3f));
    MeshData middle;
    addBox(middle, {0.0f, 1.3f, 0.0f}, {4.2f, 2.6f, 5.0f}, kWood);
    addPrism(middle, {0.0f, 2.6f, 0.0f}, 5.0f, 1.5f, 5.8f, roof, kWood * 0.85f);
    return details(std::move(full), std::move(middle), 15.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> sandbags() {
    MeshData full;
    // Three courses of bags, each course offset by half a bag.
    for (int course = 0; course < 3; ++course) {
        const float y = 0.17f + 0.3f * static_cast<float>(course);
        const float shift = course % 2 == 0 ? 0.0f : 0.3f;
        for (int i = 0; i < 5; ++i) {
            const float x = -1.2f + 0.6f * static_cast<float>(i) + shift;
            // Only a shifted course gets this far: its fifth bag would sit at -1.2 + 2.4 + 0.3 =
            // 1.5 and stick out past the end. The courses therefore hold 5, 4 and 5 bags.
            if (x > 1.3f) {
                continue;
            }
            // Cycles through 0.9, 0.96 and 1.02. Adding the course shifts the cycle from row to
            // row, so neighbours in a row always differ.
            const float shade = 0.9f + 0.06f * static_cast<float>((i + course) % 3);
            addBox(full, {x, y, 0.0f}, {0.58f, 0.3f, 0.7f - 0.08f * static_cast<float>(course)},
                   kSand * shade);
        }
    }
    MeshData middle;
    addBox(middle, {0.15f, 0.46f, 0.0f}, {3.0f, 0.9f, 0.62f}, kSand * 0.95f);
    return details(std::move(full), std::move(middle), 14.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> crates() {
    MeshData full;
    addBox(full, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, Rgb(0.44f, 0.42f, 0.24f));
    addBox(full, {1.05f, 0.4f, 0.1f}, {0.8f, 0.8f, 0.8f}, Rgb(0.4f, 0.38f, 0.22f), 12.0f);
    // Rests on the large crate: 1.35 less half of 0.7 is 1.0, that crate's top. The middle level
    // leaves this one out and merges the lower two.
    addBox(full, {0.3f, 1.35f, 0.05f}, {0.7f, 0.7f, 0.7f}, Rgb(0.48f, 0.45f, 0.26f), -9.0f);
    MeshData middle;
    addBox(middle, {0.45f, 0.5f, 0.0f}, {1.8f, 1.0f, 1.0f}, Rgb(0.44f, 0.42f, 0.24f));
    return details(std::move(full), std::move(middle), 14.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> flagPole() {
    MeshData full;
    append(full, render::makeCylinder(6), place({0.0f, 3.5f, 0.0f}, {0.12f, 3.5f, 0.12f}),
           Rgb(0.7f, 0.7f, 0.68f));
    addBox(full, {0.75f, 6.3f, 0.0f}, {1.4f, 0.9f, 0.04f}, Rgb(0.78f, 0.12f, 0.1f));
    // Slightly thicker than the flag, 0.05 against 0.04, so it stands out on both faces instead of
    // being buried in the cloth.
    addBox(full, {0.75f, 6.3f, 0.0f}, {0.5f, 0.3f, 0.05f}, Rgb(0.95f, 0.8f, 0.15f));
    MeshData middle;
    addBox(middle, {0.0f, 3.5f, 0.0f}, {0.12f, 7.0f, 0.12f}, Rgb(0.7f, 0.7f, 0.68f));
    addBox(middle, {0.75f, 6.3f, 0.0f}, {1.4f, 0.9f, 0.04f}, Rgb(0.78f, 0.12f, 0.1f));
    return details(std::move(full), std::move(middle), 25.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> signpost() {
    MeshData full;
    addBox(full, {0.0f, 1.2f, 0.0f}, {0.14f, 2.4f, 0.14f}, kDarkWood);
    // Two arrow boards, one pointing on, one back the way the road came.
    addBox(full, {0.45f, 2.05f, 0.0f}, {1.1f, 0.28f, 0.05f}, Rgb(0.85f, 0.82f, 0.7f), 90.0f);
    addBox(full, {0.0f, 2.05f, 0.75f}, {0.05f, 0.28f, 0.12f}, Rgb(0.85f, 0.82f, 0.7f));
    addBox(full, {-0.35f, 1.7f, 0.0f}, {0.9f, 0.24f, 0.05f}, Rgb(0.75f, 0.25f, 0.15f), 70.0f);
    MeshData middle;
    addBox(middle, {0.0f, 1.2f, 0.0f}, {0.14f, 2.4f, 0.14f}, kDarkWood);
    addBox(middle, {0.0f, 2.05f, 0.4f}, {0.05f, 0.28f, 1.1f}, Rgb(0.85f, 0.82f, 0.7f));
    return details(std::move(full), std::move(middle), 14.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> fence() {
    MeshData full;
    for (const float x : {-2.0f, 0.0f, 2.0f}) {
        addBox(full, {x, 0.6f, 0.0f}, {0.12f, 1.2f, 0.12f}, kDarkWood);
    }
    addBox(full, {0.0f, 0.95f, 0.0f}, {4.1f, 0.12f, 0.05f}, kWood);
    addBox(full, {0.0f, 0.5f, 0.0f}, {4.1f, 0.12f, 0.05f}, kWood * 0.92f);
    MeshData middle;
    // One panel in place of both rails, from about 0.46 to 1.0 where the rails span 0.44 to 1.01.
    // The posts are dropped.
    addBox(middle, {0.0f, 0.73f, 0.0f}, {4.1f, 0.55f, 0.05f}, kWood * 0.8f);
    return details(std::move(full), std::move(middle), 14.0f, MeshData{}, 0.0f);
}

std::vector<PrimitiveDetail> plank(float shade) {
    MeshData full;
    addBox(full, {0.0f, 0.04f, 0.0f}, {6.0f, 0.08f, 0.42f}, kWood * shade);
    return {{std::move(full), 0.0f}};
}

std::vector<PrimitiveDetail> fordPost(bool striped) {
    MeshData full;
    addBox(full, {0.0f, 0.7f, 0.0f}, {0.14f, 1.4f, 0.14f}, Rgb(0.85f, 0.85f, 0.8f));
    // A centimetre wider than the post, so the band covers it on all four sides.
    addBox(full, {0.0f, 1.25f, 0.0f}, {0.15f, 0.25f, 0.15f},
           striped ? Rgb(0.8f, 0.15f, 0.1f) : Rgb(0.9f, 0.9f, 0.85f));
    return {{std::move(full), 0.0f}};
}

// `look` has to be zero or more, since a negative remainder would index outside the colour tables.
// The divisors here match what lookCount returns, so each registered look is distinct.
std::vector<PrimitiveDetail> lookMesh(PropKind kind, Season season, int look) {
    const bool winter = season == Season::Winter;
    switch (kind) {
    case PropKind::Conifer:
        return conifer(winter);
    case PropKind::Broadleaf: {
        if (winter) {
            return broadleaf(kBark, true);
        }
        if (season == Season::Autumn) {
            constexpr std::array<std::array<float, 3>, 3> kAutumn{
                {{0.72f, 0.38f, 0.1f}, {0.78f, 0.6f, 0.14f}, {0.6f, 0.2f, 0.09f}}};
            const auto& c = kAutumn[static_cast<std::size_t>(look % 3)];
            return broadleaf(Rgb(c[0], c[1], c[2]), false);
        }
        constexpr std::array<std::array<float, 3>, 2> kSummer{
            {{0.22f, 0.4f, 0.14f}, {0.3f, 0.45f, 0.16f}}};
        const auto& c = kSummer[static_cast<std::size_t>(look % 2)];
        return broadleaf(Rgb(c[0], c[1], c[2]), false);
    }
    case PropKind::Bush:
        if (winter) {
            return bush(Rgb(0.3f, 0.36f, 0.26f), kSnow);
        }
        if (season == Season::Autumn) {
            return look % 2 == 0 ? bush(Rgb(0.55f, 0.3f, 0.12f), Rgb(0.7f, 0.45f, 0.15f))
                                 : bush(Rgb(0.36f, 0.38f, 0.16f), Rgb(0.55f, 0.5f, 0.2f));
        }
        return bush(Rgb(0.2f, 0.36f, 0.13f), Rgb(0.32f, 0.5f, 0.2f));
    case PropKind::Rock:
        // The look goes into the salt, so it changes the shape and not the colour. Rocks use 3 to
        // 5 and boulders 13 to 15, and no two share a pattern.
        return rock(0.7f, 3u + static_cast<std::uint32_t>(look), winter);
    case PropKind::Boulder:
        return rock(1.6f, 13u + static_cast<std::uint32_t>(look), winter);
    case PropKind::Tent:
        return tent(look % 2 == 0 ? kOlive : Rgb(0.46f, 0.43f, 0.3f));
    case PropKind::Hut:
        return hut(winter);
    case PropKind::Sandbags:
        return sandbags();
    case PropKind::Crates:
        return crates();
    case PropKind::FlagPole:
        return flagPole();
    case PropKind::Signpost:
        return signpost();
    case PropKind::Fence:
        return fence();
    case PropKind::Plank:
        return plank(0.85f + 0.1f * static_cast<float>(look % 3));
    case PropKind::FordPost:
        return fordPost(look % 2 == 1);
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new kind is left out of the switch.
    return {};
}

constexpr std::array<Season, 3> kSeasons{Season::Summer, Season::Autumn, Season::Winter};

} // namespace

// A look at or past this count is never registered, so a look added to lookMesh has to be counted
// here as well. Kinds that fall to the default have a single look in each season.
int lookCount(PropKind kind, Season season) {
    switch (kind) {
    case PropKind::Broadleaf:
        return season == Season::Winter ? 1 : season == Season::Autumn ? 3 : 2;
    case PropKind::Bush:
        return season == Season::Autumn ? 2 : 1;
    case PropKind::Rock:
    case PropKind::Boulder:
    case PropKind::Plank:
        return 3;
    case PropKind::Tent:
    case PropKind::FordPost:
        return 2;
    default:
        return 1;
    }
}

// Both tables are indexed by the enum's value, so their order has to follow PropKind and Season. A
// tent in autumn with look 1 becomes "scenery/tent/autumn/1". A kind counted in kPropKinds but not
// named here would leave a null pointer in the string.
std::string meshName(PropKind kind, Season season, int look) {
    static constexpr std::array<const char*, kPropKinds> kNames{
        "broadleaf", "conifer", "bush",     "rock",     "boulder", "tent",  "hut",
        "sandbags",  "crates",  "flagpole", "signpost", "fence",   "plank", "fordpost"};
    static constexpr std::array<const char*, 3> kSeasonNames{"summer", "autumn", "winter"};
    return std::string("scenery/") + kNames[static_cast<std::size_t>(kind)] + "/" +
           kSeasonNames[static_cast<std::size_t>(season)] + "/" + std::to_string(look);
}

// Set by hand, not measured from the meshes, so a builder that grows needs its number checked. For
// the hut, half extents of 2.5, 2.05 and 2.9 give a diagonal of about 4.34, within 4.5.
float meshRadius(PropKind kind) {
    switch (kind) {
    case PropKind::Broadleaf:
    case PropKind::Conifer:
        return 4.0f;
    case PropKind::Hut:
        return 4.5f;
    case PropKind::Tent:
        return 3.0f;
    case PropKind::FlagPole:
        return 3.8f;
    case PropKind::Boulder:
        return 2.6f;
    case PropKind::Sandbags:
    case PropKind::Fence:
    case PropKind::Plank:
        return 3.1f;
    default:
        return 1.6f;
    }
}

// Kinds whose look ignores the season are still registered under all three, so a name can be
// formed without knowing which kinds vary. That makes 70 meshes in all.
void registerSceneryMeshes() {
    for (int k = 0; k < kPropKinds; ++k) {
        const auto kind = static_cast<PropKind>(k);
        for (const Season season : kSeasons) {
            for (int look = 0; look < lookCount(kind, season); ++look) {
                const std::string name = meshName(kind, season, look);
                // Asked before lookMesh runs, so a repeated call builds nothing again.
                if (!render::hasMadeMesh(name)) {
                    render::registerMadeMesh(name, lookMesh(kind, season, look));
                }
            }
        }
    }
}

} // namespace tw::scenery
