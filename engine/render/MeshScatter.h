#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// Many copies of one mesh spread over the scene without an object each (trees, bushes, rocks),
// drawn in the same batches as MeshRenderers of that mesh. The copies stand in the scene's own
// space, whatever the object's placement, grouped into square cells: a cell farther than
// `viewDistance` from every camera is passed over before the renderer culls copy by copy.
class MeshScatter : public Component {
    TW_COMPONENT(MeshScatter)
public:
    static void describe(TypeBuilder<MeshScatter>& t);

    struct Copy {
        Vec3 position{0.0f};
        float yawDegrees = 0.0f;
        Vec3 scale{1.0f};
        Color color{1.0f};
    };

    // Cells of copies, each with its bounds' centre and radius.
    struct Cell {
        Vec3 centre{0.0f};
        float radius = 0.0f;
        std::vector<Mat4> worlds;
        std::vector<std::array<std::uint8_t, 4>> colours;
    };

    // As a MeshRenderer's source: render::shapeSource, render::madeSource or a model.
    void setMeshSource(const std::string& source);
    // The copies' mesh is `meshRadius` across from its centre at scale 1 (for the cells' bounds).
    void setCopies(const std::vector<Copy>& copies, float meshRadius);

    float viewDistance = 0.0f; // 0: as far as the cameras and the object's layer draw
    float cellSize = 64.0f;

    std::uint32_t meshId() const { return meshId_; }
    const std::vector<Cell>& cells() const { return cells_; }
    std::size_t copyCount() const { return copyCount_; }

private:
    std::uint32_t meshId_ = 0;
    std::vector<Cell> cells_;
    std::size_t copyCount_ = 0;
};

} // namespace tw
