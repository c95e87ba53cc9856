/*
 * Puts a SkidMarkStrip behind a scene component. The strip is made by the first call that needs
 * it, at the latest in awake, so maxMarks and its clamping count only at that moment.
 */
#include "engine/render/SkidMarks.h"

#include "engine/render/ResourceIds.h"

#include <algorithm>

namespace tw {

void SkidMarks::describe(TypeBuilder<SkidMarks>& t) {
    t.field("maxMarks", &SkidMarks::maxMarks)
        .field("markWidth", &SkidMarks::markWidth)
        .field("color", &SkidMarks::color);
}

void SkidMarks::awake() {
    id_ = render::newInstanceId();
    strip();
}

render::SkidMarkStrip& SkidMarks::strip() {
    if (!strip_) {
        // More than a few thousand marks per scene would only cost memory nobody sees.
        const auto capacity = static_cast<std::size_t>(std::clamp(maxMarks, 2, 65536));
        strip_ = std::make_unique<render::SkidMarkStrip>(capacity, markWidth);
    }
    return *strip_;
}

int SkidMarks::AddSkidMark(const Vec3& position, const Vec3& normal, float intensity,
                           int lastIndex) {
    render::SkidMarkStrip& marks = strip();
    // Passed on with every mark, so a changed markWidth affects new marks while old ones keep
    // their edges.
    marks.setWidth(markWidth);
    return marks.add(position, normal, intensity, lastIndex);
}

} // namespace tw
