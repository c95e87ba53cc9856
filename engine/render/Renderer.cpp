/*
 * Turns each camera's culled, sorted batches into OpenGL calls, and adds sky, ground shadows,
 * particles and UI around them. `init` builds every program and vertex array once. After that,
 * `beginFrame` stores the target size and clears the statistics, `drawView` runs once per camera,
 * and `drawUi` draws over the whole target. Within a view the instances are packed into one
 * uniform buffer, and each draw reads its own window of it. The passes share GL's global state, so
 * each sets what it depends on, and the batch loop remembers what is bound to skip repeated binds.
 */
#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <limits>

namespace tw::render {

namespace {

// GL takes a byte offset into the bound buffer in the form of a pointer; the result is never
// dereferenced.
const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The instance block is bound at this point for the surface shader.
constexpr GLuint kInstanceBlockBinding = 0;
// An instance takes 64 bytes, so the 16384 bytes hold 256 copies. Changing either number means
// changing the shader's block with it.
constexpr std::size_t kInstanceBlockBytes = kMaxCopiesPerDraw * sizeof(InstanceData);
static_assert(kInstanceBlockBytes == 16384,
              "the surface shader's block size, and the least block size GL promises");

} // namespace

// `init` creates these objects together, after the last step that can fail, so the one name
// answers for all of them. GL never hands out 0 as a name. The context must still be current here.
Renderer::~Renderer() {
    if (emptyVertexArray_ != 0) {
        gl.DeleteBuffers(1, &particleCorners_);
        gl.DeleteVertexArrays(1, &emptyVertexArray_);
        gl.DeleteVertexArrays(1, &particleVertexArray_);
        gl.DeleteVertexArrays(1, &shadowVertexArray_);
    }
}

// Needs a current GL context. Every step that can fail comes before the first vertex array is
// made, and the first failure returns false with the failing shader named in `error`; the UI's
// message is passed on as it is.
bool Renderer::init(std::string& error) {
    const bool es = glIsEs();
    for (const bool flat : {false, true}) {
        for (const bool textured : {false, true}) {
            if (!buildLit(litProgram(flat, textured), flat, textured, es, error)) {
                error = "surface shader: " + error;
                return false;
            }
        }
    }
    for (int look = 0; look < kGroundLooks; ++look) {
        if (!buildGround(ground_[look], look, es, error)) {
            error = "ground shader: " + error;
            return false;
        }
    }
    // GetString may return null, and the name is then empty, matches nothing below and leaves the
    // layered look preferred. Searching for "oftware" finds both "Software" and "software".
    // Renderers that work on the CPU get the single detail picture where there is one, which takes
    // fewer texture reads per pixel.
    const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    const std::string name = renderer != nullptr ? renderer : "";
    preferLayered_ = name.find("llvmpipe") == std::string::npos &&
                     name.find("softpipe") == std::string::npos &&
                     name.find("oftware") == std::string::npos;
    if (!sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, es, error)) {
        error = "sky shader: " + error;
        return false;
    }
    if (!particle_.build(shaders::kParticleVertex, shaders::kParticleFragment, es, error)) {
        error = "particle shader: " + error;
        return false;
    }
    if (!shadow_.build(shaders::kShadowVertex, shaders::kShadowFragment, es, error)) {
        error = "shadow shader: " + error;
        return false;
    }
    if (!ui_.init(error)) {
        return false;
    }
    GLint alignment = 0;
    gl.GetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // `layOutInstances` divides by this value, so it is kept at 1 or more.
    instanceAlignment_ = static_cast<std::size_t>(std::max(alignment, 1));
    skyU_ = {sky_.uniform("uInverseViewRotationProjection"), sky_.uniform("uZenith"),
             sky_.uniform("uHorizon"), sky_.uniform("uGround")};
    particleU_ = {particle_.uniform("uViewProjection"), particle_.uniform("uCameraRight"),
                  particle_.uniform("uCameraUp")};
    shadowU_ = {shadow_.uniform("uViewProjection"), shadow_.uniform("uCameraPosition"),
                shadow_.uniform("uFogRange")};

    // The buffers must exist before the vertex arrays below are set up, because an attribute
    // pointer records the buffer bound at the moment of the call.
    instances_.create();
    particles_.create();
    shadows_.create();
    gl.GenVertexArrays(1, &emptyVertexArray_);

    // Particles: four shared corners, per-instance centre+size and colour.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    // The corners are written out as two triangles, six vertices around a centre at 0, so a puff
    // of size 1 spans one unit.
    gl.GenVertexArrays(1, &particleVertexArray_);
    gl.GenBuffers(1, &particleCorners_);
    gl.BindVertexArray(particleVertexArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // From here on the attributes come from the per-frame buffer. The array remembers that, so
    // `drawParticles` only has to bind the array.
    gl.BindBuffer(GL_ARRAY_BUFFER, particles_.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    gl.EnableVertexAttribArray(1);
    // Four floats are read starting at a vec3: the fourth is `size`, which therefore has to stay
    // directly behind `position` in ParticleInstance.
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(ParticleInstance, position)));
    // A divisor of 1 moves the attribute on once per puff instead of once per corner.
    gl.VertexAttribDivisor(1, 1);
    gl.EnableVertexAttribArray(2);
    // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(offsetof(ParticleInstance, colour)));
    gl.VertexAttribDivisor(2, 1);
    gl.BindVertexArray(0);

    // Shadows: world-space corners with their place in the patch and darkness.
    gl.GenVertexArrays(1, &shadowVertexArray_);
    gl.BindVertexArray(shadowVertexArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, shadows_.id());
    constexpr auto shadowStride = static_cast<GLsizei>(sizeof(ShadowVertex));
    static_assert(offsetof(ShadowVertex, alpha) ==
                      offsetof(ShadowVertex, patch) + sizeof(float) * 2,
                  "the shader reads the patch and the darkness as one vec3");
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, shadowStride,
                           offsetOf(offsetof(ShadowVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, shadowStride,
                           offsetOf(offsetof(ShadowVertex, patch)));
    gl.BindVertexArray(0);

    // A single opaque white pixel, handed to the UI renderer with every draw list.
    const std::uint8_t whitePixel[] = {255, 255, 255, 255};
    white_ = std::make_unique<Texture>(1, 1, whitePixel, Texture::Use::Ui);
    return true;
}

// Compiles one of four variants of the same source: the defines go in front of both stages, so the
// two agree on whether a value is interpolated or flat and on whether there is a texture. The
// locations are looked up once here, as they stay fixed for a linked program.
bool Renderer::buildLit(LitProgram& lit, bool flat, bool textured, bool es, std::string& error) {
    const std::string define = std::string(flat ? "#define FLAT flat\n#define FLAT_SHADED 1\n"
                                                : "#define FLAT\n#define FLAT_SHADED 0\n") +
                               (textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n");
    ShaderProgram& p = lit.program;
    if (!p.build(define + shaders::kLitVertex, define + shaders::kLitFragment, es, error)) {
        return false;
    }
    const GLuint block = gl.GetUniformBlockIndex(p.id(), "Instances");
    if (block == GL_INVALID_INDEX) {
        error = "no instance block";
        return false;
    }
    // Lit and ground programs all read their instances from this one binding point, so a window
    // bound once stays valid when the program changes.
    gl.UniformBlockBinding(p.id(), block, kInstanceBlockBinding);
    lit.verticesPerCopy = p.uniform("uVerticesPerCopy");
    lit.verticesPerCopyValue = -1; // a new program holds none of ours yet
    lit.viewProjection = p.uniform("uViewProjection");
    lit.cameraPosition = p.uniform("uCameraPosition");
    lit.texture = p.uniform("uTexture");
    lit.lightDirection = p.uniform("uLightDirection");
    lit.lightColour = p.uniform("uLightColour");
    lit.ambient = p.uniform("uAmbient");
    lit.fogRange = p.uniform("uFogRange");
    lit.fogColour = p.uniform("uFogColour");
    return true;
}

// The look's number becomes the value of GROUND, so look 1 compiles with "#define GROUND 1". The
// numbers used by the shader and the kGround constants have to agree.
bool Renderer::buildGround(GroundProgram& ground, int look, bool es, std::string& error) {
    const std::string define = "#define GROUND " + std::to_string(look) + "\n";
    ShaderProgram& p = ground.program;
    if (!p.build(define + shaders::kGroundVertex, define + shaders::kGroundFragment, es, error)) {
        return false;
    }
    const GLuint block = gl.GetUniformBlockIndex(p.id(), "Instances");
    if (block == GL_INVALID_INDEX) {
        error = "no instance block";
        return false;
    }
    gl.UniformBlockBinding(p.id(), block, kInstanceBlockBinding);
    ground.viewProjection = p.uniform("uViewProjection");
    ground.cameraPosition = p.uniform("uCameraPosition");
    ground.lightDirection = p.uniform("uLightDirection");
    ground.lightColour = p.uniform("uLightColour");
    ground.ambient = p.uniform("uAmbient");
    ground.fogRange = p.uniform("uFogRange");
    ground.fogColour = p.uniform("uFogColour");
    ground.detail = p.uniform("uDetail");
    ground.detailRepeat = p.uniform("uDetailRepeat");
    // GL wants each array element's full name. These tables must grow with `GroundLayers::kMax`: a
    // larger size would leave null names at their ends.
    static constexpr std::array<const char*, GroundLayers::kMax> kColours{
        "uLayerColour[0]", "uLayerColour[1]", "uLayerColour[2]", "uLayerColour[3]",
        "uLayerColour[4]"};
    static constexpr std::array<const char*, GroundLayers::kMax> kRepeats{
        "uLayerRepeat[0]", "uLayerRepeat[1]", "uLayerRepeat[2]", "uLayerRepeat[3]",
        "uLayerRepeat[4]"};
    static constexpr std::array<const char*, GroundLayers::kMax> kLayers{
        "uLayer0", "uLayer1", "uLayer2", "uLayer3", "uLayer4"};
    for (std::size_t k = 0; k < GroundLayers::kMax; ++k) {
        ground.colours[k] = p.uniform(kColours[k]);
        ground.repeats[k] = p.uniform(kRepeats[k]);
        ground.layers[k] = p.uniform(kLayers[k]);
    }
    return true;
}

// The layers' colours and the look's pictures: the detail on unit 0, or the layers' on 0 to 4.
void Renderer::useGround(GroundProgram& program, const GroundLayers& layers, int look) {
    // Uniform calls act on the program in use, so this has to come first.
    gl.UseProgram(program.program.id());
    for (std::size_t k = 0; k < GroundLayers::kMax; ++k) {
        gl.Uniform3f(program.colours[k], layers.colours[k].r, layers.colours[k].g,
                     layers.colours[k].b);
        // The colours serve every look, but the layers' pictures and repeats only the layered one.
        // Skipping them here also keeps null pictures from being read below.
        if (look != kGroundLayered) {
            continue;
        }
        gl.Uniform1f(program.repeats[k], layers.repeats[k]);
        // A sampler is given the number of its texture unit, not the texture's name.
        gl.Uniform1i(program.layers[k], static_cast<GLint>(k));
        gl.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + k));
        gl.BindTexture(GL_TEXTURE_2D, layers.textures[k]->id());
    }
    if (look == kGroundDetail) {
        gl.Uniform1f(program.detailRepeat, layers.detailRepeat);
        gl.Uniform1i(program.detail, 0);
        // Binds to unit 0 without selecting it, relying on `drawBatches` and the end of this
        // function to leave that unit active.
        gl.BindTexture(GL_TEXTURE_2D, layers.detail->id());
    }
    // The batch loop binds plain textures without choosing a unit, so unit 0 must be active again.
    gl.ActiveTexture(GL_TEXTURE0);
}

// With all five pictures and a detail picture, a hardware renderer gets the layers and a software
// one the detail; without a detail both get the layers. Everything else falls to the detail look,
// which reads `detail`, so ask only for layers whose `textured()` holds.
int Renderer::texturedLook(const GroundLayers& layers) const {
    if (layers.layered() && (preferLayered_ || layers.detail == nullptr)) {
        return kGroundLayered;
    }
    return kGroundDetail;
}

// Call before the frame's first `drawView` or `drawUi`: both read the size stored here, and the
// statistics add up over all views until the next call.
void Renderer::beginFrame(int targetWidth, int targetHeight) {
    targetWidth_ = targetWidth;
    targetHeight_ = targetHeight;
    stats_ = {};
}

void Renderer::drawView(const ViewTarget& target, RenderQueue& queue, const Lighting& lighting,
                        std::vector<ParticleInstance>& particles) {
    // The viewport is given in fractions of the target: (0.5, 0, 0.5, 1) on 1280 by 720 becomes x
    // 640, y 0, width 640, height 720. GL counts y from the bottom.
    const auto x =
        static_cast<GLint>(std::lround(target.viewport.x * static_cast<float>(targetWidth_)));
    const auto y =
        static_cast<GLint>(std::lround(target.viewport.y * static_cast<float>(targetHeight_)));
    const auto w =
        static_cast<GLsizei>(std::lround(target.viewport.z * static_cast<float>(targetWidth_)));
    const auto h =
        static_cast<GLsizei>(std::lround(target.viewport.w * static_cast<float>(targetHeight_)));
    gl.Viewport(x, y, w, h);
    // Scissor keeps a camera's clear inside its own part of the target.
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(x, y, w, h);
    // Clearing depth obeys the depth mask, so writing has to be on before the clear.
    gl.DepthMask(GL_TRUE);
    switch (target.clear) {
    case ClearMode::Sky:
        // The sky is drawn behind the opaque geometry, where it shows.
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::SolidColour:
        gl.ClearColor(target.clearColour.r, target.clearColour.g, target.clearColour.b,
                      target.clearColour.a);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the colours already in the target, so this camera draws over an earlier one without
    // being hidden by its depths.
    case ClearMode::DepthOnly:
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::Nothing:
        break;
    }
    // Rebuilds the queue's instances and batches for this camera; the count and the draws below
    // read that result.
    queue.prepare(target.view);
    stats_.culled += static_cast<int>(queue.culledCount());
    // The order matters for blending: shadows darken what the batches drew, and puffs cover both.
    // Neither shadows nor puffs write depth.
    drawBatches(target, queue, lighting);
    drawShadows(target, queue, lighting);
    drawParticles(target, particles);
    gl.Disable(GL_SCISSOR_TEST);
}

void Renderer::drawSky(const ViewTarget& target, const Lighting& lighting) {
    // Dropping the translation leaves only where the camera looks, so the sky stays put as the
    // camera moves. The inverse takes a point on the screen back to its direction in the world.
    glm::mat4 rotation = target.view.view;
    rotation[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::mat4 inverse = glm::inverse(target.view.projection * rotation);
    // The full-screen triangle faces either way depending on the view: culling must be off. It
    // lies on the far plane, so the depth test keeps it to the pixels nothing opaque covers and
    // the software renderer shades no pixel twice.
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_DEPTH_TEST);
    // Cleared depth is 1, exactly that of the far plane, so a plain "less" test would reject the
    // sky everywhere.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.UseProgram(sky_.id());
    gl.UniformMatrix4fv(skyU_.inverse, 1, GL_FALSE, glm::value_ptr(inverse));
    gl.Uniform3f(skyU_.zenith, lighting.sky.zenith.r, lighting.sky.zenith.g, lighting.sky.zenith.b);
    gl.Uniform3f(skyU_.horizon, lighting.sky.horizon.r, lighting.sky.horizon.g,
                 lighting.sky.horizon.b);
    gl.Uniform3f(skyU_.ground, lighting.sky.ground.r, lighting.sky.ground.g, lighting.sky.ground.b);
    // The draw uses no vertex attributes, but a core profile still demands a bound vertex array.
    gl.BindVertexArray(emptyVertexArray_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Only depth writing is put back. Program, vertex array, culling and blending stay as set
    // here, and `drawBatches` has to allow for that.
    gl.DepthMask(GL_TRUE);
}

// Each draw reads its instances through its own window on one buffer: the instances of up
// to `copies()` consecutive items of a batch, starting at an offset GL accepts.
void Renderer::layOutInstances(const RenderQueue& queue) {
    const std::vector<InstanceData>& instances = queue.instances();
    draws_.clear();
    instanceBytes_.clear();
    for (const Batch& batch : queue.batches()) {
        const auto perDraw = static_cast<std::uint32_t>(batch.mesh->copies());
        // A batch larger than the mesh's copies is split: 600 instances at 256 copies give draws
        // of 256, 256 and 88. `copies()` must be at least 1, or the loop would not advance.
        for (std::uint32_t first = 0; first < batch.instanceCount; first += perDraw) {
            const std::uint32_t count = std::min(perDraw, batch.instanceCount - first);
            const auto* from =
                reinterpret_cast<const std::byte*>(&instances[batch.firstInstance + first]);
            const std::size_t bytes = count * sizeof(InstanceData);
            // The tiles of a terrain draw one after another with the same single instance: they
            // share its window, so the draws between them rebind nothing.
            if (!draws_.empty() && draws_.back().count == count &&
                std::memcmp(&instanceBytes_[draws_.back().offset], from, bytes) == 0) {
                // Only the previous draw's window is compared, and the counts are checked first so
                // that memcmp stays within the bytes that window holds.
                draws_.push_back({&batch, count, draws_.back().offset});
                continue;
            }
            // Rounds up to the next multiple of the alignment: with 64 bytes stored and an
            // alignment of 256, (64 + 255) / 256 * 256 gives 256. The resize fills the gap with
            // zeros.
            const std::size_t offset = (instanceBytes_.size() + instanceAlignment_ - 1) /
                                       instanceAlignment_ * instanceAlignment_;
            instanceBytes_.resize(offset);
            instanceBytes_.insert(instanceBytes_.end(), from, from + bytes);
            // Holds a pointer into the queue's batches, so the draws are good only until the queue
            // is prepared again.
            draws_.push_back({&batch, count, offset});
        }
    }
    // Every window is bound at the block's full size, so the last one must not run off the end.
    if (!draws_.empty()) {
        // With a last window at offset 256 holding one instance, the buffer grows from 320 to 256
        // + 16384 = 16640 bytes.
        instanceBytes_.resize(
            std::max(instanceBytes_.size(), draws_.back().offset + kInstanceBlockBytes));
    }
}

void Renderer::drawBatches(const ViewTarget& target, const RenderQueue& queue,
                           const Lighting& lighting) {
    const bool sky = target.clear == ClearMode::Sky;
    if (queue.batches().empty()) {
        // With a sky the colours were not cleared, so it must be drawn even when no item is
        // visible.
        if (sky) {
            drawSky(target, lighting);
        }
        return;
    }
    layOutInstances(queue);
    // One upload serves the whole view; the loop below only moves the window.
    instances_.fill(GL_UNIFORM_BUFFER, instanceBytes_.data(), instanceBytes_.size());

    const glm::mat4 viewProjection = target.view.projection * target.view.view;
    // The shaders want the direction towards the light, the reverse of the way it shines. The
    // sun's direction must not be zero, as it could not be normalised.
    const glm::vec3 toLight = -glm::normalize(lighting.sun.direction);
    const glm::vec3 light = lighting.sun.colour * lighting.sun.intensity;
    // Uniform values belong to their program, so each variant gets the view's values once here and
    // the loop can switch programs without setting them again.
    for (const auto& row : lit_) {
        for (const LitProgram& lit : row) {
            gl.UseProgram(lit.program.id());
            gl.UniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            gl.Uniform3f(lit.cameraPosition, target.view.position.x, target.view.position.y,
                         target.view.position.z);
            gl.Uniform1i(lit.texture, 0);
            gl.Uniform3f(lit.lightDirection, toLight.x, toLight.y, toLight.z);
            gl.Uniform3f(lit.lightColour, light.r, light.g, light.b);
            gl.Uniform3f(lit.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
            // The third number switches the fog on or off in the shader.
            gl.Uniform3f(lit.fogRange, lighting.fog.start, lighting.fog.end,
                         lighting.fog.enabled ? 1.0f : 0.0f);
            gl.Uniform3f(lit.fogColour, lighting.fog.colour.r, lighting.fog.colour.g,
                         lighting.fog.colour.b);
        }
    }
    for (const GroundProgram& ground : ground_) {
        gl.UseProgram(ground.program.id());
        gl.UniformMatrix4fv(ground.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        gl.Uniform3f(ground.cameraPosition, target.view.position.x, target.view.position.y,
                     target.view.position.z);
        gl.Uniform3f(ground.lightDirection, toLight.x, toLight.y, toLight.z);
        gl.Uniform3f(ground.lightColour, light.r, light.g, light.b);
        gl.Uniform3f(ground.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
        gl.Uniform3f(ground.fogRange, lighting.fog.start, lighting.fog.end,
                     lighting.fog.enabled ? 1.0f : 0.0f);
        gl.Uniform3f(ground.fogColour, lighting.fog.colour.r, lighting.fog.colour.g,
                     lighting.fog.colour.b);
    }
    // These mirror what the loop has bound. They start at values no draw can have, such as a
    // window at -1, so the first draw binds everything it needs.
    const void* boundProgram = nullptr;
    const GroundLayers* boundGround = nullptr;
    int boundGroundLook = kGroundPlain;
    GLintptr boundWindow = -1;
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW); // see ViewMath.h
    gl.Disable(GL_POLYGON_OFFSET_FILL);

    GLuint boundVertexArray = 0;
    const Texture* boundTexture = nullptr;
    bool blending = false;
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    bool skyDrawn = !sky;
    for (const Draw& draw : draws_) {
        const Batch& batch = *draw.batch;
        // The queue puts opaque batches before transparent ones, so this is entered at most once
        // per view, and blending then stays on to the end.
        if (batch.transparent != blending) {
            blending = batch.transparent;
            if (!skyDrawn) {
                // Opaque items come first: the sky goes behind them, under what blends.
                skyDrawn = true;
                drawSky(target, lighting);
                // `drawSky` has replaced the program and the vertex array, so both are forgotten
                // and bound again below. It touches neither textures nor the instance window, so
                // those records still hold.
                boundProgram = nullptr;
                boundVertexArray = 0;
                gl.Enable(GL_CULL_FACE);
            }
            // Has to follow the sky, which turns blending off and depth writing on.
            gl.Enable(GL_BLEND);
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent items are still hidden by opaque ones, but leave no depth that would cut
            // off what blends after them.
            gl.DepthMask(GL_FALSE);
        }
        const GpuMesh* mesh = batch.mesh;
        // Terrain tiles share their vertex arrays, so a run of them binds one.
        if (mesh->vertexArray() != boundVertexArray) {
            boundVertexArray = mesh->vertexArray();
            gl.BindVertexArray(boundVertexArray);
        }
        if (static_cast<GLintptr>(draw.offset) != boundWindow) {
            boundWindow = static_cast<GLintptr>(draw.offset);
            // The range is always the full block, even for one instance, because GL needs the
            // shader's whole block backed by the buffer.
            gl.BindBufferRange(GL_UNIFORM_BUFFER, kInstanceBlockBinding, instances_.id(),
                               boundWindow, static_cast<GLsizeiptr>(kInstanceBlockBytes));
        }
        if (batch.ground != nullptr) {
            const int look = batch.groundTextured ? texturedLook(*batch.ground) : kGroundPlain;
            GroundProgram& ground = ground_[look];
            // Terrains share the ground programs, so other layers need their colours and pictures
            // loaded even when the program stays the same.
            if (&ground != boundProgram || batch.ground != boundGround || look != boundGroundLook) {
                boundProgram = &ground;
                boundGround = batch.ground;
                boundGroundLook = look;
                useGround(ground, *batch.ground, look);
                // The layers took the texture units; the next textured mesh binds its own.
                boundTexture = nullptr;
            }
            drawBatch(batch, draw);
            continue;
        }
        LitProgram* program = &litProgram(mesh->flatShaded(), batch.texture != nullptr);
        if (program != boundProgram) {
            boundProgram = program;
            boundGround = nullptr;
            gl.UseProgram(program->program.id());
        }
        // Any count past a mesh's own vertices reads every vertex as copy 0, so meshes without
        // copies (terrain tiles) share one value and a run of them sets no uniform.
        const GLint verticesPerCopy =
            mesh->copies() > 1 ? mesh->verticesPerCopy() : std::numeric_limits<GLint>::max();
        // The value is remembered with the program, not with the loop, since GL keeps it across
        // views and frames.
        if (program->verticesPerCopyValue != verticesPerCopy) {
            program->verticesPerCopyValue = verticesPerCopy;
            gl.Uniform1i(program->verticesPerCopy, verticesPerCopy);
        }
        // An untextured draw leaves the last texture bound, so a later draw with the same texture
        // needs no new bind.
        if (batch.texture != nullptr && batch.texture != boundTexture) {
            boundTexture = batch.texture;
            gl.BindTexture(GL_TEXTURE_2D, boundTexture->id());
        }
        drawBatch(batch, draw);
    }
    // No transparent batch came up, so the sky is still due, behind everything drawn.
    if (!skyDrawn) {
        drawSky(target, lighting);
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

// Draws several instances with one plain indexed call, as the index buffer repeats the mesh once
// per copy. 36 indices and a count of 10 draw 360 indices, or 120 triangles. `first` counts
// indices and becomes bytes: 72 two-byte indices start at byte 144. Program, vertex array and
// instance window must already be bound.
void Renderer::drawBatch(const Batch& batch, const Draw& draw) {
    const GpuMesh& mesh = *batch.mesh;
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.count * draw.count),
                    mesh.indexType(),
                    reinterpret_cast<const void*>(batch.indices.first * mesh.indexBytes()));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(draw.count);
    stats_.triangles += static_cast<int>(batch.indices.count / 3 * draw.count);
}

// Over the opaque ground and the skid marks on it, under the puffs in the air. The patches lie a
// little above the ground and are pulled further towards the camera, so they never flicker
// through it.
void Renderer::drawShadows(const ViewTarget& target, const RenderQueue& queue,
                           const Lighting& lighting) {
    const std::vector<ShadowVertex>& shadows = queue.shadows();
    if (shadows.empty()) {
        return;
    }
    const glm::mat4 viewProjection = target.view.projection * target.view.view;
    gl.UseProgram(shadow_.id());
    gl.UniformMatrix4fv(shadowU_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.Uniform3f(shadowU_.cameraPosition, target.view.position.x, target.view.position.y,
                 target.view.position.z);
    gl.Uniform3f(shadowU_.fogRange, lighting.fog.start, lighting.fog.end,
                 lighting.fog.enabled ? 1.0f : 0.0f);
    gl.BindVertexArray(shadowVertexArray_);
    shadows_.fill(GL_ARRAY_BUFFER, shadows.data(), shadows.size() * sizeof(ShadowVertex));
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    // The patches show whichever way their corners wind.
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Negative values bring the depths nearer; the first grows with the patch's slope to the
    // viewer, the second is a constant step.
    gl.PolygonOffset(-1.0f, -4.0f);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shadows.size()));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(shadows.size() / 3);
    // Switched off again so the puffs drawn next keep their true depths.
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

void Renderer::drawParticles(const ViewTarget& target, std::vector<ParticleInstance>& particles) {
    if (particles.empty()) {
        return;
    }
    const glm::vec3 eye = target.view.position;
    // Sorts the caller's list in place, farthest first, because blending needs the back drawn
    // before the front. Squared distances give the same order without a root: puffs 3 and 4 away
    // compare as 9 and 16, and the second goes first. Each view sorts again for its own eye.
    std::sort(particles.begin(), particles.end(),
              [&](const ParticleInstance& a, const ParticleInstance& b) {
                  const glm::vec3 da = a.position - eye;
                  const glm::vec3 db = b.position - eye;
                  return glm::dot(da, da) > glm::dot(db, db);
              });
    const glm::mat4 viewProjection = target.view.projection * target.view.view;
    // The camera's right and up axes are the first two rows of the view's rotation.
    const glm::vec3 right{target.view.view[0][0], target.view.view[1][0], target.view.view[2][0]};
    const glm::vec3 up{target.view.view[0][1], target.view.view[1][1], target.view.view[2][1]};
    gl.UseProgram(particle_.id());
    gl.UniformMatrix4fv(particleU_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.Uniform3f(particleU_.right, right.x, right.y, right.z);
    gl.Uniform3f(particleU_.up, up.x, up.y, up.z);
    gl.BindVertexArray(particleVertexArray_);
    // Must come after the sort, since instances are drawn in the order they lie in the buffer.
    particles_.fill(GL_ARRAY_BUFFER, particles.data(), particles.size() * sizeof(ParticleInstance));
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Disable(GL_CULL_FACE);
    // Puffs are tested against the scene but do not hide one another, so overlapping ones blend.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles.size()));
    ++stats_.drawCalls;
    stats_.particles += static_cast<int>(particles.size());
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

// Uses the whole target's size from `beginFrame`, not a camera's viewport, and needs the white
// texture that a successful `init` made. The value returned is added to the frame's draw calls.
void Renderer::drawUi(const ui::UiDrawList& list) {
    stats_.drawCalls += ui_.draw(list, targetWidth_, targetHeight_, *white_);
}

} // namespace tw::render
