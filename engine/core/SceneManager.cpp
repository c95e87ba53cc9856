/*
 * Queues scene requests and swaps the running scene for a new one at the end of a frame. A request
 * passes the name check and waits in pending_, where a newer one displaces it, until endOfFrame
 * takes it out. Files are parsed and objects built into a StagedScene first, and only commit
 * touches the engine's world, so a failure before that leaves the current scene running. loadNow
 * follows the same path at once, without the queue.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>

namespace tw {

namespace {
// Stages of a load over several frames: read, build, report 1, switch.
constexpr int kRead = 0;
constexpr int kBuild = 1;
constexpr int kReport = 2;
} // namespace

SceneManager::SceneManager(Engine& engine, std::filesystem::path folder)
    : engine_(engine), folder_(std::move(folder)) {}

// Defined here because the header only forward-declares StagedScene, and destroying pending_ needs
// the complete type.
SceneManager::~SceneManager() = default;

const std::vector<std::string>& SceneManager::sceneNames() {
    if (!names_) {
        // Filled before reading, so a failed read is logged once and not tried again.
        names_.emplace();
        if (Status read = SceneLoader::readSceneList(folder_ / "scenes.json", *names_); !read) {
            engine_.log().error(read.message());
        }
    }
    return *names_;
}

// A name listed twice gives its first place: with a, b, a, the name a is 0, never 2.
int SceneManager::buildIndex(std::string_view name) {
    const auto& names = sceneNames();
    const auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

std::optional<std::string> SceneManager::refuse(std::string_view name) {
    // The name becomes part of a file path in stage and endOfFrame, so it must not lead out of the
    // folder. Any ".." is refused, even inside a name such as "a..b".
    const bool unsafe = name.empty() || name.find('/') != std::string_view::npos ||
                        name.find('\\') != std::string_view::npos ||
                        name.find("..") != std::string_view::npos;
    if (unsafe || buildIndex(name) < 0) {
        return "scene '" + std::string(name) + "' is not in the scene list; not loaded";
    }
    return std::nullopt;
}

bool SceneManager::load(std::string_view name) {
    if (auto why = refuse(name)) {
        engine_.log().error(*why);
        return false;
    }
    // Must come before pending_ is replaced, so that a caller still holding the old handle sees it
    // fail.
    if (pending_ && pending_->async) {
        pending_->async->error_ = "replaced by a later load";
    }
    pending_ = std::make_unique<Pending>();
    pending_->name = std::string(name);
    pending_->buildIndex = buildIndex(name);
    return true;
}

bool SceneManager::load(int buildIndex) {
    const auto& names = sceneNames();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names.size())) {
        engine_.log().error("no scene has build index " + std::to_string(buildIndex));
        return false;
    }
    // Goes through the name, so a listed name that refuse rejects fails here too, even with an
    // index in range.
    return load(names[static_cast<std::size_t>(buildIndex)]);
}

bool SceneManager::reload() {
    if (activeName_.empty()) {
        engine_.log().error("no scene to reload");
        return false;
    }
    return load(std::string(activeName_));
}

std::shared_ptr<const AsyncLoad> SceneManager::loadAsync(std::string_view name) {
    if (!load(name)) {
        return nullptr;
    }
    // load has just created a fresh pending_, and setting async on it is what makes endOfFrame
    // spread the work over frames.
    pending_->async = std::make_shared<AsyncLoad>();
    pending_->async->sceneName_ = pending_->name;
    return pending_->async;
}

Status SceneManager::loadNow(std::string_view name) {
    if (engine_.inFrame()) {
        const std::string why = "loadNow is for outside frames; use load";
        engine_.log().error(why);
        return Status::failure(why);
    }
    if (auto why = refuse(name)) {
        engine_.log().error(*why);
        return Status::failure(*why);
    }
    Pending pending;
    pending.name = std::string(name);
    pending.buildIndex = buildIndex(name);
    if (Status staged = stage(pending); !staged) {
        engine_.log().error(staged.message());
        return staged;
    }
    commit(pending);
    return Status::success();
}

Status SceneManager::stage(Pending& pending) {
    pending.staged = std::make_unique<StagedScene>();
    if (Status parsed = SceneLoader::parse(folder_ / (pending.name + ".json"), *pending.staged);
        !parsed) {
        return parsed;
    }
    return SceneLoader::build(engine_, *pending.staged);
}

void SceneManager::endOfFrame() {
    if (!pending_) {
        return;
    }
    // Held here while it is worked on: a scene-loaded listener may ask for the next load.
    std::unique_ptr<Pending> p = std::move(pending_);
    // Without a handle, all the stages run in this one call. On failure p is destroyed, so the
    // request is not retried.
    if (!p->async) {
        if (Status staged = stage(*p); !staged) {
            fail(*p, staged.message());
            return;
        }
        commit(*p);
        return;
    }
    // One stage runs per call. A request made in frame 10 is read at the end of 10 (0.5), built at
    // 11 (0.9), reported at 12 (1.0) and switched at 13.
    switch (p->stage) {
    case kRead:
        p->staged = std::make_unique<StagedScene>();
        if (Status parsed = SceneLoader::parse(folder_ / (p->name + ".json"), *p->staged);
            !parsed) {
            fail(*p, parsed.message());
            return;
        }
        p->async->progress_ = 0.5f;
        break;
    case kBuild:
        if (Status built = SceneLoader::build(engine_, *p->staged); !built) {
            fail(*p, built.message());
            return;
        }
        p->async->progress_ = 0.9f;
        break;
    case kReport:
        p->async->progress_ = 1.0f;
        break;
    default:
        commit(*p);
        // Set after commit, so hooks and listeners that run during the switch still see isDone()
        // as false.
        p->async->done_ = true;
        return;
    }
    ++p->stage;
    // Put back only while stages remain; the finishing path returns earlier and so keeps any
    // request a listener queued.
    pending_ = std::move(p);
}

void SceneManager::fail(Pending& pending, const std::string& message) {
    engine_.log().error(message);
    if (pending.async) {
        // failed() tests whether this text is empty, so the message must not be.
        pending.async->error_ = message;
    }
}

void SceneManager::commit(Pending& pending) {
    // Indexed, with the size read again on each pass, so parts appended by a callback are visited
    // too.
    for (std::size_t i = 0; i < engine_.parts_.size(); ++i) {
        engine_.parts_[i].second->sceneUnloading();
    }
    engine_.unloadScene();
    std::vector<SceneObject*> roots;
    for (auto& tree : pending.staged->trees) {
        // The root pointer is taken before the tree is moved away; each tree needs at least one
        // object.
        roots.push_back(tree.front().get());
        engine_.adopt(std::move(tree));
    }
    pending.staged.reset();
    // Set before activation, so hooks asking for the active scene get the new one.
    activeName_ = pending.name;
    activeIndex_ = pending.buildIndex;
    // Every object is in place and reports its active state before the first hook runs.
    std::vector<SceneObject*> changed;
    for (SceneObject* root : roots) {
        engine_.settle(*root, changed);
    }
    engine_.runActivation(changed);
    for (std::size_t i = 0; i < engine_.parts_.size(); ++i) {
        engine_.parts_[i].second->sceneLoaded();
    }
    loaded_.emit(activeName_, activeIndex_);
}

SceneObject* SceneManager::findTemplate(std::string_view name) {
    // A hit returns without touching the disk. This method adds nothing to templates_ itself, and
    // a failed load is only logged.
    if (auto it = templates_.find(name); it != templates_.end()) {
        return it->second;
    }
    std::string error;
    SceneObject* root = SceneLoader::loadTemplate(engine_, std::string(name), error);
    if (root == nullptr) {
        engine_.log().error("template '" + std::string(name) + "': " + error);
    }
    return root;
}

} // namespace tw
