/*
 * Keeps tyre marks in a ring and turns linked pairs into quads on the ground. Each mark gets a
 * rising serial and sits in the slot given by the serial modulo the ring's size, so a new mark
 * overwrites the oldest, and links are looked up by serial rather than by pointer. Adding or
 * clearing sets the dirty flag; building the mesh resets it, so a caller must ask changed() before
 * mesh().
 */
#include "engine/render/SkidMarkStrip.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace tw::render {

namespace {

// Marks closer than this to their predecessor would only add slivers.
constexpr float kMinSpacing = 0.1f;
// Lifted off the ground along the normal so the strip does not flicker into the terrain.
constexpr float kLift = 0.02f;

} // namespace

// Two slots are the least that can hold a linked pair, and they keep the modulo from dividing by
// zero.
SkidMarkStrip::SkidMarkStrip(std::size_t capacity, float width)
    : marks_(std::max<std::size_t>(capacity, 2)), width_(width) {}

// With 4 slots and next_ at 10, serials 6 to 9 can be found; 5 cannot, as its slot now holds 9.
const SkidMarkStrip::Mark* SkidMarkStrip::find(int serial) const {
    if (serial < 0 || serial >= next_ || next_ - serial > static_cast<int>(marks_.size())) {
        return nullptr;
    }
    const Mark& mark = marks_[static_cast<std::size_t>(serial) % marks_.size()];
    return mark.serial == serial ? &mark : nullptr;
}

int SkidMarkStrip::add(const glm::vec3& position, const glm::vec3& normal, float strength,
                       int previous) {
    const float normalLength = glm::length(normal);
    // The comparisons are negated so that NaN is refused as well.
    if (!(normalLength > 1e-6f) || !(strength > 0.0f)) {
        return -1;
    }
    const glm::vec3 up = normal / normalLength;
    const Mark* before = find(previous);
    // The stored position includes the lift and the new one does not yet, so a wheel at rest
    // measures 0.02, still under the spacing. Returning `previous` keeps the chain intact.
    if (before != nullptr && glm::length(position - before->position) < kMinSpacing) {
        return previous;
    }
    Mark mark;
    mark.position = position + up * kLift;
    mark.normal = up;
    mark.strength = std::min(strength, 1.0f);
    mark.serial = next_;
    mark.previous = before != nullptr ? previous : -1;
    if (before != nullptr) {
        // With up along +Y and travel along +Z, side points along +X, and a width of 0.35 puts the
        // edges 0.175 either way. Movement straight along the normal gives no side, so the
        // previous mark's is reused.
        const glm::vec3 along = mark.position - before->position;
        glm::vec3 side = glm::cross(up, along);
        const float sideLength = glm::length(side);
        side = sideLength > 1e-6f ? side / sideLength * (width_ * 0.5f)
                                  : before->right - before->position;
        mark.left = mark.position - side;
        mark.right = mark.position + side;
        if (before->previous < 0) {
            // The first mark of a strip learns its edges from the direction of the second.
            Mark& first = marks_[static_cast<std::size_t>(previous) % marks_.size()];
            first.left = first.position - side;
            first.right = first.position + side;
        }
    } else {
        mark.left = mark.right = mark.position;
    }
    // The slot written here may be the one `before` points to, when that mark is the oldest kept,
    // so `before` must not be read after this.
    marks_[static_cast<std::size_t>(next_) % marks_.size()] = mark;
    ++next_;
    dirty_ = true;
    return mark.serial;
}

void SkidMarkStrip::clear() {
    std::fill(marks_.begin(), marks_.end(), Mark{});
    next_ = 0;
    dirty_ = true;
}

const MeshData& SkidMarkStrip::mesh() {
    if (!dirty_) {
        return mesh_;
    }
    dirty_ = false;
    mesh_.vertices.clear();
    mesh_.indices.clear();
    // Slots are visited in ring order, not by age, which is fine because each quad depends only on
    // its own pair.
    for (const Mark& mark : marks_) {
        const Mark* before = mark.serial >= 0 ? find(mark.previous) : nullptr;
        if (before == nullptr) {
            continue;
        }
        // Quads share no vertices: the third starts at base 8 and uses indices 8, 11, 10 and 8,
        // 10, 9.
        const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
        const auto alpha = [](float s) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0f, 1.0f) * 255.0f));
        };
        struct Corner {
            const Mark& mark;
            glm::vec3 position;
            glm::vec2 uv;
        };
        for (const Corner& c :
             {Corner{*before, before->left, {0.0f, 0.0f}},
              Corner{*before, before->right, {1.0f, 0.0f}}, Corner{mark, mark.right, {1.0f, 1.0f}},
              Corner{mark, mark.left, {0.0f, 1.0f}}}) {
            Vertex vertex;
            vertex.position = c.position;
            vertex.normal = c.mark.normal;
            vertex.uv = c.uv;
            vertex.colour = {255, 255, 255, alpha(c.mark.strength)};
            mesh_.vertices.push_back(vertex);
        }
        // left(before) → left(mark) → right(mark): the quad faces along the normal.
        mesh_.indices.insert(mesh_.indices.end(),
                             {base, base + 3, base + 2, base, base + 2, base + 1});
    }
    return mesh_;
}

} // namespace tw::render
