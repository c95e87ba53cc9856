#pragma once

#include "engine/core/ColourTarget.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

#include <cstdint>
#include <string>

namespace tw {

// Draws a mesh at its object's placement: a built-in shape ("box", "sphere", "cylinder",
// "capsule", "plane"), a model file under the asset folder ("models/Tank.glb" whole, or one
// node of it, "models/Tank.glb#Turret", in the node's own space; see render::Model) or, with
// `mesh` empty, the shape described in `meshData` (see render::meshFromJson). Objects with the same
// mesh and texture are drawn together in one call.
class MeshRenderer : public Component, public ColourTarget {
    TW_COMPONENT(MeshRenderer)
public:
    static void describe(TypeBuilder<MeshRenderer>& t);

    // Read from scene data; change them later through the setters so the renderer notices.
    std::string mesh = "box";
    RawJson meshData;
    std::string texture; // a PNG under the asset folder; empty for plain colour

    Color color{1.0f};
    // Blended over what is behind; a colour with alpha below 1 blends as well.
    bool transparent = false;

    void setMesh(std::string shape);
    void setMeshData(std::string json);
    void setTexture(std::string path);

    std::uint32_t meshId() const { return meshId_; }
    std::uint32_t textureId() const { return textureId_; }

    Color animatedColour() const override { return color; }
    void setAnimatedColour(const Color& colour) override { color = colour; }

protected:
    void awake() override { refreshIds(); }

private:
    void refreshIds();

    std::uint32_t meshId_ = 0;
    std::uint32_t textureId_ = 0;
};

} // namespace tw
