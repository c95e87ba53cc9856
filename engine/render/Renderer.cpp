#include "engine/render/Renderer.h"

#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace tw::render {

namespace {

const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void pointInstanceAttributes(std::size_t firstInstance) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = firstInstance * sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        gl.VertexAttribPointer(
            kAttribModel0 + column, 4, GL_FLOAT, GL_FALSE, stride,
            offsetOf(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
    }
    gl.VertexAttribPointer(kAttribInstanceColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(base + offsetof(InstanceData, colour)));
}

// Enabling is recorded in the mesh's vertex array, so doing it again is cheap and idempotent.
void enableInstanceAttributes() {
    for (GLuint slot = kAttribModel0; slot <= kAttribInstanceColour; ++slot) {
        gl.EnableVertexAttribArray(slot);
        gl.VertexAttribDivisor(slot, 1);
    }
}

} // namespace

Renderer::~Renderer() {
    if (emptyVertexArray_ != 0) {
        gl.DeleteBuffers(1, &particleCorners_);
        gl.DeleteVertexArrays(1, &emptyVertexArray_);
        gl.DeleteVertexArrays(1, &particleVertexArray_);
    }
}

bool Renderer::init(std::string& error) {
    const bool es = glIsEs();
    if (!lit_.build(shaders::kLitVertex, shaders::kLitFragment, es, error)) {
        error = "surface shader: " + error;
        return false;
    }
    if (!sky_.build(shaders::kSkyVertex, shaders::kSkyFragment, es, error)) {
        error = "sky shader: " + error;
        return false;
    }
    if (!particle_.build(shaders::kParticleVertex, shaders::kParticleFragment, es, error)) {
        error = "particle shader: " + error;
        return false;
    }
    if (!ui_.init(error)) {
        return false;
    }
    litU_ = {lit_.uniform("uViewProjection"), lit_.uniform("uCameraPosition"),
             lit_.uniform("uTexture"),        lit_.uniform("uLightDirection"),
             lit_.uniform("uLightColour"),    lit_.uniform("uAmbient"),
             lit_.uniform("uFogRange"),       lit_.uniform("uFogColour")};
    skyU_ = {sky_.uniform("uInverseViewRotationProjection"), sky_.uniform("uZenith"),
             sky_.uniform("uHorizon"), sky_.uniform("uGround")};
    particleU_ = {particle_.uniform("uViewProjection"), particle_.uniform("uCameraRight"),
                  particle_.uniform("uCameraUp")};

    instances_.create();
    particles_.create();
    gl.GenVertexArrays(1, &emptyVertexArray_);

    // Particles: four shared corners, per-instance centre+size and colour.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    gl.GenVertexArrays(1, &particleVertexArray_);
    gl.GenBuffers(1, &particleCorners_);
    gl.BindVertexArray(particleVertexArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.BindBuffer(GL_ARRAY_BUFFER, particles_.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                           offsetOf(offsetof(ParticleInstance, position)));
    gl.VertexAttribDivisor(1, 1);
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(offsetof(ParticleInstance, colour)));
    gl.VertexAttribDivisor(2, 1);
    gl.BindVertexArray(0);

    const std::uint8_t whitePixel[] = {255, 255, 255, 255};
    white_ = std::make_unique<Texture>(1, 1, whitePixel, Texture::Use::Ui);
    return true;
}

void Renderer::beginFrame(int targetWidth, int targetHeight) {
    targetWidth_ = targetWidth;
    targetHeight_ = targetHeight;
    stats_ = {};
}

void Renderer::drawView(const ViewTarget& target, RenderQueue& queue, const Lighting& lighting,
                        std::vector<ParticleInstance>& particles) {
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
    gl.DepthMask(GL_TRUE);
    switch (target.clear) {
    case ClearMode::Sky:
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        drawSky(target, lighting);
        break;
    case ClearMode::SolidColour:
        gl.ClearColor(target.clearColour.r, target.clearColour.g, target.clearColour.b,
                      target.clearColour.a);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::DepthOnly:
        gl.Clear(GL_DEPTH_BUFFER_BIT);
        break;
    case ClearMode::Nothing:
        break;
    }
    queue.prepare(target.view);
    stats_.culled += static_cast<int>(queue.culledCount());
    drawBatches(target, queue, lighting);
    drawParticles(target, particles);
    gl.Disable(GL_SCISSOR_TEST);
}

void Renderer::drawSky(const ViewTarget& target, const Lighting& lighting) {
    glm::mat4 rotation = target.view.view;
    rotation[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::mat4 inverse = glm::inverse(target.view.projection * rotation);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.UseProgram(sky_.id());
    gl.UniformMatrix4fv(skyU_.inverse, 1, GL_FALSE, glm::value_ptr(inverse));
    gl.Uniform3f(skyU_.zenith, lighting.sky.zenith.r, lighting.sky.zenith.g, lighting.sky.zenith.b);
    gl.Uniform3f(skyU_.horizon, lighting.sky.horizon.r, lighting.sky.horizon.g,
                 lighting.sky.horizon.b);
    gl.Uniform3f(skyU_.ground, lighting.sky.ground.r, lighting.sky.ground.g, lighting.sky.ground.b);
    gl.BindVertexArray(emptyVertexArray_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

void Renderer::drawBatches(const ViewTarget& target, const RenderQueue& queue,
                           const Lighting& lighting) {
    const std::vector<InstanceData>& instances = queue.instances();
    if (instances.empty()) {
        return;
    }
    instances_.fill(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(InstanceData));

    const glm::mat4 viewProjection = target.view.projection * target.view.view;
    const glm::vec3 toLight = -glm::normalize(lighting.sun.direction);
    const glm::vec3 light = lighting.sun.colour * lighting.sun.intensity;
    gl.UseProgram(lit_.id());
    gl.UniformMatrix4fv(litU_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    gl.Uniform3f(litU_.cameraPosition, target.view.position.x, target.view.position.y,
                 target.view.position.z);
    gl.Uniform1i(litU_.texture, 0);
    gl.Uniform3f(litU_.lightDirection, toLight.x, toLight.y, toLight.z);
    gl.Uniform3f(litU_.lightColour, light.r, light.g, light.b);
    gl.Uniform3f(litU_.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    gl.Uniform3f(litU_.fogRange, lighting.fog.start, lighting.fog.end,
                 lighting.fog.enabled ? 1.0f : 0.0f);
    gl.Uniform3f(litU_.fogColour, lighting.fog.colour.r, lighting.fog.colour.g,
                 lighting.fog.colour.b);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW); // see ViewMath.h

    const GpuMesh* boundMesh = nullptr;
    const Texture* boundTexture = nullptr;
    bool blending = false;
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    gl.BindTexture(GL_TEXTURE_2D, white_->id());
    for (const Batch& batch : queue.batches()) {
        if (batch.transparent != blending) {
            blending = batch.transparent;
            if (blending) {
                gl.Enable(GL_BLEND);
                gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                gl.DepthMask(GL_FALSE);
            }
        }
        if (batch.mesh != boundMesh) {
            boundMesh = batch.mesh;
            gl.BindVertexArray(boundMesh->vertexArray());
            // The instance attributes read the shared instance buffer, not the mesh's own.
            gl.BindBuffer(GL_ARRAY_BUFFER, instances_.id());
            enableInstanceAttributes();
        }
        if (batch.texture != boundTexture) {
            boundTexture = batch.texture;
            gl.BindTexture(GL_TEXTURE_2D,
                           boundTexture != nullptr ? boundTexture->id() : white_->id());
        }
        pointInstanceAttributes(batch.firstInstance);
        gl.DrawElementsInstanced(GL_TRIANGLES, boundMesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                                 static_cast<GLsizei>(batch.instanceCount));
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(batch.instanceCount);
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
}

void Renderer::drawParticles(const ViewTarget& target, std::vector<ParticleInstance>& particles) {
    if (particles.empty()) {
        return;
    }
    const glm::vec3 eye = target.view.position;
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
    particles_.fill(GL_ARRAY_BUFFER, particles.data(), particles.size() * sizeof(ParticleInstance));
    gl.Enable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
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

void Renderer::drawUi(const ui::UiDrawList& list) {
    stats_.drawCalls += ui_.draw(list, targetWidth_, targetHeight_, *white_);
}

} // namespace tw::render
