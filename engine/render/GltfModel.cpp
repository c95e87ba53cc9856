/*
 * Turns a binary glTF file into a Model, or into an error message with the model left empty.
 * tinygltf parses the bytes; convert then walks the node tree from its roots, building each node's
 * placement and mesh, and copies the images. Bad data throws a Failure where it is found and
 * loadModel catches it, so the helpers in between need no error returns. Positions, normals,
 * placements and triangle order are mirrored together on the way in, and changing one alone would
 * break the others. Model's own methods work on the finished node list; baked flattens it into one
 * mesh.
 */
#include "engine/render/GltfModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tiny_gltf.h>

namespace tw::render {

namespace {

// Far more than any model of the game has; a count above it is a broken or hostile file.
constexpr std::size_t kMaxElements = std::size_t{1} << 22;
// The share of the screen's height an object of radius r covers at distance d is about
// r / (d tan 30°) with a 60° field of view.
constexpr float kCoverageToRadii = 1.7320508f;

// Carries a message from a helper up to loadModel. It does not derive from std::exception, so a
// handler for that type would not catch it; code that calls these helpers from elsewhere needs its
// own catch.
struct Failure {
    std::string what;
};

// Marked noreturn because callers go straight on to use the value they have just checked, with no
// return after the call.
[[noreturn]] void fail(std::string what) {
    throw Failure{std::move(what)};
}

// Bytes in one component. Signed integers and other types fall to 0, which ElementReader reports
// as an unknown element type, so a type added here must also be handled in value and index.
std::size_t componentSize(int type) {
    switch (type) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// Numbers in one element. Matrix accessors give 0 and are refused in the same way as unknown
// component sizes.
std::size_t componentsOf(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
        return 4;
    default:
        return 0;
    }
}

// The bytes of each element of an accessor, checked to lie inside its buffer.
class ElementReader {
public:
    // Does the range checking once, so that value and index can read without any. The order
    // matters: each index is checked before it is used to look up the accessor, then its view,
    // then the buffer.
    ElementReader(const tinygltf::Model& gltf, int index, const std::string& what) {
        if (index < 0 || static_cast<std::size_t>(index) >= gltf.accessors.size()) {
            fail(what + " names accessor " + std::to_string(index) + ", which does not exist");
        }
        const tinygltf::Accessor& a = gltf.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) {
            fail(what + ": sparse accessors are not read");
        }
        components_ = componentsOf(a.type);
        size_ = componentSize(a.componentType);
        if (components_ == 0 || size_ == 0) {
            fail(what + ": accessor " + std::to_string(index) + " has an unknown element type");
        }
        type_ = a.componentType;
        normalized_ = a.normalized;
        count_ = a.count;
        // This limit comes before the size arithmetic below: with at most 4194304 elements and a
        // stride of at most 252, the product stays near 1.06 billion and fits even a 32-bit
        // size_t.
        if (count_ > kMaxElements) {
            fail(what + ": accessor " + std::to_string(index) + " is too large");
        }
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= gltf.bufferViews.size()) {
            fail(what + ": accessor " + std::to_string(index) + " has no buffer view");
        }
        const tinygltf::BufferView& view = gltf.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= gltf.buffers.size()) {
            fail(what + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
        }
        const std::vector<unsigned char>& data =
            gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
        const std::size_t element = components_ * size_;
        // A stride of 0 means tightly packed. Three floats then step by 12 bytes, while
        // interleaved data may give, say, 32. A stride below the element size would make elements
        // overlap, and 252 is the largest that glTF allows.
        stride_ = view.byteStride == 0 ? element : view.byteStride;
        if (stride_ < element || stride_ > 252) {
            fail(what + ": buffer view " + std::to_string(a.bufferView) + " has a bad stride");
        }
        // Each term is checked against the buffer's size before it is added, so no sum overflows.
        if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset ||
            a.byteOffset > view.byteLength) {
            fail(what + ": buffer view " + std::to_string(a.bufferView) +
                 " reaches past the end of its buffer");
        }
        // The last element needs only its own bytes, not a full stride. Three elements of 12 bytes
        // at stride 16 need 2 * 16 + 12 = 44 bytes, not 48. An empty accessor skips the test,
        // since count_ - 1 would wrap around.
        if (count_ > 0 && (count_ - 1) * stride_ + element > view.byteLength - a.byteOffset) {
            fail(what + ": accessor " + std::to_string(index) +
                 " reaches past the end of its buffer view");
        }
        // Points into the glTF model's buffer without copying, so the reader must not outlive that
        // model or be used after the buffer changes.
        first_ = data.data() + view.byteOffset + a.byteOffset;
    }

    std::size_t count() const { return count_; }
    std::size_t components() const { return components_; }
    int componentType() const { return type_; }
    bool normalized() const { return normalized_; }

    // Component c of element i, as a float (normalised integers scaled to 0..1).
    float value(std::size_t i, std::size_t c) const {
        // Component 1 of element 2, with floats at stride 16, lies at 2 * 16 + 1 * 4 = 36 bytes.
        // Neither argument is checked; callers stay below count() and components().
        const unsigned char* p = first_ + i * stride_ + c * size_;
        switch (type_) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
            float f = 0.0f;
            // Copied rather than read through a float pointer, because the offsets in a file need
            // not be aligned for the type.
            std::memcpy(&f, p, sizeof f);
            return f;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return normalized_ ? static_cast<float>(*p) / 255.0f : static_cast<float>(*p);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v = 0;
            std::memcpy(&v, p, sizeof v);
            return normalized_ ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
        }
        default:
            return static_cast<float>(index(i));
        }
    }
    // Reads the first component as a whole number, without the normalised scaling and without
    // passing through float, which cannot hold every 32-bit integer exactly. The default branch is
    // meant for unsigned ints; appendPrimitive refuses float index lists before calling this.
    std::uint32_t index(std::size_t i) const {
        const unsigned char* p = first_ + i * stride_;
        switch (type_) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            std::uint16_t v = 0;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default: {
            std::uint32_t v = 0;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        }
    }

private:
    const unsigned char* first_ = nullptr;
    std::size_t count_ = 0;
    std::size_t components_ = 0;
    std::size_t size_ = 0;
    std::size_t stride_ = 0;
    int type_ = 0;
    bool normalized_ = false;
};

// A reader for attributes that must be plain floats. Passing 0 for the count accepts any number of
// elements: POSITION is read that way because it sets the corner count the other attributes are
// then held to.
ElementReader floats(const tinygltf::Model& gltf, int index, std::size_t components,
                     std::size_t count, const std::string& what) {
    ElementReader r(gltf, index, what);
    if (r.components() != components || r.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        fail(what + " must be " + std::to_string(components) + " floats");
    }
    if (count != 0 && r.count() != count) {
        fail(what + " has " + std::to_string(r.count()) + " elements for " + std::to_string(count) +
             " corners");
    }
    return r;
}

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The base colour and its texture's image index (-1 for none) of a primitive's material.
std::pair<glm::vec4, int> baseColour(const tinygltf::Model& gltf, int material,
                                     const std::string& what) {
    // A primitive without a material is plain white with no texture, so its corner colours come
    // through unchanged.
    if (material < 0) {
        return {glm::vec4(1.0f), -1};
    }
    if (static_cast<std::size_t>(material) >= gltf.materials.size()) {
        fail(what + " names material " + std::to_string(material) + ", which does not exist");
    }
    const tinygltf::PbrMetallicRoughness& pbr =
        gltf.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness;
    glm::vec4 factor(1.0f);
    if (pbr.baseColorFactor.size() == 4) {
        factor = {pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                  pbr.baseColorFactor[3]};
    }
    const int texture = pbr.baseColorTexture.index;
    if (texture < 0) {
        return {factor, -1};
    }
    // Only the first set of texture coordinates is loaded by appendPrimitive, so a texture that
    // asks for another set is refused instead of being drawn with the wrong coordinates.
    if (static_cast<std::size_t>(texture) >= gltf.textures.size() ||
        pbr.baseColorTexture.texCoord != 0) {
        fail(what + ": material " + std::to_string(material) + " has a bad base colour texture");
    }
    const int source = gltf.textures[static_cast<std::size_t>(texture)].source;
    if (source < 0 || static_cast<std::size_t>(source) >= gltf.images.size()) {
        fail(what + ": texture " + std::to_string(texture) + " has no image");
    }
    // A texture is followed to its image here, and that image index stays valid in the finished
    // model because convert adds one image per glTF image in the same order.
    return {factor, source};
}

// Adds one primitive to the end of the mesh. The image is both input and output: the first
// primitive sets it and later ones must agree with it. The normals flag is only ever raised here,
// so one primitive without normals is enough for meshOf to compute them.
void appendPrimitive(const tinygltf::Model& gltf, const tinygltf::Primitive& p,
                     const std::string& what, MeshData& mesh, int& image, bool& needsNormals) {
    // tinygltf leaves the mode at -1 when the file gives none, and glTF's default is triangles.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
        fail(what + ": only triangle lists are drawn");
    }
    const auto attribute = [&p](const char* name) {
        const auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -1 : it->second;
    };
    if (attribute("POSITION") < 0) {
        fail(what + " has no POSITION");
    }
    const ElementReader positions = floats(gltf, attribute("POSITION"), 3, 0, what + " POSITION");
    const std::size_t count = positions.count();
    const auto [factor, primitiveImage] = baseColour(gltf, p.material, what);
    // A ModelMesh holds a single image index, so all its primitives have to share one. While the
    // mesh is still empty there is nothing to compare with.
    if (!mesh.vertices.empty() && primitiveImage != image) {
        fail(what + " mixes materials with different base colour textures");
    }
    image = primitiveImage;
    // Taken before the vertices grow: it is the position of this primitive's first corner, and is
    // added to its indices, which count from 0 within the primitive.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    if (mesh.vertices.size() + count > kMaxElements) {
        fail(what + " has too many corners");
    }
    mesh.vertices.resize(mesh.vertices.size() + count);
    // Must come after the resize, which may move the vertices. The pointer stays good because
    // nothing below adds more.
    Vertex* out = mesh.vertices.data() + base;
    for (std::size_t i = 0; i < count; ++i) {
        // Mirrored: glTF's +X is the model's left, the game's is its right.
        out[i].position = {-positions.value(i, 0), positions.value(i, 1), positions.value(i, 2)};
        if (!std::isfinite(out[i].position.x) || !std::isfinite(out[i].position.y) ||
            !std::isfinite(out[i].position.z)) {
            fail(what + " has a corner that is not a finite point");
        }
    }
    if (attribute("NORMAL") >= 0) {
        const ElementReader normals = floats(gltf, attribute("NORMAL"), 3, count, what + " NORMAL");
        for (std::size_t i = 0; i < count; ++i) {
            // The normal's x is negated along with the position's; otherwise the surface would be
            // lit as if it faced the other way across.
            out[i].normal = {-normals.value(i, 0), normals.value(i, 1), normals.value(i, 2)};
        }
    } else {
        needsNormals = true;
    }
    if (attribute("TEXCOORD_0") >= 0) {
        const ElementReader uvs(gltf, attribute("TEXCOORD_0"), what + " TEXCOORD_0");
        // Whole numbers are accepted only if marked as normalised, since a raw value such as 200
        // would be taken as 200 repeats of the texture.
        if (uvs.components() != 2 || uvs.count() != count ||
            (uvs.componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT && !uvs.normalized())) {
            fail(what + " TEXCOORD_0 must be two floats or normalised integers per corner");
        }
        for (std::size_t i = 0; i < count; ++i) {
            out[i].uv = {uvs.value(i, 0), uvs.value(i, 1)};
        }
    }
    glm::vec4 colour = factor;
    const int colours = attribute("COLOR_0");
    std::optional<ElementReader> perCorner;
    if (colours >= 0) {
        perCorner.emplace(gltf, colours, what + " COLOR_0");
        if ((perCorner->components() != 3 && perCorner->components() != 4) ||
            perCorner->count() != count ||
            (perCorner->componentType() != TINYGLTF_COMPONENT_TYPE_FLOAT &&
             !perCorner->normalized())) {
            fail(what + " COLOR_0 must be three or four floats or normalised integers per corner");
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (perCorner.has_value()) {
            // Material and corner colours multiply: a factor of 0.5 with a corner red of 0.8 gives
            // 0.4, stored as 102. A three-component colour counts as opaque, so its alpha comes
            // from the factor alone.
            colour =
                factor * glm::vec4(perCorner->value(i, 0), perCorner->value(i, 1),
                                   perCorner->value(i, 2),
                                   perCorner->components() == 4 ? perCorner->value(i, 3) : 1.0f);
        }
        out[i].colour = {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)};
    }
    std::vector<std::uint32_t> indices;
    if (p.indices >= 0) {
        const ElementReader list(gltf, p.indices, what + " indices");
        if (list.components() != 1 || list.componentType() == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            fail(what + " indices must be unsigned integers");
        }
        indices.resize(list.count());
        for (std::size_t i = 0; i < list.count(); ++i) {
            indices[i] = list.index(i);
            // Compared with this primitive's own corner count, before base is added. Afterwards a
            // bad index could point at a corner of another primitive or past the end of the
            // vertices.
            if (indices[i] >= count) {
                fail(what + " has an index past its corners");
            }
        }
    } else {
        // Without an index list the corners are used in order, three to a triangle, so both kinds
        // of primitive go through the same code below.
        indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            indices[i] = static_cast<std::uint32_t>(i);
        }
    }
    // The loop below reads three indices at a time, and baked relies on the same whole triples
    // later.
    if (indices.size() % 3 != 0) {
        fail(what + " has a triangle list that is not a whole number of triangles");
    }
    // Mirroring turned the triangles inside out; swapping two corners turns them back.
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        // With base 10, the triangle 0, 1, 2 is stored as 10, 12, 11.
        mesh.indices.insert(mesh.indices.end(),
                            {base + indices[t], base + indices[t + 2], base + indices[t + 1]});
    }
}

// Joins the primitives of one glTF mesh into a single vertex and index list. Normals are computed
// after the last primitive has been added, when all the triangles are there, and a mesh that ends
// up with none is an error.
MeshData meshOf(const tinygltf::Model& gltf, int index, const std::string& what, int& image) {
    if (index < 0 || static_cast<std::size_t>(index) >= gltf.meshes.size()) {
        fail(what + " names mesh " + std::to_string(index) + ", which does not exist");
    }
    const tinygltf::Mesh& m = gltf.meshes[static_cast<std::size_t>(index)];
    MeshData mesh;
    bool needsNormals = false;
    image = -1;
    for (std::size_t k = 0; k < m.primitives.size(); ++k) {
        appendPrimitive(gltf, m.primitives[k], what + " primitive " + std::to_string(k), mesh,
                        image, needsNormals);
    }
    if (mesh.indices.empty()) {
        fail(what + " has no triangles");
    }
    if (needsNormals) {
        mesh.computeNormals();
    }
    return mesh;
}

glm::mat4 localOf(const tinygltf::Node& n, const std::string& what) {
    glm::mat4 m(1.0f);
    // A matrix, when given, is used alone; translation, rotation and scale are then not looked at.
    if (!n.matrix.empty()) {
        if (n.matrix.size() != 16) {
            fail(what + " has a matrix that is not 16 numbers");
        }
        // glTF and glm both store matrices column by column, so the numbers can be copied in
        // order.
        for (int i = 0; i < 16; ++i) {
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
        }
    } else {
        if ((!n.translation.empty() && n.translation.size() != 3) ||
            (!n.rotation.empty() && n.rotation.size() != 4) ||
            (!n.scale.empty() && n.scale.size() != 3)) {
            fail(what + " has a translation, rotation or scale of the wrong length");
        }
        glm::vec3 t(0.0f);
        glm::vec3 s(1.0f);
        glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
        if (!n.translation.empty()) {
            t = {n.translation[0], n.translation[1], n.translation[2]};
        }
        if (!n.scale.empty()) {
            s = {n.scale[0], n.scale[1], n.scale[2]};
        }
        if (!n.rotation.empty()) {
            // glTF stores x, y, z, w.
            r = glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                          static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2]));
        }
        // Applied to a point from right to left: scale, then turn, then move, as glTF defines it.
        m = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
    }
    // The same placement seen in the mirrored axes.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    // The mirror is its own inverse, so a move of (2, 0, 0) becomes (-2, 0, 0) and a turn about Y
    // reverses. Parent and child can each be converted separately, because the two mirrors between
    // them cancel when their matrices are multiplied.
    m = mirror * m * mirror;
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(glm::value_ptr(m)[i])) {
            fail(what + " has a placement that is not finite");
        }
    }
    return m;
}

// The nodes that stand in for this one at lower detail, nearest level first. A missing or
// malformed list gives an empty result, which nodeMesh treats as a node with full detail only.
std::vector<int> lodIds(const tinygltf::Node& n) {
    std::vector<int> ids;
    const auto it = n.extensions.find("MSFT_lod");
    // tinygltf's Value asserts on lookups of the wrong kind, so each kind is checked first.
    if (it != n.extensions.end() && it->second.IsObject() && it->second.Has("ids") &&
        it->second.Get("ids").IsArray()) {
        const tinygltf::Value& list = it->second.Get("ids");
        for (std::size_t i = 0; i < list.ArrayLen(); ++i) {
            // An entry that is no integer becomes -1 instead of being dropped, so later ids keep
            // their place against the screen coverages and nodeMesh can name the bad level.
            ids.push_back(list.Get(static_cast<int>(i)).IsInt()
                              ? list.Get(static_cast<int>(i)).Get<int>()
                              : -1);
        }
    }
    return ids;
}

// What tells a node's levels apart: the glTF mesh of each, full detail first (-1 for a stand-in
// that is no node; nodeMesh reports it), then where each takes over.
std::vector<double> levelKey(const tinygltf::Model& gltf, const tinygltf::Node& n) {
    // A node with mesh 2, levels showing meshes 3 and 4, and coverages 0.5 and 0.2 gives 2, 3, 4,
    // 0.5, 0.2. Doubles hold both the indices and the shares, so one vector can serve as the map's
    // key.
    std::vector<double> key{static_cast<double>(n.mesh)};
    for (const int id : lodIds(n)) {
        key.push_back(id >= 0 && static_cast<std::size_t>(id) < gltf.nodes.size()
                          ? gltf.nodes[static_cast<std::size_t>(id)].mesh
                          : -1);
    }
    if (n.extras.IsObject() && n.extras.Has("MSFT_screencoverage") &&
        n.extras.Get("MSFT_screencoverage").IsArray()) {
        const tinygltf::Value& coverage = n.extras.Get("MSFT_screencoverage");
        for (std::size_t i = 0; i < coverage.ArrayLen(); ++i) {
            const tinygltf::Value& share = coverage.Get(static_cast<int>(i));
            key.push_back(share.IsNumber() ? share.GetNumberAsDouble() : -1.0);
        }
    }
    return key;
}

ModelMesh nodeMesh(const tinygltf::Model& gltf, const tinygltf::Node& n, const std::string& what) {
    ModelMesh out;
    int image = -1;
    out.details.push_back(meshOf(gltf, n.mesh, what, out.image));
    out.radiiAway.push_back(0.0f);
    const std::vector<int> ids = lodIds(n);
    if (ids.empty()) {
        return out;
    }
    const tinygltf::Value none;
    const tinygltf::Value& coverage = n.extras.IsObject() && n.extras.Has("MSFT_screencoverage")
                                          ? n.extras.Get("MSFT_screencoverage")
                                          : none;
    // The null value used when there are no coverages is not an array, so that case fails here
    // too. Surplus coverages are allowed and ignored.
    if (!coverage.IsArray() || coverage.ArrayLen() < ids.size()) {
        fail(what + " has detail levels without a screen coverage for each");
    }
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const int id = ids[k];
        const std::string level = what + " detail level " + std::to_string(k + 1);
        if (id < 0 || static_cast<std::size_t>(id) >= gltf.nodes.size() ||
            gltf.nodes[static_cast<std::size_t>(id)].mesh < 0) {
            fail(level + " is not a node with a mesh");
        }
        const tinygltf::Value& share = coverage.Get(static_cast<int>(k));
        const double value = share.IsNumber() ? share.GetNumberAsDouble() : 0.0;
        // Coverages of 0.5 and 0.2 become about 3.46 and 8.66 radii away. The distances must rise
        // strictly, so a share equal to or larger than the last is refused. Zero, negative and
        // non-numeric shares become 0 and fail the same test.
        const float radii = value > 0.0 ? kCoverageToRadii / static_cast<float>(value) : 0.0f;
        if (!std::isfinite(radii) || radii <= out.radiiAway.back()) {
            fail(level + " has a screen coverage that is not positive and below the last");
        }
        out.details.push_back(
            meshOf(gltf, gltf.nodes[static_cast<std::size_t>(id)].mesh, level, image));
        if (image != out.image) {
            fail(level + " uses another texture than the full detail");
        }
        out.radiiAway.push_back(radii);
    }
    return out;
}

// Fills the model's nodes, meshes and images. It may throw halfway with the model partly built;
// loadModel clears it then.
void convert(const tinygltf::Model& gltf, Model& model) {
    std::set<int> standIns;
    for (const tinygltf::Node& n : gltf.nodes) {
        for (const int id : lodIds(n)) {
            standIns.insert(id);
        }
    }
    std::vector<int> roots;
    if (!gltf.scenes.empty()) {
        const int scene = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
        if (static_cast<std::size_t>(scene) >= gltf.scenes.size()) {
            fail("the default scene does not exist");
        }
        roots = gltf.scenes[static_cast<std::size_t>(scene)].nodes;
    } else {
        std::vector<bool> child(gltf.nodes.size(), false);
        for (const tinygltf::Node& n : gltf.nodes) {
            for (const int c : n.children) {
                if (c >= 0 && static_cast<std::size_t>(c) < child.size()) {
                    child[static_cast<std::size_t>(c)] = true;
                }
            }
        }
        for (std::size_t i = 0; i < gltf.nodes.size(); ++i) {
            if (!child[i] && !standIns.contains(static_cast<int>(i))) {
                roots.push_back(static_cast<int>(i));
            }
        }
    }
    std::vector<bool> seen(gltf.nodes.size(), false);
    // Nodes that show the same mesh at the same levels (a vehicle's wheels) share one.
    // They are told apart by the meshes of their levels, not their stand-in nodes, which a
    // writer may make anew for each node.
    std::map<std::vector<double>, int> shared;
    // Depth first with an explicit stack: a deep file cannot exhaust the call stack.
    std::vector<std::pair<int, int>> stack; // glTF node, parent in `model.nodes`
    // Pushed in reverse, as the children are below, so that nodes are popped in the file's order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        stack.emplace_back(*it, -1);
    }
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        const std::string what = "node " + std::to_string(index);
        if (index < 0 || static_cast<std::size_t>(index) >= gltf.nodes.size()) {
            fail(what + " does not exist");
        }
        // Stops a cycle, which would otherwise keep the loop running for good, and also a node
        // with two parents, since a ModelNode has room for only one.
        if (seen[static_cast<std::size_t>(index)]) {
            fail(what + " is reached twice in the node tree");
        }
        seen[static_cast<std::size_t>(index)] = true;
        const tinygltf::Node& n = gltf.nodes[static_cast<std::size_t>(index)];
        ModelNode& node = model.nodes.emplace_back();
        node.name = n.name;
        node.parent = parent;
        node.local = localOf(n, what);
        if (n.mesh >= 0) {
            // The number of meshes so far is the index a new mesh will get. If the key is already
            // known the stored index is kept and nothing is built.
            auto [entry, added] =
                shared.try_emplace(levelKey(gltf, n), static_cast<int>(model.meshes.size()));
            if (added) {
                model.meshes.push_back(nodeMesh(gltf, n, what + " (" + n.name + ")"));
            }
            node.mesh = entry->second;
        }
        // The node just added is the last one. Its children are appended later, so a parent's
        // index is always lower than its child's.
        const int self = static_cast<int>(model.nodes.size()) - 1;
        for (auto c = n.children.rbegin(); c != n.children.rend(); ++c) {
            stack.emplace_back(*c, self);
        }
    }
    for (const tinygltf::Image& source : gltf.images) {
        Image& image = model.images.emplace_back();
        // The exact size test is what keeps the copy loop below within the pixels, as it steps by
        // whole pixels of three or four bytes.
        if (source.bits != 8 || (source.component != 3 && source.component != 4) ||
            source.width <= 0 || source.height <= 0 ||
            source.image.size() != static_cast<std::size_t>(source.width) *
                                       static_cast<std::size_t>(source.height) *
                                       static_cast<std::size_t>(source.component)) {
            fail("image \"" + source.name + "\" is not an 8-bit RGB or RGBA picture");
        }
        image.width = source.width;
        image.height = source.height;
        image.rgba.reserve(static_cast<std::size_t>(source.width) *
                           static_cast<std::size_t>(source.height) * 4);
        for (std::size_t i = 0; i < source.image.size();
             i += static_cast<std::size_t>(source.component)) {
            image.rgba.insert(image.rgba.end(),
                              source.image.begin() + static_cast<std::ptrdiff_t>(i),
                              source.image.begin() + static_cast<std::ptrdiff_t>(i) + 3);
            // Pictures without alpha are given an opaque one, so the stored form has four bytes
            // per pixel either way.
            image.rgba.push_back(source.component == 4 ? source.image[i + 3] : 255);
        }
    }
}

// A model file may not reach outside itself.
bool noOutsideFiles(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    // The answer is false in any case; the message is written only if the caller supplied a string
    // for it.
    if (err != nullptr) {
        *err = "refers to an outside file \"" + path + "\"";
    }
    return false;
}

} // namespace

// With duplicate names the first in the list wins, which is the first reached depth first. Names
// are compared exactly, case included.
int Model::findNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Walks up from the node, putting each parent's placement in front: a wheel under a body gives
// body.local * wheel.local. A node of -1 gives the identity.
glm::mat4 Model::modelFromNode(int node) const {
    glm::mat4 m(1.0f);
    for (int i = node; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
        m = nodes[static_cast<std::size_t>(i)].local * m;
    }
    return m;
}

// Works in two passes: the first settles the shared texture and the largest number of levels, the
// second copies each node's triangles into every level, moved into model space. A mesh used by
// several nodes is copied once for each.
bool Model::baked(ModelMesh& out, std::string& error) const {
    out = {};
    std::size_t levels = 0;
    for (const ModelNode& node : nodes) {
        if (node.mesh < 0) {
            continue;
        }
        const ModelMesh& mesh = meshes[static_cast<std::size_t>(node.mesh)];
        // Only two different real textures clash. A mesh without one has -1 and joins any other,
        // and the larger value kept below is then the real texture.
        if (mesh.image >= 0 && out.image >= 0 && mesh.image != out.image) {
            error = "its nodes use different textures, so it cannot be drawn as one mesh";
            return false;
        }
        out.image = std::max(out.image, mesh.image);
        levels = std::max(levels, mesh.details.size());
    }
    out.details.resize(levels);
    out.radiiAway.assign(levels, 0.0f);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].mesh < 0) {
            continue;
        }
        const ModelMesh& mesh = meshes[static_cast<std::size_t>(nodes[i].mesh)];
        const glm::mat4 place = modelFromNode(static_cast<int>(i));
        // Normals need the inverse transpose to stay at right angles to the surface under uneven
        // scaling. The result is normalised below, because scaling also changes their length.
        const glm::mat3 turn = glm::inverseTranspose(glm::mat3(place));
        // A negative determinant means that the placement mirrors the mesh, which reverses the
        // triangles. Swapping the last two corners below turns them back.
        const bool inside = glm::determinant(glm::mat3(place)) < 0.0f;
        for (std::size_t k = 0; k < levels; ++k) {
            // A mesh with fewer levels repeats its coarsest one, so it does not vanish when the
            // others switch. With two levels, k = 2 uses level 1 again.
            const std::size_t level = std::min(k, mesh.details.size() - 1);
            if (level == k) {
                // A level takes over only where the last of the meshes that have it would switch:
                // distances of 3.5 and 5 give 5. Repeated levels have no distance of their own and
                // do not count.
                out.radiiAway[k] = std::max(out.radiiAway[k], mesh.radiiAway[k]);
            }
            const MeshData& from = mesh.details[level];
            MeshData& to = out.details[k];
            const auto base = static_cast<std::uint32_t>(to.vertices.size());
            for (Vertex v : from.vertices) {
                v.position = glm::vec3(place * glm::vec4(v.position, 1.0f));
                v.normal = glm::normalize(turn * v.normal);
                to.vertices.push_back(v);
            }
            for (std::size_t t = 0; t < from.indices.size(); t += 3) {
                const std::uint32_t a = from.indices[t];
                const std::uint32_t b = from.indices[t + (inside ? 2 : 1)];
                const std::uint32_t c = from.indices[t + (inside ? 1 : 2)];
                to.indices.insert(to.indices.end(), {base + a, base + b, base + c});
            }
        }
    }
    if (levels == 0) {
        error = "it has no meshes";
        return false;
    }
    return true;
}

// The model is emptied before anything else, so what it held is lost even if loading fails. The
// name is used only in messages.
bool loadModel(const unsigned char* bytes, std::size_t size, const std::string& name, Model& model,
               std::string& error) {
    model = {};
    // tinygltf takes the length as an unsigned int, and the cast below would cut a larger one down
    // to a wrong, smaller size.
    if (size > std::numeric_limits<unsigned int>::max()) {
        error = name + ": too large for a model";
        return false;
    }
    tinygltf::TinyGLTF loader;
    // Set before parsing, in place of the loader's own access to the disk. The read callback
    // refuses; the others are left empty.
    loader.SetFsCallbacks({nullptr, nullptr, noOutsideFiles, nullptr, nullptr});
    tinygltf::Model gltf;
    std::string err;
    std::string warn;
    if (!loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes, static_cast<unsigned int>(size))) {
        error = name + ": not a readable glTF binary" + (err.empty() ? "" : ": " + err);
        // The parser's messages can end in a line break, which would spoil a one-line error. Its
        // warnings are collected but not reported.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) {
            error.pop_back();
        }
        return false;
    }
    try {
        convert(gltf, model);
    } catch (const Failure& f) {
        // Nodes and meshes finished before the failure are dropped, so the caller does not receive
        // half a model.
        model = {};
        error = name + ": " + f.what;
        return false;
    }
    return true;
}

// Reads the whole file into memory and hands it to loadModel, with the path as the name in errors.
bool loadModelFile(const std::filesystem::path& file, Model& model, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        model = {};
        error = file.string() + ": cannot be opened";
        return false;
    }
    // The stream iterators copy raw bytes without skipping white space. The extra brackets around
    // the first one keep the line from being parsed as a function declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return loadModel(bytes.data(), bytes.size(), file.string(), model, error);
}

} // namespace tw::render
