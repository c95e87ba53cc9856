/*
 * Keeps two separate tables, one for mesh sources and one for textures, that turn a source string
 * into a small number and back. Other code indexes its own lists by these numbers, so a number
 * keeps its meaning until the process ends and nothing here removes an entry.
 */
#include "engine/render/ResourceIds.h"

#include <deque>
#include <unordered_map>

namespace tw::render {

namespace {

class Interned {
public:
    std::uint32_t intern(std::string_view source) {
        if (const auto it = ids_.find(std::string(source)); it != ids_.end()) {
            return it->second;
        }
        sources_.emplace_back(source);
        // The size is read after the append, so the first source gets 1 and 0 stays free for
        // "none"; source() takes the 1 off again.
        const auto id = static_cast<std::uint32_t>(sources_.size());
        ids_.emplace(sources_.back(), id);
        return id;
    }
    const std::string& source(std::uint32_t id) const {
        // One shared empty string, so that an unknown number can still be answered with a
        // reference that outlives the call.
        static const std::string none;
        return id == 0 || id > sources_.size() ? none : sources_[id - 1];
    }

private:
    std::deque<std::string> sources_; // stable addresses for the ids' lifetime
    std::unordered_map<std::string, std::uint32_t> ids_;
};

Interned& meshes() {
    static Interned table;
    return table;
}

Interned& textures() {
    static Interned table;
    return table;
}

} // namespace

std::uint32_t internMeshSource(std::string_view source) {
    return source.empty() ? 0 : meshes().intern(source);
}

std::uint32_t internTextureSource(std::string_view source) {
    return source.empty() ? 0 : textures().intern(source);
}

const std::string& meshSource(std::uint32_t id) {
    return meshes().source(id);
}

const std::string& textureSource(std::uint32_t id) {
    return textures().source(id);
}

std::uint64_t newInstanceId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

std::string shapeSource(std::string_view shape) {
    return "shape:" + std::string(shape);
}

std::string dataSource(std::string_view json) {
    return "data:" + std::string(json);
}

std::string modelSource(std::string_view fileAndNode) {
    return "model:" + std::string(fileAndNode);
}

bool namesModel(std::string_view mesh) {
    const std::string_view file = mesh.substr(0, mesh.find('#'));
    return file.ends_with(".glb");
}

} // namespace tw::render
