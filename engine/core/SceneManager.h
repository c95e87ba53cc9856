#pragma once

#include "engine/core/Signal.h"
#include "engine/core/Status.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Engine;
class SceneObject;
struct StagedScene;

// Progress of a scene loading over several frames.
class AsyncLoad {
public:
    const std::string& sceneName() const { return sceneName_; }
    // 0 when asked for, rising to 1 on the frame before the switch.
    float progress() const { return progress_; }
    // The new scene is in place.
    bool isDone() const { return done_; }
    // The load failed; nothing changed. The error is also logged.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::string error_;
};

// Scenes from data: the folder holds scenes.json (the scene list; a scene's build index is its
// place there), one NAME.json per scene and templates/NAME.json per template. The format is in
// engine/core/SCENES.md. Loads take effect at the end of the current frame; a scene that fails
// to load changes nothing.
class SceneManager {
public:
    SceneManager(Engine& engine, std::filesystem::path folder);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // The scene list, read on first use (empty, logged, when missing or malformed).
    const std::vector<std::string>& sceneNames();
    // -1 when the name is not in the list.
    int buildIndex(std::string_view name);

    // Asks for a load at the end of this frame. A name not in the list, or holding a path
    // separator or "..", is refused: logged, false, nothing changes. A later request replaces
    // an earlier one of the same frame.
    bool load(std::string_view name);
    bool load(int buildIndex);
    bool reload();
    // Loads over the next frames; null when refused.
    std::shared_ptr<const AsyncLoad> loadAsync(std::string_view name);
    // Loads at once; for start-up and tests, never from inside a frame.
    Status loadNow(std::string_view name);

    // Empty and -1 before the first load.
    const std::string& activeName() const { return activeName_; }
    int activeBuildIndex() const { return activeIndex_; }

    // Called after a scene is in place and its objects are awake: (name, build index).
    [[nodiscard]] Connection onLoaded(std::function<void(const std::string&, int)> listener) {
        return loaded_.connect(std::move(listener));
    }

    // The root of template `name` (templates/NAME.json), loaded once and kept for the engine's
    // life; null (logged) when the name is refused or the file fails to load.
    SceneObject* findTemplate(std::string_view name);

private:
    friend class Engine;
    friend class SceneLoader;
    struct Pending {
        std::string name;
        int buildIndex = -1;
        std::shared_ptr<AsyncLoad> async;
        std::unique_ptr<StagedScene> staged;
        int stage = 0;
    };

    std::optional<std::string> refuse(std::string_view name);
    // Runs at the end of every frame: advances or finishes the pending load.
    void endOfFrame();
    Status stage(Pending& pending);
    void commit(Pending& pending);
    void fail(Pending& pending, const std::string& message);

    Engine& engine_;
    std::filesystem::path folder_;
    std::optional<std::vector<std::string>> names_;
    std::unique_ptr<Pending> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
    Signal<const std::string&, int> loaded_;
    std::map<std::string, SceneObject*, std::less<>> templates_;
};

} // namespace tw
