/*
 * Turns the engine's components into draw lists and draws the cameras' views, then the UI, on the
 * framebuffer bound at the time. render() reads the light and settings, has gather() fill one
 * queue for all cameras, then draws the cameras by depth from that queue. Meshes and textures are
 * loaded on first use and kept by source number, while terrain tiles and skid strips are kept per
 * component and dropped after long disuse. Captures go through the same render(), so they share
 * these caches.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GlApi.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MadeMeshes.h"
#include "engine/render/MeshJson.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshScatter.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ResourceIds.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <optional>

namespace tw::render {

namespace {

// Clamping comes first because a value above 1 would wrap in eight bits: 1.2 gives 306, which
// would be stored as 50. Within range the result is rounded, so 0.5 becomes 128.
Rgba8 toRgba8(const Color& c) {
    const auto channel = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

template <class T> void growTo(std::vector<T>& list, std::uint32_t id) {
    if (list.size() <= id) {
        list.resize(static_cast<std::size_t>(id) + 1);
    }
}

ClearMode clearMode(Camera::ClearFlags flags) {
    switch (flags) {
    case Camera::ClearFlags::SolidColor:
        return ClearMode::SolidColour;
    case Camera::ClearFlags::Depth:
        return ClearMode::DepthOnly;
    case Camera::ClearFlags::Nothing:
        return ClearMode::Nothing;
    case Camera::ClearFlags::Skybox:
        break;
    }
    return ClearMode::Sky;
}

} // namespace

// Cuts a heightfield into tiles, each with a full mesh, coarser meshes and the distance at which
// each of those takes over. All errors are measured before a mesh is built, because the one skirt
// depth used for all tiles depends on the largest of them.
std::vector<SceneRenderer::TerrainTile> SceneRenderer::terrainTiles(const Heightfield& field) {
    // Small tiles let the detail fall off soon behind the camera's near ground.
    constexpr int kCellsPerTile = 16;
    constexpr int kCoarsestStep = 16;
    // Each tile's error at each coarser step, measured once for the skirts and the switches.
    const std::vector<HeightfieldTileRange> ranges = heightfieldTileRanges(field, kCellsPerTile);
    std::vector<std::vector<float>> errors;
    float largestError = 0.0f;
    for (const HeightfieldTileRange& range : ranges) {
        errors.push_back(heightfieldTileErrors(field, range, kCoarsestStep));
        // The min lets this only shorten the list; growing it would add levels with an error of
        // zero, which would then be built and switched to.
        errors.back().resize(std::min(errors.back().size(), kMaxCoarser));
        for (const float error : errors.back()) {
            largestError = std::max(largestError, error);
        }
    }
    const float skirt = heightfieldSkirtDepth(field, largestError);
    // A coarser tile takes over where its height error looks small enough.
    constexpr float kDistancePerError = kDetailReferencePixels / kDetailPixelError;
    // The tiles run along the first row, then the next.
    const auto perRow = static_cast<std::int32_t>(std::count_if(
        ranges.begin(), ranges.end(), [&](const auto& r) { return r.r0 == ranges.front().r0; }));
    const auto rows = static_cast<std::int32_t>(ranges.size()) / perRow;
    std::vector<TerrainTile> tiles(ranges.size());
    // Tiles go onto shared buffers in runs of as many as 16-bit indices reach; a tile's
    // coarser steps take their corners from its full one.
    std::vector<std::vector<MeshData>> run;
    std::size_t runStart = 0;
    std::size_t runCorners = 0;
    // Uploads the waiting tiles, from runStart up to but not including `end`, and moves their
    // meshes into `tiles`. A tile's full mesh is at 0 in its list, so coarser mesh k + 1 belongs
    // to error k.
    const auto upload = [&](std::size_t end) {
        auto meshes = GpuMesh::sharedBuffers(run);
        for (std::size_t i = runStart; i < end; ++i) {
            TerrainTile& tile = tiles[i];
            auto& details = meshes[i - runStart];
            tile.mesh = std::move(details.front());
            const float radius = tile.mesh->boundingRadius();
            // Carries each level's switch distance on to the next. With a radius of 10 and errors
            // that scale to 30 and then 20, both levels get 40: the second alone would give 30,
            // but the max holds it back.
            float distance = 0.0f;
            for (std::size_t k = 0; k < errors[i].size(); ++k) {
                // Never nearer than the finer level's switch, so detail only falls with distance.
                distance = std::max(distance, radius + errors[i][k] * kDistancePerError);
                tile.coarser.push_back({std::move(details[k + 1]), distance});
            }
        }
        run.clear();
        runStart = end;
        runCorners = 0;
    };
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        TerrainTile& tile = tiles[i];
        const auto row = static_cast<std::int32_t>(i) / perRow;
        const auto column = static_cast<std::int32_t>(i) % perRow;
        // Neighbours are stored as offsets within `tiles`, not as indices, with 0 for an edge of
        // the terrain. In a field 4 tiles wide and 3 deep, tile 5 is in row 1, column 1 and gets
        // -4, 1, 4 and -1.
        const auto side = [&tile](TileSide s) -> std::int32_t& {
            return tile.neighbours[static_cast<std::size_t>(s)];
        };
        side(TileSide::FirstRow) = row > 0 ? -perRow : 0;
        side(TileSide::LastColumn) = column + 1 < perRow ? 1 : 0;
        side(TileSide::LastRow) = row + 1 < rows ? perRow : 0;
        side(TileSide::FirstColumn) = column > 0 ? -1 : 0;
        std::vector<MeshData> details;
        details.push_back(makeHeightfieldTile(field, ranges[i], 1, skirt));
        int step = 1;
        for (std::size_t k = 0; k < errors[i].size(); ++k) {
            step *= 2;
            details.push_back(makeHeightfieldTile(field, ranges[i], step, skirt));
        }
        // A tile of 16 cells a side has a few hundred corners, far below the limit.
        const std::size_t corners = details.front().vertices.size();
        if (runCorners + corners > GpuMesh::kMaxSharedCorners) {
            upload(i);
        }
        run.push_back(std::move(details));
        runCorners += corners;
    }
    // The loop uploads a run only when the next tile doesn't fit, so the last run is still waiting
    // here; without this call its tiles would have no mesh.
    upload(ranges.size());
    return tiles;
}

bool SceneRenderer::init(std::string& error) {
    return renderer_.init(error);
}

// Returns the GPU meshes for a source number, or null for 0 and for a source that failed. The
// number is marked as tried before loading, so a bad source costs one attempt and one log line,
// not one per object per frame.
const SceneRenderer::MeshDetails* SceneRenderer::mesh(Engine& engine, std::uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    growTo(meshes_, id);
    if (meshTried_.size() <= id) {
        meshTried_.resize(static_cast<std::size_t>(id) + 1, false);
    }
    if (meshTried_[id]) {
        return meshes_[id].get();
    }
    meshTried_[id] = true;
    const std::string& source = meshSource(id);
    std::string error;
    if (source.starts_with("model:")) {
        meshes_[id] = modelDetails(engine, std::string_view(source).substr(6), error);
    } else {
        std::vector<PrimitiveDetail> details; // full detail first
        std::optional<MeshData> plainFull;
        if (source.starts_with("made:")) {
            details = madeMesh(std::string_view(source).substr(5));
            if (details.empty()) {
                error = "no mesh made under the name \"" + source.substr(5) + "\"";
            }
        } else if (source.starts_with("shape:")) {
            const auto shape = primitiveShapeFromName(std::string_view(source).substr(6));
            if (shape.has_value()) {
                details = makePrimitiveDetails(*shape);
                if (*shape == PrimitiveShape::Box) {
                    plainFull = makeFlatBox();
                }
            } else {
                error = "no built-in shape \"" + source.substr(6) + "\"";
            }
        } else {
            // A source with none of the prefixes above is taken as "data:", whose 5 characters are
            // cut off. The last argument turns exceptions off, so bad text gives a discarded
            // value, which is tested next.
            const auto json = nlohmann::json::parse(source.substr(5), nullptr, false);
            MeshData data;
            if (json.is_discarded()) {
                error = "meshData is not JSON";
            } else if (meshFromJson(json, data, error)) {
                details.push_back({std::move(data), 0.0f});
            }
        }
        if (!details.empty()) {
            meshes_[id] = upload(details, plainFull, Image{});
        }
    }
    if (meshes_[id] == nullptr) {
        engine.log().error("mesh not drawn: " + error);
    }
    return meshes_[id].get();
}

// Makes two GPU meshes per level, with and without texture coordinates, since one shape can be
// drawn both ways; gather() picks the set per object. Levels beyond the set's size are dropped,
// and slots left null end gather()'s loops over the levels.
std::shared_ptr<SceneRenderer::MeshDetails>
SceneRenderer::upload(const std::vector<PrimitiveDetail>& details,
                      const std::optional<MeshData>& plainFull, const Image& image) {
    auto set = std::make_shared<MeshDetails>();
    for (std::size_t k = 0; k < details.size() && k < set->textured.size(); ++k) {
        const MeshData& mesh = details[k].mesh;
        set->textured[k] = std::make_unique<GpuMesh>(mesh, GpuMesh::Use::Repeated);
        const MeshData plain =
            k == 0 && plainFull.has_value() ? *plainFull : withoutTextureCoordinates(mesh);
        set->plain[k] = std::make_unique<GpuMesh>(plain, GpuMesh::Use::Repeated);
        set->radiiAway[k] = details[k].radiiAway;
    }
    if (!image.rgba.empty()) {
        set->texture = std::make_unique<Texture>(image.width, image.height, image.rgba.data(),
                                                 Texture::Use::Surface);
    }
    return set;
}

// Caches at two levels: `models_` keeps each loaded file, and `modelMeshes_` keeps GPU meshes by
// file and mesh index. Two nodes that use the same mesh therefore share one GPU copy, although
// their source numbers differ.
std::shared_ptr<SceneRenderer::MeshDetails>
SceneRenderer::modelDetails(Engine& engine, std::string_view fileAndNode, std::string& error) {
    const std::size_t hash = fileAndNode.find('#');
    const std::string file(fileAndNode.substr(0, hash));
    const std::string_view node =
        hash == std::string_view::npos ? std::string_view() : fileAndNode.substr(hash + 1);
    // The entry is added empty before loading. If the load fails it stays null, so another node of
    // the same file gets "could not be read" below without the file being opened again.
    auto [entry, added] = models_.try_emplace(file);
    if (added) {
        const std::filesystem::path path = engine.assetPath(file);
        auto model = std::make_unique<Model>();
        if (path.empty()) {
            error = "\"" + file + "\" is not a name inside the asset folder";
            return nullptr;
        }
        if (!loadModelFile(path, *model, error)) {
            return nullptr;
        }
        entry->second = std::move(model);
    }
    const Model* model = entry->second.get();
    if (model == nullptr) {
        error = file + " could not be read";
        return nullptr;
    }
    int index = -1; // the whole model
    if (!node.empty()) {
        const int n = model->findNode(node);
        index = n < 0 ? -1 : model->nodes[static_cast<std::size_t>(n)].mesh;
        // This has to return, because -1 also stands for the whole model: a missing node, or one
        // without a mesh, would otherwise draw the entire file.
        if (index < 0) {
            error = file + " has no node \"" + std::string(node) + "\" with a mesh";
            return nullptr;
        }
    }
    // Looking up a new key adds a null entry, which is filled through this reference at the end.
    // If baking fails it stays null, and the next source that leads here bakes again.
    std::shared_ptr<MeshDetails>& shared = modelMeshes_[{file, index}];
    if (shared != nullptr) {
        return shared;
    }
    ModelMesh whole;
    if (index < 0 && !model->baked(whole, error)) {
        error = file + ": " + error;
        return nullptr;
    }
    const ModelMesh& mesh = index < 0 ? whole : model->meshes[static_cast<std::size_t>(index)];
    std::vector<PrimitiveDetail> details;
    for (std::size_t k = 0; k < mesh.details.size(); ++k) {
        details.push_back({mesh.details[k], mesh.radiiAway[k]});
    }
    shared =
        upload(details, std::nullopt,
               mesh.image >= 0 ? model->images[static_cast<std::size_t>(mesh.image)] : Image{});
    return shared;
}

// Tries each number once, as mesh() does. Null is an ordinary answer: gather() then falls back on
// the model's own texture, or on the meshes without texture coordinates.
const Texture* SceneRenderer::texture(Engine& engine, std::uint32_t id) {
    if (id == 0) {
        return nullptr;
    }
    growTo(textures_, id);
    if (textureTried_.size() <= id) {
        textureTried_.resize(static_cast<std::size_t>(id) + 1, false);
    }
    if (!textureTried_[id]) {
        textureTried_[id] = true;
        std::string error;
        Image image;
        const std::filesystem::path path = engine.assetPath(textureSource(id));
        if (path.empty()) {
            error = "\"" + textureSource(id) + "\" is not a name inside the asset folder";
        }
        if (!path.empty() && loadPng(path.string(), image, error)) {
            textures_[id] = std::make_unique<Texture>(image.width, image.height, image.rgba.data(),
                                                      Texture::Use::Surface);
        } else {
            engine.log().error("texture not drawn: " + error);
        }
    }
    return textures_[id].get();
}

// Fills the queue, shadows and particles once for all cameras. Items hold plain pointers to
// meshes, textures and ground data kept by this class, so those must stay in place until the queue
// is drawn. Terrain has to come before blob shadows, which ask it for heights.
void SceneRenderer::gather(Engine& engine, const glm::vec3& sunDirection,
                           const std::vector<glm::vec3>& eyes) {
    ++frame_;
    queue_.clear();
    particles_.clear();
    grounds_.clear();
    engine.each<MeshRenderer>([&](MeshRenderer& r) {
        const MeshDetails* details = mesh(engine, r.meshId());
        if (details == nullptr) {
            return;
        }
        DrawItem item;
        item.texture = texture(engine, r.textureId());
        if (item.texture == nullptr) {
            item.texture = details->texture.get();
        }
        // Without a texture the corners need no texture coordinates, and fewer of them do.
        const auto& set = item.texture != nullptr ? details->textured : details->plain;
        item.mesh = set[0].get();
        item.world = r.transform().localToWorld();
        // The longest of the three axes, so an unevenly scaled object is judged by its largest
        // stretch: axes of 2, 1 and 1 give 2.
        const float scale =
            std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                      glm::length(glm::vec3(item.world[2]))});
        // Slot k - 1 holds level k, as level 0 is `item.mesh` itself. With `radiiAway` at 10, a
        // bounding radius of 1.5 and a scale of 2, the level's distance is 30.
        for (std::size_t k = 1; k < set.size() && set[k] != nullptr; ++k) {
            item.coarser[k - 1] = {set[k].get(),
                                   details->radiiAway[k] * item.mesh->boundingRadius() * scale};
        }
        item.colour = toRgba8(r.color);
        item.layer = r.object().layer();
        item.transparent = r.transparent || r.color.a < 1.0f;
        queue_.add(item);
    });
    engine.each<MeshScatter>([&](MeshScatter& s) {
        const MeshDetails* details = mesh(engine, s.meshId());
        if (details == nullptr) {
            return;
        }
        DrawItem item;
        // A model's own texture, as a MeshRenderer of it would draw it.
        item.texture = details->texture.get();
        const auto& set = item.texture != nullptr ? details->textured : details->plain;
        item.mesh = set[0].get();
        item.layer = s.object().layer();
        for (const MeshScatter::Cell& cell : s.cells()) {
            // A cell stays if at least one camera is near enough to the edge of its sphere; a view
            // distance of 0 or less turns the test off. With a view distance of 100 and a radius
            // of 20, an eye 115 from the centre keeps the cell (95) and one at 125 does not (105).
            if (s.viewDistance > 0.0f &&
                std::none_of(eyes.begin(), eyes.end(), [&](const glm::vec3& eye) {
                    return glm::length(cell.centre - eye) - cell.radius <= s.viewDistance;
                })) {
                continue;
            }
            for (std::size_t i = 0; i < cell.worlds.size(); ++i) {
                item.world = cell.worlds[i];
                const float scale = std::max({glm::length(glm::vec3(item.world[0])),
                                              glm::length(glm::vec3(item.world[1])),
                                              glm::length(glm::vec3(item.world[2]))});
                for (std::size_t k = 1; k < set.size() && set[k] != nullptr; ++k) {
                    item.coarser[k - 1] = {set[k].get(), details->radiiAway[k] *
                                                             item.mesh->boundingRadius() * scale};
                }
                item.colour = cell.colours[i];
                queue_.add(item);
            }
        }
    });
    engine.each<Terrain>([&](Terrain& t) {
        const Heightfield* field = t.field();
        if (field == nullptr) {
            return;
        }
        grounds_.push_back(&t);
        Dynamic& d = dynamic_[t.id()];
        // Tiles are kept until the terrain reports another revision. An empty list means the entry
        // is new, or was dropped after disuse and has to be built again.
        if (d.tiles.empty() || d.revision != t.revision()) {
            d.tiles = terrainTiles(*field);
            d.revision = t.revision();
        }
        // Entries not marked for more than 300 calls are erased further down. Those marked in this
        // call survive that, so the pointers just put in the queue stay good.
        d.lastFrame = frame_;
        DrawItem item;
        if (!field->layerWeights.empty()) {
            // Layers the scene leaves out show black in the plain colours and no picture.
            d.ground = {};
            const std::vector<std::uint32_t>& ids = t.layerTextureIds();
            const std::size_t count = std::min(t.layers.size(), GroundLayers::kMax);
            for (std::size_t k = 0; k < count; ++k) {
                // Layers added after the terrain woke have no picture.
                d.ground.textures[k] = k < ids.size() ? texture(engine, ids[k]) : nullptr;
                d.ground.colours[k] = glm::vec3(t.layers[k].color);
                d.ground.repeats[k] = 1.0f / t.layers[k].tileSize;
            }
            d.ground.detail = texture(engine, t.detailTextureId());
            d.ground.detailRepeat = 1.0f / t.detailTileSize;
            item.ground = &d.ground;
        } else {
            item.texture = texture(engine, t.textureId());
        }
        item.world = t.transform().localToWorld();
        item.layer = t.object().layer();
        const float scale =
            std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                      glm::length(glm::vec3(item.world[2]))});
        for (const TerrainTile& tile : d.tiles) {
            item.mesh = tile.mesh.get();
            item.neighbours = tile.neighbours;
            const float radius = tile.mesh->boundingRadius() * scale;
            // The tiles' distances are in the terrain's own units. Applying the scale here, on
            // every call, lets the terrain be rescaled without building its tiles again.
            for (std::size_t k = 0; k < tile.coarser.size(); ++k) {
                item.coarser[k] = {tile.coarser[k].mesh.get(), tile.coarser[k].distance * scale,
                                   radius};
            }
            queue_.add(item);
        }
    });
    // Shadows lie on the highest terrain under each corner.
    const GroundHeight ground = [this](float x, float z) {
        std::optional<float> highest;
        for (Terrain* t : grounds_) {
            if (const std::optional<float> h = t->heightAt({x, 0.0f, z})) {
                // value_or(*h) lets the first height found stand by itself; starting from 0 would
                // lift a shadow on ground at -5 up to 0. Where no terrain gives a height, the
                // result stays empty.
                highest = std::max(highest.value_or(*h), *h);
            }
        }
        return highest;
    };
    engine.each<BlobShadow>([&](BlobShadow& b) {
        const Transform& t = b.transform();
        appendBlobShadow(
            {t.position(), t.forward(), b.size, b.opacity, b.fadeStart, b.fadeEnd, sunDirection},
            ground, queue_.shadows());
    });
    engine.each<SkidMarks>([&](SkidMarks& s) {
        SkidMarkStrip& strip = s.strip();
        Dynamic& d = dynamic_[s.id()];
        if (d.meshes.empty()) {
            d.meshes.push_back(std::make_unique<GpuMesh>(strip.mesh(), GpuMesh::Use::Dynamic));
        } else if (strip.changed()) {
            d.meshes.front()->upload(strip.mesh());
        }
        d.lastFrame = frame_;
        DrawItem item;
        item.mesh = d.meshes.front().get();
        item.colour = toRgba8(s.color);
        item.layer = s.object().layer();
        item.transparent = true;
        queue_.add(item);
    });
    // Terrain and strips of components gone or hidden for a while give their memory back.
    std::erase_if(dynamic_,
                  [this](const auto& entry) { return frame_ - entry.second.lastFrame > 300; });
    engine.each<ParticleSystem>([&](ParticleSystem& p) { p.appendInstances(particles_); });
    engine.each<ParticleEmitter>([&](ParticleEmitter& p) { p.appendInstances(particles_); });
}

// Uses the first Light and the first RenderSettings that each() visits and ignores the rest. Where
// there is none, the defaults in Lighting stand.
Lighting SceneRenderer::lighting(Engine& engine) const {
    Lighting l;
    bool haveLight = false;
    engine.each<Light>([&](Light& light) {
        if (!haveLight) {
            haveLight = true;
            l.sun.direction = light.transform().forward();
            l.sun.colour = glm::vec3(light.color);
            l.sun.intensity = light.intensity;
        }
    });
    bool haveSettings = false;
    engine.each<RenderSettings>([&](RenderSettings& s) {
        if (!haveSettings) {
            haveSettings = true;
            l.ambient = glm::vec3(s.ambientLight);
            l.fog = {s.fog, glm::vec3(s.fogColor), s.fogStartDistance, s.fogEndDistance};
            l.sky = {glm::vec3(s.skyZenith), glm::vec3(s.skyHorizon), glm::vec3(s.skyGround)};
        }
    });
    return l;
}

// Draws one frame on the bound framebuffer. The lighting and the cameras' positions must be known
// before gather(), which needs the sun's direction for shadows and the eyes for scatter cells.
void SceneRenderer::render(Engine& engine, int width, int height) {
    const QualitySettings* settings = engine.findPart<QualitySettings>();
    const RenderQuality quality =
        settings != nullptr ? settings->quality() : qualityFor(QualityPreset::High);
    const Lighting light = lighting(engine);
    std::vector<Camera*> cameras;
    engine.each<Camera>([&cameras](Camera& c) { cameras.push_back(&c); });
    eyes_.clear();
    for (const Camera* camera : cameras) {
        eyes_.push_back(camera->transform().position());
    }
    gather(engine, light.sun.direction, eyes_);
    // The sort is stable, so cameras of equal depth keep the order in which each() gave them.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Below full scale the 3D view goes to a smaller target of its own, scaled up after.
    int viewWidth = std::max(static_cast<int>(std::lround(width * quality.renderScale)), 1);
    int viewHeight = std::max(static_cast<int>(std::lround(height * quality.renderScale)), 1);
    GLint target = 0;
    bool scaled = viewWidth < width || viewHeight < height;
    if (scaled) {
        // The target may not be the screen, since capture() binds a framebuffer of its own before
        // calling render(). The binding is remembered so that the scaled picture ends up there.
        gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        std::string error;
        // Made again only when the size differs, so a capture at another size changes it and the
        // next normal frame changes it back. If it can't be made, the view is drawn at full size
        // on the target itself.
        if (scaledView_.width() != viewWidth || scaledView_.height() != viewHeight) {
            scaled = scaledView_.create(viewWidth, viewHeight, error);
        }
        if (scaled) {
            scaledView_.bind();
        } else {
            viewWidth = width;
            viewHeight = height;
        }
    }
    renderer_.beginFrame(viewWidth, viewHeight);
    gl.Viewport(0, 0, viewWidth, viewHeight);
    if (cameras.empty() || cameras.front()->clearFlags != Camera::ClearFlags::Skybox) {
        // Whatever no camera covers shows black, never the last frame.
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // glClear leaves depth untouched while depth writes are off, so they are turned on first.
        gl.DepthMask(GL_TRUE);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* camera : cameras) {
        ViewTarget view;
        view.view = camera->view(viewWidth, viewHeight);
        // A parallel view (the minimap) shows everything at one size, the road's colours on
        // the terrain among it: it keeps the full detail rule and every object.
        if (!camera->orthographic) {
            // The terrain's switch distances are worked out for an error of kDetailPixelError, and
            // this is the ratio to the chosen quality's error. A `pixelError` twice as large gives
            // 0.5.
            view.view.errorScale = kDetailPixelError / quality.pixelError;
            view.view.smallestPixels = quality.smallestPixels;
            view.view.groundTexturedDetails = quality.groundTexturedDetails;
        }
        view.clear = clearMode(camera->clearFlags);
        view.clearColour = camera->backgroundColor;
        view.viewport = camera->rect;
        renderer_.drawView(view, queue_, light, particles_);
    }
    if (scaled) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scaledView_.id());
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        // Only colour is copied; GL does not allow a depth blit with GL_LINEAR.
        gl.BlitFramebuffer(0, 0, viewWidth, viewHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                           GL_LINEAR);
        // For the blit, reading and drawing were bound to different framebuffers. This binds the
        // target for both again, and the viewport has to grow to its full size before the UI is
        // drawn.
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        gl.Viewport(0, 0, width, height);
        renderer_.setTargetSize(width, height);
    }
    // Comes after the scaling, so the UI keeps the target's full resolution. Without a source, or
    // with a null list, no UI is drawn.
    if (uiSource_) {
        if (const ui::UiDrawList* list = uiSource_(engine, width, height)) {
            renderer_.drawUi(*list);
        }
    }
}

// Renders the scene again, UI included, and writes it at the enlarged size without shrinking it.
// After the read the default framebuffer is bound, whatever was bound before the call.
bool SceneRenderer::capture(Engine& engine, int width, int height, int supersize,
                            const std::filesystem::path& file, std::string& error) {
    Framebuffer target;
    // A `supersize` of 0 or less counts as 1, and 20 counts as 8. A factor of 2 turns 1920 by 1080
    // into 3840 by 2160.
    const int factor = std::clamp(supersize, 1, 8);
    if (!target.create(width * factor, height * factor, error)) {
        return false;
    }
    target.bind();
    render(engine, target.width(), target.height());
    Image image = target.read();
    Framebuffer::bindDefault();
    // The picture is the screen as seen: opaque, whatever alpha the blending left.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 255;
    }
    return writePng(file.string(), image, error);
}

// Takes the waiting requests and runs a full render for each. A failed one is logged and the
// others still go ahead.
void SceneRenderer::serveCaptures(Engine& engine, int width, int height) {
    ScreenCapture* captures = engine.findPart<ScreenCapture>();
    if (captures == nullptr) {
        return;
    }
    for (const ScreenCapture::Request& r : captures->take()) {
        std::string error;
        if (capture(engine, width, height, r.supersize, r.file, error)) {
            engine.log().info("screenshot written to " + r.file.string());
        } else {
            engine.log().error("screenshot failed: " + error);
        }
    }
}

} // namespace tw::render
