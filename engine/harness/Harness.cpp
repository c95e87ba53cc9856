/*
 * Drives one engine frame by frame for tests and captures what it logs. The constructor picks the
 * scene folder, builds the engine on it and routes the engine's log into log_. Scene files are
 * normally written before loadScene reads them; after that, step, runFor and runUntil all advance
 * the same engine by calling frame. The writing methods work only when the harness uses its own
 * temporary scene folder.
 */
#include "engine/harness/Harness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace tw {

namespace {

// Creates missing parent folders and replaces an existing file; binary mode keeps the bytes as
// given.
void writeText(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
    Log::setEnabled(true);
    sceneFolder_ = options_.sceneFolder.empty() ? scenes_.path() : options_.sceneFolder;
    EngineConfig config;
    config.dataFolder = data_.path();
    config.sceneFolder = sceneFolder_;
    config.assetFolder = options_.assetFolder;
    config.seed = options_.seed;
    engine_ = std::make_unique<Engine>(std::move(config));
    // The sink captures this, so the harness has to stay at one address and outlive the engine.
    engine_->log().setSink([this](LogLevel level, std::string_view text) {
        log_.push_back(LogLine{level, std::string(text)});
        if (options_.echoLog) {
            // A string_view need not end in a null, hence the explicit length.
            std::fprintf(stderr, "[%s] %.*s\n", std::string(logLevelName(level)).c_str(),
                         static_cast<int>(text.size()), text.data());
        }
    });
}

Harness::~Harness() {
    // The engine's teardown still logs into this harness.
    engine_.reset();
}

void Harness::writeScene(const std::string& name, std::string_view json) {
    if (!options_.sceneFolder.empty()) {
        throw std::logic_error("writeScene writes only into the harness's own scene folder");
    }
    writeText(sceneFolder_ / (name + ".json"), json);
    // Writing a scene again replaces its file but keeps its place in the list, so build indexes
    // stay stable.
    if (std::find(sceneList_.begin(), sceneList_.end(), name) == sceneList_.end()) {
        sceneList_.push_back(name);
    }
    // The whole list is rebuilt each time: after "a" and "b" it reads {"scenes": ["a", "b"]}.
    std::string list = "{\"scenes\": [";
    for (std::size_t i = 0; i < sceneList_.size(); ++i) {
        list += (i == 0 ? "\"" : ", \"") + sceneList_[i] + "\"";
    }
    writeText(sceneFolder_ / "scenes.json", list + "]}");
}

void Harness::writeTemplate(const std::string& name, std::string_view json) {
    writeFile(std::filesystem::path("templates") / (name + ".json"), json);
}

void Harness::writeFile(const std::filesystem::path& relative, std::string_view text) {
    if (!options_.sceneFolder.empty()) {
        throw std::logic_error("writeFile writes only into the harness's own scene folder");
    }
    writeText(sceneFolder_ / relative, text);
}

bool Harness::loadScene(std::string_view name) {
    return engine_->scenes().loadNow(name).ok();
}

SceneObject& Harness::create(std::string name, SceneObject* parent) {
    SceneObject& object = engine_->createObject(std::move(name));
    if (parent != nullptr) {
        object.transform().setParent(&parent->transform(), false);
    }
    return object;
}

void Harness::step(int frames) {
    step(frames, options_.frameSeconds);
}

void Harness::step(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        engine_->frame(frameSeconds);
    }
}

namespace {

// Frames of `frameSeconds` that make up `seconds`, counted rather than summed: summed float frame
// times drift from the exact total.
int framesIn(double seconds, float frameSeconds) {
    // The 1e-3 absorbs float error: 1.0 / 0.02f is about 50.000001, which ceil alone would turn
    // into 51 frames instead of 50. Zero or negative seconds give 0.
    return static_cast<int>(std::max(std::ceil(seconds / frameSeconds - 1e-3), 0.0));
}

} // namespace

void Harness::runFor(double seconds) {
    step(framesIn(seconds, options_.frameSeconds));
}

bool Harness::runUntil(const std::function<bool()>& done, double maxSeconds) {
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame.
    for (int left = framesIn(maxSeconds, options_.frameSeconds); !done(); --left) {
        if (left == 0) {
            return false;
        }
        engine_->frame(options_.frameSeconds);
    }
    return true;
}

void Harness::tapKey(std::string_view key) {
    pressKey(key);
    // The frame between press and release is what lets the engine see the key down.
    step();
    releaseKey(key);
}

int Harness::logged(std::string_view text) const {
    int count = 0;
    for (const LogLine& line : log_) {
        // Counts a line once however often the text occurs in it.
        count += line.text.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace tw
