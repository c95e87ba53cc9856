#pragma once

#include "engine/render/MeshData.h"

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

namespace tw::render {

// Tyre marks laid at run time: each wheel chains its marks through the index of its previous
// one, and every linked pair becomes one quad of a strip on the ground. The newest `capacity`
// marks are kept; older ones vanish and no longer link.
class SkidMarkStrip {
public:
    explicit SkidMarkStrip(std::size_t capacity = 2048, float width = 0.35f);

    // Lays a mark and returns its index for the wheel's next call, or -1 for none: a zero
    // normal (the wheel has no ground contact) or no strength breaks the strip. A mark too
    // close to its previous one is not laid; the previous index comes back instead.
    int add(const glm::vec3& position, const glm::vec3& normal, float strength, int previous);
    void clear();

    // The strip's triangles, rebuilt when marks changed since the last call.
    const MeshData& mesh();
    bool changed() const { return dirty_; }
    // For marks laid from now on.
    void setWidth(float width) { width_ = width; }

private:
    struct Mark {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f};
        glm::vec3 left{0.0f};
        glm::vec3 right{0.0f};
        float strength = 0.0f;
        int serial = -1;   // the index handed out for it
        int previous = -1; // serial of the mark it continues
    };
    const Mark* find(int serial) const;

    std::vector<Mark> marks_;
    float width_;
    int next_ = 0;
    bool dirty_ = false;
    MeshData mesh_;
};

} // namespace tw::render
