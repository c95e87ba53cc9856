/*
 * Turns a terrain's settings into a grid of heights the first time something needs it, from a PNG
 * or from inline JSON, and keeps the result. Requests go through field(), which calls load() once
 * and remembers either the grid or the failure; heightAt() reads that same grid. setField() puts
 * in a ready-made grid and reload() drops the current one. Each grid put in place raises
 * revision_, by which a copy made from an earlier one can be told to be stale.
 */
#include "engine/render/Terrain.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tw {

void TerrainLayer::describe(StructFields<TerrainLayer>& f) {
    f.field("texture", &TerrainLayer::texture)
        .field("color", &TerrainLayer::color)
        .field("tileSize", &TerrainLayer::tileSize, within(0.01f, 1e4f));
}

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.field("heightmap", &Terrain::heightmap)
        .field("heights", &Terrain::heights)
        .field("size", &Terrain::size)
        .field("lowColor", &Terrain::lowColor)
        .field("highColor", &Terrain::highColor)
        .field("texture", &Terrain::texture)
        .field("textureTiling", &Terrain::textureTiling)
        .field("layers", &Terrain::layers, atMost<TerrainLayer>(kMaxTerrainLayers))
        .field("detail", &Terrain::detail)
        .field("detailTileSize", &Terrain::detailTileSize, within(0.01f, 1e4f));
}

// Names become numbers once, here. The layer numbers are pushed in the order of `layers`, so the
// two lists share their indices.
void Terrain::awake() {
    id_ = render::newInstanceId();
    textureId_ = render::internTextureSource(texture);
    detailTextureId_ = render::internTextureSource(detail);
    for (const TerrainLayer& layer : layers) {
        layerTextureIds_.push_back(render::internTextureSource(layer.texture));
    }
}

// A heightmap wins over inline heights when both are set. On false `out` may be half filled, so
// use it only after true.
bool Terrain::load(render::Heightfield& out, std::string& error) const {
    out = {};
    out.sizeX = size.x;
    out.sizeZ = size.z;
    out.uvTiling = textureTiling;
    if (!heightmap.empty()) {
        const std::filesystem::path path = engine().assetPath(heightmap);
        render::Image image;
        if (path.empty()) {
            error = "heightmap \"" + heightmap + "\" is not a name inside the asset folder";
            return false;
        }
        if (!render::loadPng(path.string(), image, error)) {
            return false;
        }
        out.columns = image.width;
        out.rows = image.height;
        out.heights.reserve(image.rgba.size() / 4);
        // Image rows run from the far edge (+Z) down; the field's rows run from Z = 0 up.
        for (int r = image.height - 1; r >= 0; --r) {
            for (int c = 0; c < image.width; ++c) {
                // Only the red channel counts: with size.y 20, a red of 51 gives 51 / 255 × 20 =
                // 4.
                out.heights.push_back(static_cast<float>(image.pixel(c, r)[0]) / 255.0f * size.y);
            }
        }
    } else {
        // With exceptions off, malformed text gives a value that is not an object. That test must
        // come first, since value() throws on anything else.
        const auto data = nlohmann::json::parse(heights.text, nullptr, false);
        if (!data.is_object() || !data.value("columns", nlohmann::json()).is_number_integer() ||
            !data.value("rows", nlohmann::json()).is_number_integer() ||
            !data.value("heights", nlohmann::json()).is_array()) {
            error = "terrain needs a heightmap or heights {columns, rows, heights}";
            return false;
        }
        out.columns = data["columns"].get<int>();
        out.rows = data["rows"].get<int>();
        for (const auto& h : data["heights"]) {
            if (!h.is_number()) {
                error = "terrain heights must be numbers";
                return false;
            }
            // Taken as they stand, not multiplied by size.y as the picture's are.
            out.heights.push_back(h.get<float>());
        }
    }
    if (!out.valid(error)) {
        return false;
    }
    colourByHeight(out);
    return true;
}

void Terrain::colourByHeight(render::Heightfield& field) const {
    // Keeps the division below from being by zero on a flat terrain.
    const float top = std::max(size.y, 1e-3f);
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    field.colours.clear();
    field.colours.reserve(field.heights.size());
    for (float h : field.heights) {
        // With a top of 20, a height of 5 lies a quarter of the way from lowColor to highColor;
        // heights outside 0 to 20 take the nearer end's colour.
        const Color c = glm::mix(lowColor, highColor, std::clamp(h / top, 0.0f, 1.0f));
        field.colours.push_back({channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
    }
}

// A failure is logged once and gives null until reload() or setField() clears it. The pointer
// leads into field_, so don't keep it across either call.
const render::Heightfield* Terrain::field() {
    if (!field_ && !failed_) {
        render::Heightfield loaded;
        std::string error;
        if (load(loaded, error)) {
            field_ = std::move(loaded);
            ++revision_;
        } else {
            failed_ = true;
            log().error("Terrain on " + object().path() + ": " + error);
        }
    }
    return field_ ? &*field_ : nullptr;
}

std::optional<float> Terrain::heightAt(const Vec3& world) {
    const render::Heightfield* f = field();
    if (f == nullptr) {
        return std::nullopt;
    }
    const Vec3 local = transform().inverseTransformPoint(world);
    // Written so a point that is not a number (a body the physics lost) is outside too.
    if (!(local.x >= 0.0f && local.z >= 0.0f && local.x <= f->sizeX && local.z <= f->sizeZ)) {
        return std::nullopt;
    }
    // The point's own height plays no part: its local x and z pick the place, and the surface
    // point there goes back to world space.
    return transform().transformPoint({local.x, f->heightAt(local.x, local.z), local.z}).y;
}

// An invalid grid is logged and dropped, leaving the current one in use.
void Terrain::setField(render::Heightfield field) {
    std::string error;
    if (!field.valid(error)) {
        log().error("Terrain on " + object().path() + ": " + error);
        return;
    }
    // Height colours are a fallback for a grid that brings neither colours nor layer weights.
    if (field.colours.empty() && field.layerWeights.empty()) {
        colourByHeight(field);
    }
    field_ = std::move(field);
    failed_ = false;
    ++revision_;
}

// Loads nothing itself: the next field() reads the settings again, and only then does revision_
// rise. A grid given through setField() is lost too.
void Terrain::reload() {
    field_.reset();
    failed_ = false;
}

} // namespace tw
