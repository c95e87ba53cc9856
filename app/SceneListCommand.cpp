/*
 * Starts a game, plays it up to the asked game time and then writes its active objects to `out`,
 * one JSON line each. The walk goes from each root down through its children, a parent before
 * them, and errors go to `err` instead.
 */
#include "app/SceneListCommand.h"

#include "app/Cli.h"
#include "level/LevelRun.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace tw::app {

namespace {

// Millimetres are plenty for finding things, and keep the lines short.
double rounded(float value) {
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

void print(const SceneObject& object, std::ostream& out) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!object.activeInHierarchy() || object.destroyQueued()) {
        return;
    }
    const Vec3 at = object.transform().position();
    nlohmann::ordered_json line;
    line["path"] = object.path();
    line["tag"] = object.tag();
    line["layer"] = object.layer();
    line["position"] = {rounded(at.x), rounded(at.y), rounded(at.z)};
    auto& components = line["components"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        components.push_back(object.component(i).typeInfo().name());
    }
    out << line.dump() << '\n';
    for (const Transform* child : object.transform().children()) {
        print(child->object(), out);
    }
}

} // namespace

int runInspect(const SceneListCommand& command, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto engine = makeGameEngine(command.setup, false, error);
    if (engine == nullptr) {
        err << "tarnwheel: inspect: " << error << '\n';
        return kExitFailure;
    }
    if (const Status started = startGame(*engine, command.setup); !started) {
        err << "tarnwheel: inspect: " << started.message() << '\n';
        return kExitFailure;
    }
    level::pressStart(*engine);
    const float step = engine->time().fixedDeltaTime();
    // The half step absorbs rounding in the summed time: with a step of 0.02 and 1 second asked,
    // the frame at 0.98 still runs (0.99) and at 1.00 the loop ends (1.01), even if the sum is
    // slightly off.
    while (engine->time().time() + step * 0.5 <= command.seconds && !engine->quitRequested()) {
        engine->frame(step);
    }
    for (const SceneObject* root : engine->roots()) {
        print(*root, out);
    }
    return kExitOk;
}

} // namespace tw::app
