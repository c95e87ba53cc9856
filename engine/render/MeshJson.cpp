/*
 * Builds one MeshData from a JSON description, checking the fields it uses along the way.
 * meshFromJson empties the output, lets addPart bake each entry of "parts" into it, then lets
 * addTriangles append the hand-written triangles. Both append to the same mesh and shift their
 * indices by the vertex count they found, so geometry added earlier stays valid. A failing step
 * sets the error and returns false, which stops the build at once; parts added before it remain in
 * the mesh, so callers should use the mesh only after true.
 */
#include "engine/render/MeshJson.h"

#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <nlohmann/json.hpp>

namespace tw::render {

namespace {

// Scene files are small; anything larger is corrupt and would only waste memory.
constexpr std::size_t kMaxVertices = 1u << 20;
constexpr std::size_t kMaxParts = 4096;

// Writes only as many floats as the array holds, so later entries of out keep the caller's
// defaults: a colour of three numbers leaves alpha at 1. out needs room for maxCount floats, and a
// failure partway leaves the earlier ones written.
bool readFloats(const nlohmann::json& value, std::size_t minCount, std::size_t maxCount, float* out,
                const std::string& what, std::string& error) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        error = what + " must be an array of " + std::to_string(minCount) +
                (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
            error = what + " must hold finite numbers";
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

// Clamping comes first because a value outside 0 to 1 would not fit in a byte. Rounding then takes
// 0.5 to 127.5 and on to 128.
std::array<std::uint8_t, 4> toBytes(const float* rgba) {
    std::array<std::uint8_t, 4> c{};
    for (std::size_t i = 0; i < 4; ++i) {
        c[i] = static_cast<std::uint8_t>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
    }
    return c;
}

// Rotation from Euler degrees, applied about Z first, then X, then Y.
glm::mat4 eulerRotation(const float* degrees) {
    // Each rotate multiplies on the right, so the last call is the first to act on a vertex. That
    // is why the calls run Y, X, Z.
    glm::mat4 m(1.0f);
    m = glm::rotate(m, glm::radians(degrees[1]), {0, 1, 0});
    m = glm::rotate(m, glm::radians(degrees[0]), {1, 0, 0});
    m = glm::rotate(m, glm::radians(degrees[2]), {0, 0, 1});
    return m;
}

// All checks, the vertex limit included, come before the first push_back, so a rejected part adds
// nothing to the mesh. index serves only to name the part in errors.
bool addPart(const nlohmann::json& part, std::size_t index, MeshData& mesh, std::string& error) {
    const std::string where = "parts[" + std::to_string(index) + "]";
    if (!part.is_object()) {
        error = where + " must be an object";
        return false;
    }
    const auto shapeName = part.find("shape");
    if (shapeName == part.end() || !shapeName->is_string()) {
        error = where + ".shape must name a shape";
        return false;
    }
    const auto shape = primitiveShapeFromName(shapeName->get<std::string>());
    if (!shape) {
        error = where + ".shape \"" + shapeName->get<std::string>() + "\" is not a known shape";
        return false;
    }
    // A part that names only its shape is white, unrotated, at its built-in size and centred on
    // the origin.
    float position[3] = {0, 0, 0};
    float rotation[3] = {0, 0, 0};
    float scale[3] = {1, 1, 1};
    float colour[4] = {1, 1, 1, 1};
    if (part.contains("position") &&
        !readFloats(part["position"], 3, 3, position, where + ".position", error)) {
        return false;
    }
    if (part.contains("rotation") &&
        !readFloats(part["rotation"], 3, 3, rotation, where + ".rotation", error)) {
        return false;
    }
    if (part.contains("scale") &&
        !readFloats(part["scale"], 3, 3, scale, where + ".scale", error)) {
        return false;
    }
    if (part.contains("colour") &&
        !readFloats(part["colour"], 3, 4, colour, where + ".colour", error)) {
        return false;
    }
    MeshData piece = makePrimitive(*shape);
    // The shape has to be built before this check, since its vertex count is known only then.
    if (mesh.vertices.size() + piece.vertices.size() > kMaxVertices) {
        error = "mesh has more than " + std::to_string(kMaxVertices) + " vertices";
        return false;
    }
    // Scale acts first, then rotation, then translation, so scaling follows the shape's own axes.
    // With scale 2 and position 5 along x and no rotation, a corner at x = 0.5 lands at 6.
    const glm::mat4 placement =
        glm::scale(glm::translate(glm::mat4(1.0f), {position[0], position[1], position[2]}) *
                       eulerRotation(rotation),
                   {scale[0], scale[1], scale[2]});
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale. Scaling
    // x by 2 turns a normal along (1, 1, 0) into (0.5, 1, 0), which is why it is normalised again
    // below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // Must be read before the loop below grows the mesh. If 24 vertices are already there, the
    // piece's index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const auto bytes = toBytes(colour);
    for (Vertex v : piece.vertices) {
        v.position = glm::vec3(placement * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalMatrix * v.normal);
        v.colour = bytes;
        mesh.vertices.push_back(v);
    }
    for (std::uint32_t i : piece.indices) {
        mesh.indices.push_back(base + i);
    }
    return true;
}

// Collects everything in a separate MeshData and appends it only after the last check, so a
// failure leaves the mesh as the parts made it. The caller must have checked that "vertices"
// exists, because indexing a const JSON object with an absent key is not allowed.
bool addTriangles(const nlohmann::json& data, MeshData& mesh, std::string& error) {
    const nlohmann::json& vertices = data["vertices"];
    if (!vertices.is_array() || mesh.vertices.size() + vertices.size() > kMaxVertices) {
        error = "vertices must be an array of at most " + std::to_string(kMaxVertices) + " points";
        return false;
    }
    const auto triangles = data.find("triangles");
    // An empty list passes here; meshFromJson then rejects the mesh if the parts gave no indices
    // either.
    if (triangles == data.end() || !triangles->is_array() || triangles->size() % 3 != 0) {
        error = "triangles must be an array of vertex indices, three per triangle";
        return false;
    }
    MeshData own;
    own.vertices.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Fills x, y and z in one go through the address of x, relying on the three floats lying
        // next to each other.
        if (!readFloats(vertices[i], 3, 3, &own.vertices[i].position.x,
                        "vertices[" + std::to_string(i) + "]", error)) {
            return false;
        }
    }
    if (const auto colours = data.find("colours"); colours != data.end()) {
        if (!colours->is_array() || colours->size() != own.vertices.size()) {
            error = "colours must have one entry per vertex";
            return false;
        }
        for (std::size_t i = 0; i < colours->size(); ++i) {
            // Declared inside the loop so that alpha starts at 1 again for each entry.
            float rgba[4] = {1, 1, 1, 1};
            if (!readFloats((*colours)[i], 3, 4, rgba, "colours[" + std::to_string(i) + "]",
                            error)) {
                return false;
            }
            own.vertices[i].colour = toBytes(rgba);
        }
    }
    if (const auto uvs = data.find("uvs"); uvs != data.end()) {
        if (!uvs->is_array() || uvs->size() != own.vertices.size()) {
            error = "uvs must have one entry per vertex";
            return false;
        }
        for (std::size_t i = 0; i < uvs->size(); ++i) {
            if (!readFloats((*uvs)[i], 2, 2, &own.vertices[i].uv.x,
                            "uvs[" + std::to_string(i) + "]", error)) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < triangles->size(); ++i) {
        const nlohmann::json& index = (*triangles)[i];
        // Negative and fractional numbers fail the type test. Comparing in 64 bits before
        // narrowing keeps 4294967296 from wrapping to a valid 0. Indices count within this vertex
        // list, not from the start of the combined mesh.
        if (!index.is_number_unsigned() || index.get<std::uint64_t>() >= own.vertices.size()) {
            error = "triangles[" + std::to_string(i) + "] is not an index below " +
                    std::to_string(own.vertices.size());
            return false;
        }
        own.indices.push_back(index.get<std::uint32_t>());
    }
    // Runs before the merge, so the normals of the parts stay untouched.
    own.computeNormals();
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), own.vertices.begin(), own.vertices.end());
    for (std::uint32_t i : own.indices) {
        mesh.indices.push_back(base + i);
    }
    return true;
}

} // namespace

bool meshFromJson(const nlohmann::json& data, MeshData& mesh, std::string& error) {
    mesh = {};
    if (!data.is_object()) {
        error = "a mesh must be an object";
        return false;
    }
    const auto parts = data.find("parts");
    if (parts != data.end()) {
        if (!parts->is_array() || parts->size() > kMaxParts) {
            error = "parts must be an array of at most " + std::to_string(kMaxParts) + " shapes";
            return false;
        }
        for (std::size_t i = 0; i < parts->size(); ++i) {
            if (!addPart((*parts)[i], i, mesh, error)) {
                return false;
            }
        }
    }
    // Triangles are looked at only when "vertices" is present; without it they are ignored.
    if (data.contains("vertices") && !addTriangles(data, mesh, error)) {
        return false;
    }
    // Catches an object with neither form, an empty parts list and vertices with no triangles.
    if (mesh.indices.empty()) {
        error = "a mesh needs parts or triangles";
        return false;
    }
    return true;
}

} // namespace tw::render
