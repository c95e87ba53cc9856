/*
 * Turns the component's mesh and texture descriptions into interned ids, which refreshIds
 * recomputes on awake and after each setter. Writing the fields directly leaves the ids stale
 * until then.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/ResourceIds.h"

namespace tw {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("meshData", &MeshRenderer::meshData)
        .field("color", &MeshRenderer::color)
        .field("texture", &MeshRenderer::texture)
        .field("transparent", &MeshRenderer::transparent);
}

void MeshRenderer::setMesh(std::string shape) {
    mesh = std::move(shape);
    refreshIds();
}

void MeshRenderer::setMeshData(std::string json) {
    // refreshIds reads meshData only while `mesh` is empty, so a name left here would hide the new
    // shape.
    mesh.clear();
    meshData.text = std::move(json);
    refreshIds();
}

void MeshRenderer::setTexture(std::string path) {
    texture = std::move(path);
    refreshIds();
}

void MeshRenderer::refreshIds() {
    if (mesh.empty()) {
        meshId_ = render::internMeshSource(render::dataSource(meshData.text));
    } else {
        meshId_ = render::internMeshSource(render::namesModel(mesh) ? render::modelSource(mesh)
                                                                    : render::shapeSource(mesh));
    }
    textureId_ = render::internTextureSource(texture);
}

} // namespace tw
