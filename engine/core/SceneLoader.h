#pragma once

#include "engine/core/Status.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw {

class Engine;
class SceneObject;

// A scene read and built, not yet in the world: nothing in it has run.
struct StagedScene {
    StagedScene();
    ~StagedScene();
    StagedScene(const StagedScene&) = delete;
    StagedScene& operator=(const StagedScene&) = delete;

    struct Document;
    std::filesystem::path file;
    std::unique_ptr<Document> document;
    // One tree per root object, root first, in file order.
    std::vector<std::vector<std::unique_ptr<SceneObject>>> trees;
};

// Reads scene data (the format is in SCENES.md); the only part of the engine core that knows
// JSON.
class SceneLoader {
public:
    static Status readSceneList(const std::filesystem::path& file, std::vector<std::string>& names);
    // Reads and parses the file.
    static Status parse(const std::filesystem::path& file, StagedScene& staged);
    // Builds the parsed scene's objects and resolves its references.
    static Status build(Engine& engine, StagedScene& staged);
    // Builds templates/NAME.json into the engine's template store; the root, or null with the
    // reason in `error`.
    static SceneObject* loadTemplate(Engine& engine, const std::string& name, std::string& error);

    // Builds object trees from entries (internal to the loader).
    class Builder;
};

} // namespace tw
