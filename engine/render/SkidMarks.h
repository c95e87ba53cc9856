#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SkidMarkStrip.h"

#include <cstdint>
#include <memory>

namespace tw {

// The scene's tyre marks: wheels lay marks here and chain each to their previous one; the
// renderer draws the strips as one blended mesh in world space.
class SkidMarks : public Component {
    TW_COMPONENT(SkidMarks)
public:
    static void describe(TypeBuilder<SkidMarks>& t);

    int maxMarks = 2048;
    float markWidth = 0.35f;
    Color color{0.08f, 0.07f, 0.06f, 0.8f};

    // Lays a mark at `position` on ground with `normal`, `intensity` 0..1, continuing the mark
    // `lastIndex` (-1 to start a new strip). Returns the index to pass next time; -1 when no
    // mark was laid (no ground contact: zero normal, or no intensity).
    int AddSkidMark(const Vec3& position, const Vec3& normal, float intensity, int lastIndex);

    render::SkidMarkStrip& strip();
    // Tells the renderer's GPU copy apart from those of other, perhaps later, managers.
    std::uint64_t id() const { return id_; }

protected:
    void awake() override;

private:
    std::unique_ptr<render::SkidMarkStrip> strip_;
    std::uint64_t id_ = 0;
};

} // namespace tw
