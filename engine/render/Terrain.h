#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Heightfield.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw {

// One of the ground's tiling pictures: a PNG under the asset folder whose channels average one
// half, drawn at twice `color`, repeating every `tileSize` units.
struct TerrainLayer {
    std::string texture;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float tileSize = 8.0f;

    static void describe(StructFields<TerrainLayer>& f);
};

inline constexpr std::size_t kMaxTerrainLayers = 5;

// Ground from a grid of heights, its corner at the object's position, spanning `size.x` by
// `size.z`. Heights come from a grey PNG under the asset folder (black 0, white `size.y`) or
// from `heights` in the scene: {"columns": C, "rows": R, "heights": [R × C numbers, row by row]}
// in world units. Coloured by height between `lowColor` and `highColor`, times the texture; a
// field made in code with layer weights is drawn from `layers` instead (at most five, the first
// where the weights leave room), each layer's picture mipmapped and tinted by its colour.
class Terrain : public Component {
    TW_COMPONENT(Terrain)
public:
    static void describe(TypeBuilder<Terrain>& t);

    std::string heightmap;
    RawJson heights;
    Vec3 size{100.0f, 10.0f, 100.0f};
    Color lowColor{0.36f, 0.42f, 0.22f, 1.0f};
    Color highColor{0.55f, 0.47f, 0.36f, 1.0f};
    std::string texture;
    float textureTiling = 20.0f;
    std::vector<TerrainLayer> layers;
    // The layers' brightness in one picture's four channels (see the ground shader), repeating
    // every `detailTileSize` units.
    std::string detail;
    float detailTileSize = 8.0f;

    // The field, read on first use; null (logged once) when its source is broken.
    const render::Heightfield* field();
    // The ground height under a world point, or nothing outside the field or without one.
    std::optional<float> heightAt(const Vec3& world);
    // Changes whenever the field is read again, so the renderer knows to rebuild its mesh.
    std::uint32_t revision() const { return revision_; }
    // Forget the field so it is read again from the current fields.
    void reload();
    // Uses a field made in code (a generated level) instead of `heightmap` or `heights`. Its
    // colours stay when it has them; otherwise they come from `lowColor` and `highColor`.
    // An invalid field is refused (logged) and the old one kept.
    void setField(render::Heightfield field);
    std::uint64_t id() const { return id_; }
    std::uint32_t textureId() const { return textureId_; }
    // The texture numbers of `layers`, in order.
    const std::vector<std::uint32_t>& layerTextureIds() const { return layerTextureIds_; }
    std::uint32_t detailTextureId() const { return detailTextureId_; }

protected:
    void awake() override;

private:
    bool load(render::Heightfield& out, std::string& error) const;
    void colourByHeight(render::Heightfield& field) const;

    std::optional<render::Heightfield> field_;
    bool failed_ = false;
    std::uint32_t revision_ = 0;
    std::uint64_t id_ = 0;
    std::uint32_t textureId_ = 0;
    std::vector<std::uint32_t> layerTextureIds_;
    std::uint32_t detailTextureId_ = 0;
};

} // namespace tw
