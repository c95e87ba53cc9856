// Feeds arbitrary text to the scene loader as a scene file (and, after a line "---", as the
// template "T" it may use). Whatever the text, loading ends in success or in an error naming the
// file: never a crash, a hang, an escaped exception or unbounded memory.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldChecks.h"
#include "engine/core/MethodCall.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// One component with a field of each kind the loader reads.
struct Stage {
    float timeLimit = 0.0f;
    static void describe(tw::StructFields<Stage>& f) { f.field("timeLimit", &Stage::timeLimit); }
};

class Probe : public tw::Component {
    TW_COMPONENT(Probe)
public:
    static void describe(tw::TypeBuilder<Probe>& t) {
        // Two of the fields carry a check besides their type, so fuzzed values can reach the
        // checks as well as the plain readers.
        t.field("count", &Probe::count, tw::within(0, 100))
            .field("speed", &Probe::speed)
            .field("label", &Probe::label)
            .field("on", &Probe::on)
            .field("at", &Probe::at)
            .field("points", &Probe::points, tw::lineWithin(1e4f, 1e5f))
            .field("stages", &Probe::stages)
            .field("target", &Probe::target)
            .field("others", &Probe::others)
            .field("onClick", &Probe::onClick)
            .method("Poke", &Probe::Poke);
    }
    // Gives method calls in the fuzzed text a registered method with an int argument to name. The
    // empty body keeps a call free of side effects.
    void Poke(int) {}

    int count = 0;
    float speed = 0.0f;
    std::string label;
    bool on = false;
    tw::Vec3 at{0.0f};
    std::vector<tw::Vec2> points;
    std::vector<Stage> stages;
    // Handles let the text refer to scene objects and to other probes, including ones that do not
    // exist.
    tw::Handle<tw::SceneObject> target;
    std::vector<tw::Handle<Probe>> others;
    std::vector<tw::MethodCall> onClick;
};

// A temporary scene folder that is removed with the object. Its scene list names the single scene
// "Fuzz"; the scene and template files are written anew for each input.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scenefuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the pattern must be writable and holds the real
        // path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
        std::filesystem::create_directory(path / "templates");
        std::ofstream(path / "scenes.json") << R"({"scenes": ["Fuzz"]})";
    }
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the folder and the type registration are set up once per process and shared by
    // all inputs.
    static const Folder folder;
    static const bool registered = (tw::registerTypes<Probe>(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The separator needs a newline on both sides. For "A\n---\nB" split is 1, the scene is "A"
    // and the template starts at 1 + 5 = 6, "B". Without a separator the whole text is the scene
    // and the template file is emptied.
    const std::size_t split = text.find("\n---\n");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // loading. Truncation drops what a longer earlier input left.
    std::ofstream(folder.path / "Fuzz.json", std::ios::binary | std::ios::trunc)
        << text.substr(0, split);
    std::ofstream(folder.path / "templates" / "T.json", std::ios::binary | std::ios::trunc)
        << (split == std::string_view::npos ? std::string_view() : text.substr(split + 5));
    tw::EngineConfig config;
    config.sceneFolder = folder.path;
    // A new engine for each input, so no loaded scene carries over into the next.
    tw::Engine engine(config);
    engine.log().setSink([](tw::LogLevel, std::string_view) {});
    if (const tw::Status loaded = engine.scenes().loadNow("Fuzz"); !loaded) {
        // Either name is accepted, because the failure may lie in the template the scene uses.
        if (loaded.message().find("Fuzz.json") == std::string::npos &&
            loaded.message().find("templates/T.json") == std::string::npos) {
            std::fprintf(stderr, "an error that names no file: %s\n", loaded.message().c_str());
            std::abort();
        }
    }
    return 0;
}
