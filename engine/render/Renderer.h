#pragma once

#include "engine/render/GpuMesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"
#include "engine/render/Texture.h"
#include "engine/render/UiRenderer.h"

#include <array>
#include <cstddef>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace tw::render {

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.0f, 0.45f}; // the way the light travels
    glm::vec3 colour{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
};

struct Fog {
    bool enabled = false;
    glm::vec3 colour{0.72f, 0.78f, 0.85f};
    float start = 80.0f;
    float end = 450.0f;
};

struct SkyColours {
    glm::vec3 zenith{0.22f, 0.42f, 0.78f};
    glm::vec3 horizon{0.68f, 0.78f, 0.9f};
    glm::vec3 ground{0.42f, 0.4f, 0.36f};
};

struct Lighting {
    DirectionalLight sun;
    glm::vec3 ambient{0.38f, 0.4f, 0.45f};
    Fog fog;
    SkyColours sky;
};

enum class ClearMode { Sky, SolidColour, DepthOnly, Nothing };

// One camera's pass: what it sees and where on the target it draws.
struct ViewTarget {
    ViewParams view;
    ClearMode clear = ClearMode::Sky;
    glm::vec4 clearColour{0.19f, 0.3f, 0.47f, 1.0f};
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height as parts of the target
};

struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0; // of surfaces, before the GPU culls back faces
    int culled = 0;
    int particles = 0;
};

// Draws camera views and the UI on the current framebuffer.
class Renderer {
public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the shaders and fixed buffers; needs a current context with GL loaded.
    bool init(std::string& error);

    void beginFrame(int targetWidth, int targetHeight);
    // The target changed size within the frame: the UI is drawn at full size after a view drawn
    // smaller and scaled up.
    void setTargetSize(int targetWidth, int targetHeight) {
        targetWidth_ = targetWidth;
        targetHeight_ = targetHeight;
    }
    // `particles` is sorted back to front for this view in place.
    void drawView(const ViewTarget& target, RenderQueue& queue, const Lighting& lighting,
                  std::vector<ParticleInstance>& particles);
    // The UI is laid out for the target's size: its pixels are the target's pixels.
    void drawUi(const ui::UiDrawList& list);

    const FrameStats& stats() const { return stats_; }

private:
    void drawSky(const ViewTarget& target, const Lighting& lighting);
    void layOutInstances(const RenderQueue& queue);
    void drawBatches(const ViewTarget& target, const RenderQueue& queue, const Lighting& lighting);
    void drawShadows(const ViewTarget& target, const RenderQueue& queue, const Lighting& lighting);
    void drawParticles(const ViewTarget& target, std::vector<ParticleInstance>& particles);

    // The surface shader and its uniforms, smooth or flat shaded, with a texture or without.
    struct LitProgram {
        ShaderProgram program;
        GLint verticesPerCopyValue = -1; // as last set
        GLint verticesPerCopy = -1, viewProjection = -1, cameraPosition = -1, texture = -1,
              lightDirection = -1, lightColour = -1, ambient = -1, fogRange = -1, fogColour = -1;
    };
    static bool buildLit(LitProgram& lit, bool flat, bool textured, bool es, std::string& error);
    LitProgram& litProgram(bool flat, bool textured) {
        return lit_[flat ? 1 : 0][textured ? 1 : 0];
    }

    // The ground shader in plain colours, with the detail picture or with every layer's own.
    enum GroundLook { kGroundPlain, kGroundDetail, kGroundLayered, kGroundLooks };
    struct GroundProgram {
        ShaderProgram program;
        GLint viewProjection = -1, cameraPosition = -1, lightDirection = -1, lightColour = -1,
              ambient = -1, fogRange = -1, fogColour = -1, detail = -1, detailRepeat = -1;
        std::array<GLint, GroundLayers::kMax> colours{}, repeats{}, layers{};
    };
    static bool buildGround(GroundProgram& ground, int look, bool es, std::string& error);
    void useGround(GroundProgram& program, const GroundLayers& layers, int look);
    int texturedLook(const GroundLayers& layers) const;

    LitProgram lit_[2][2];
    GroundProgram ground_[kGroundLooks];
    // A graphics card draws the layers' own pictures; a software renderer, whose every lookup
    // is the CPU's, the one detail picture.
    bool preferLayered_ = true;
    ShaderProgram sky_;
    ShaderProgram particle_;
    ShaderProgram shadow_;
    struct SkyUniforms {
        GLint inverse, zenith, horizon, ground;
    } skyU_{};
    struct ParticleUniforms {
        GLint viewProjection, right, up;
    } particleU_{};
    struct ShadowUniforms {
        GLint viewProjection, cameraPosition, fogRange;
    } shadowU_{};

    // One draw: up to a mesh's copies of a batch's instances, at `offset` in `instanceBytes_`.
    struct Draw {
        const Batch* batch;
        std::uint32_t count;
        std::size_t offset;
    };
    void drawBatch(const Batch& batch, const Draw& draw);
    std::vector<Draw> draws_;
    std::vector<std::byte> instanceBytes_;
    std::size_t instanceAlignment_ = 256;
    StreamBuffer instances_;
    StreamBuffer particles_;
    StreamBuffer shadows_;
    GLuint shadowVertexArray_ = 0;
    GLuint emptyVertexArray_ = 0;
    GLuint particleVertexArray_ = 0;
    GLuint particleCorners_ = 0;
    std::unique_ptr<Texture> white_;
    UiRenderer ui_;

    int targetWidth_ = 0;
    int targetHeight_ = 0;
    FrameStats stats_;
};

} // namespace tw::render
