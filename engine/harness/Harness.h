#pragma once

#include "engine/core/Engine.h"
#include "engine/harness/TempFolder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

struct HarnessOptions {
    // Scenes from this folder (tests of the game's own scenes pass TARNWHEEL_SOURCE_DIR
    // "/scenes"); empty: a fresh temporary folder that writeScene fills.
    std::filesystem::path sceneFolder;
    std::filesystem::path assetFolder;
    std::uint64_t seed = 1;
    // The frame time step() uses unless told otherwise.
    float frameSeconds = 0.02f;
    // Also print log lines to standard error (while debugging a test).
    bool echoLog = false;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// A headless engine for tests: temporary data (and scene) folders, frames stepped by hand, input
// fed directly, the log captured. It switches the process-wide log on when made, since a test
// before it may have switched it off.
class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    Engine* operator->() { return engine_.get(); }
    const std::filesystem::path& dataFolder() const { return data_.path(); }
    const std::filesystem::path& sceneFolder() const { return sceneFolder_; }

    // Scene files, into the temporary scene folder: writeScene also lists the scene in
    // scenes.json, in the order written (its build index).
    void writeScene(const std::string& name, std::string_view json);
    void writeTemplate(const std::string& name, std::string_view json);
    void writeFile(const std::filesystem::path& relative, std::string_view text);
    // Loads at once; false (with the reason in the log) when it fails.
    bool loadScene(std::string_view name);

    // Objects built in code.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    template <class T> T& add(std::string name, SceneObject* parent = nullptr) {
        return create(std::move(name), parent).addComponent<T>();
    }

    // Frames.
    void step(int frames = 1);
    void step(int frames, float frameSeconds);
    // Steps as many frames of the default length as make up `seconds` of real time (rounded up).
    void runFor(double seconds);
    // Steps until `done` holds, at most `maxSeconds` of real time; whether it came true.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

    // Input for the next frame.
    void pressKey(std::string_view key) { engine_->input().pressKey(key); }
    void releaseKey(std::string_view key) { engine_->input().releaseKey(key); }
    // Down for one frame, then up.
    void tapKey(std::string_view key);
    void touch(int fingerId, Vec2 position) { engine_->input().touchAt(fingerId, position); }
    void lift(int fingerId) { engine_->input().liftTouch(fingerId); }
    // Mouse wheel notches (0.1 of the axis each, as the window feeds them).
    void scroll(float notches) { engine_->input().addAxis("Mouse ScrollWheel", 0.1f * notches); }
    int sendMessage(std::string_view objectName, std::string_view method,
                    const std::string& argument) {
        return engine_->sendMessage(objectName, method, argument);
    }

    // State.
    SceneObject* find(std::string_view path) const { return engine_->find(path); }
    // The first T on the active object at `path`; null if either is missing.
    template <class T> T* component(std::string_view path) const {
        SceneObject* object = find(path);
        return object != nullptr ? object->getComponent<T>() : nullptr;
    }

    // The log since the harness was made (or last cleared).
    const std::vector<LogLine>& log() const { return log_; }
    // Lines containing `text`.
    int logged(std::string_view text) const;
    void clearLog() { log_.clear(); }

private:
    HarnessOptions options_;
    TempFolder data_;
    TempFolder scenes_;
    std::filesystem::path sceneFolder_;
    std::vector<std::string> sceneList_;
    std::vector<LogLine> log_;
    std::unique_ptr<Engine> engine_;
};

} // namespace tw
