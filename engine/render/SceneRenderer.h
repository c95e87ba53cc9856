#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/render/GltfModel.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Heightfield.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tw {
class Engine;
class Terrain;
} // namespace tw

namespace tw::render {

// Draws an engine's scene: every enabled camera by depth, with the meshes, terrain, skid marks
// and particles of active objects, then the UI, at the engine's QualitySettings (high without
// them). Keeps the GPU copies of meshes and textures, made the first time something shows them.
// Needs a current GL context.
class SceneRenderer {
public:
    // The UI's draw list for a target of that size, or null for none.
    using UiSource = std::function<const ui::UiDrawList*(Engine&, int width, int height)>;

    bool init(std::string& error);
    void setUiSource(UiSource source) { uiSource_ = std::move(source); }

    // Onto the current framebuffer, `width` × `height` pixels.
    void render(Engine& engine, int width, int height);
    // One frame into an off-screen target `supersize` times that size, written as a PNG.
    bool capture(Engine& engine, int width, int height, int supersize,
                 const std::filesystem::path& file, std::string& error);
    // Writes the screenshots game code asked for during the last frame.
    void serveCaptures(Engine& engine, int width, int height);

    const FrameStats& stats() const { return renderer_.stats(); }

private:
    // A terrain tile at full detail and the coarser ones it has, with the distances from its
    // centre where they take over.
    struct TerrainTile {
        struct Coarser {
            std::unique_ptr<GpuMesh> mesh;
            float distance;
        };
        std::unique_ptr<GpuMesh> mesh;
        std::vector<Coarser> coarser;
        std::array<std::int32_t, kTileSides> neighbours{}; // as DrawItem::neighbours
    };
    static constexpr std::size_t kMaxCoarser = std::tuple_size_v<decltype(DrawItem::coarser)>;
    struct Dynamic {
        std::vector<std::unique_ptr<GpuMesh>> meshes;
        std::vector<TerrainTile> tiles;
        GroundLayers ground; // a layered terrain's, as this frame draws them
        std::uint32_t revision = 0;
        std::uint64_t lastFrame = 0;
    };
    // A mesh at full detail and the coarser ones it has, with texture coordinates and without,
    // and where each takes over in bounding radii from the camera.
    struct MeshDetails {
        static constexpr std::size_t kDetails = 1 + std::tuple_size_v<decltype(DrawItem::coarser)>;
        std::array<std::unique_ptr<GpuMesh>, kDetails> textured;
        std::array<std::unique_ptr<GpuMesh>, kDetails> plain;
        std::array<float, kDetails> radiiAway{};
        // A model's own base colour texture, drawn when the renderer names none.
        std::unique_ptr<Texture> texture;
    };
    static std::vector<TerrainTile> terrainTiles(const Heightfield& field);
    const MeshDetails* mesh(Engine& engine, std::uint32_t id);
    // The model file's node (all of it for an empty name), shared by every node showing the
    // same mesh so they are drawn together; null, with `error` saying why, when it cannot be.
    std::shared_ptr<MeshDetails> modelDetails(Engine& engine, std::string_view fileAndNode,
                                              std::string& error);
    static std::shared_ptr<MeshDetails> upload(const std::vector<PrimitiveDetail>& details,
                                               const std::optional<MeshData>& plainFull,
                                               const Image& image);
    const Texture* texture(Engine& engine, std::uint32_t id);
    // `sunDirection` is the way the sunlight travels, which the ground shadows fall along.
    // `eyes` are the cameras' places, for passing over scattered copies out of every view.
    void gather(Engine& engine, const glm::vec3& sunDirection, const std::vector<glm::vec3>& eyes);
    Lighting lighting(Engine& engine) const;

    Renderer renderer_;
    RenderQueue queue_;
    std::vector<ParticleInstance> particles_;
    std::vector<Terrain*> grounds_; // this frame's, for the shadows to lie on
    std::vector<glm::vec3> eyes_;
    UiSource uiSource_;
    // Indexed by the process-wide mesh and texture numbers; null until built or when broken.
    std::vector<std::shared_ptr<MeshDetails>> meshes_;
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<bool> meshTried_;
    std::vector<bool> textureTried_;
    // Model files read so far, by their name under the asset folder; null when unreadable.
    std::unordered_map<std::string, std::unique_ptr<Model>> models_;
    // Their meshes on the GPU, by file and mesh (-1 for the whole model baked).
    std::map<std::pair<std::string, int>, std::shared_ptr<MeshDetails>> modelMeshes_;
    // Terrain and skid strips, by their component's instance number.
    std::unordered_map<std::uint64_t, Dynamic> dynamic_;
    std::uint64_t frame_ = 0;
    // The 3D view below full scale, before it is scaled up onto the target.
    Framebuffer scaledView_;
};

} // namespace tw::render
