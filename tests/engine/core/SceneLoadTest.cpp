/*
 * Runs the scene loader through a headless harness: scenes and templates are written as JSON text,
 * loaded, and the resulting objects, references, log lines and callback order are inspected. Good
 * input is checked field by field; bad input must leave the active scene as it was and log an
 * error naming the place. Loads asked for through scenes() take effect at the end of a step, so
 * tests call step before looking at the outcome. Recorder components write their callbacks to one
 * journal shared by all tests, which is why the fixture clears it and order tests compare it
 * whole.
 */
#include "TestComponents.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

using twtest::Cargo;
using twtest::Holder;
using twtest::Recorder;

namespace {

// Base for tests that need one harness. The journal is a static list that outlives a test, so
// without clearing it here the callbacks of an earlier test would appear in the next comparison.
class Scenes : public testing::Test {
protected:
    void SetUp() override {
        twtest::registerTestTypes();
        twtest::journal().clear();
    }
    tw::Harness h;
};

TEST_F(Scenes, FieldsOfEveryKindAndReferencesInAnyOrder) {
    // Root refers to "later" and "rec" before either is defined, so the loader can settle
    // references only once the whole scene is known. Root also points to itself through "root".
    h.writeScene("Fields", R"({"objects": [
      {"name": "Root", "id": "root", "tag": "PlayerMain", "layer": 12,
       "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Holder", "fields": {
          "count": 3, "speed": 2.5, "flag": true, "title": "超时了！", "cargo": "MISSILES",
          "offset": [1, 0, -1], "tint": "#FF000080", "turn": [0, 0, 0, 1],
          "distances": [10, 20], "names": ["a", "b"],
          "target": {"ref": "later"}, "recorder": {"ref": "later"},
          "targets": [{"ref": "root"}, null, {"ref": "later"}],
          "stages": [{"number": 4, "timeLimit": 90.5, "startPoint": {"ref": "later"},
                      "watchers": [{"ref": "rec"}]}],
          "clip": {"frames": [1, 2], "loop": true},
          "onClick": [{"target": {"ref": "root"}, "component": "Holder", "method": "Add",
                       "int": 5}]}}]},
      {"name": "Later", "id": "later",
       "components": [{"type": "Recorder", "id": "rec"}]}
    ]})");
    ASSERT_TRUE(h.loadScene("Fields")) << h.log().back().text;
    tw::SceneObject* root = h.find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "PlayerMain");
    EXPECT_EQ(root->layer(), 12);
    EXPECT_EQ(root->transform().position(), tw::Vec3(1, 2, 3));
    EXPECT_NEAR(root->transform().eulerAngles().y, 90.0f, 1e-3f);
    auto& holder = *root->getComponent<Holder>();
    EXPECT_EQ(holder.count, 3);
    EXPECT_FLOAT_EQ(holder.speed, 2.5f);
    EXPECT_TRUE(holder.flag);
    EXPECT_EQ(holder.title, "超时了！");
    EXPECT_EQ(holder.cargo, Cargo::MISSILES);
    EXPECT_EQ(holder.offset, tw::Vec3(1, 0, -1));
    // The last two hex digits are alpha: 80 is 128, so the value is 128 / 255, about 0.502.
    EXPECT_NEAR(holder.tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(holder.tint.r, 1.0f);
    // Two of the four array slots are given, and the rest stay zero.
    EXPECT_EQ(holder.distances, (std::array<float, 4>{10, 20, 0, 0}));
    EXPECT_EQ(holder.names, (std::vector<std::string>{"a", "b"}));
    tw::SceneObject* later = h.find("Later");
    EXPECT_EQ(holder.target.get(), later);
    // "later" is an object's id, yet this field holds a component: the reference resolves to the
    // Recorder on that object. The watcher below reaches the same component through its own id,
    // "rec".
    EXPECT_EQ(holder.recorder.get(), later->getComponent<Recorder>());
    // A null entry keeps its slot as an empty reference, so later entries do not move up.
    ASSERT_EQ(holder.targets.size(), 3u);
    EXPECT_EQ(holder.targets[0].get(), root);
    EXPECT_FALSE(holder.targets[1]);
    EXPECT_EQ(holder.stages.at(0).number, 4);
    EXPECT_EQ(holder.stages[0].startPoint.get(), later);
    EXPECT_EQ(holder.stages[0].watchers.at(0).get(), later->getComponent<Recorder>());
    // Free-form data is kept as compact JSON text, with the spaces of the scene file gone.
    EXPECT_EQ(holder.clip.text, R"({"frames":[1,2],"loop":true})");
    ASSERT_EQ(holder.onClick.size(), 1u);
    // The bound call adds its int argument 5 to the count of 3 loaded above, which gives 8.
    EXPECT_TRUE(holder.onClick[0].call(h->log()));
    EXPECT_EQ(holder.count, 8);
}

TEST_F(Scenes, EnumsReadByNumberToo) {
    h.writeScene("Enum", R"({"objects": [{"name": "H", "components": [
      {"type": "Holder", "fields": {"cargo": 3}}]}]})");
    ASSERT_TRUE(h.loadScene("Enum"));
    EXPECT_EQ(h.component<Holder>("H")->cargo, Cargo::SOLDIERS);
}

// Mentions in single quotes are object paths as the log prints them, so a child shows up with its
// parents, as in 'A/B'.
struct LoaderErrorCase {
    const char* name;
    const char* scene;
    // Every piece must appear in the logged error.
    std::vector<std::string> mentions;
};

void PrintTo(const LoaderErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Types are registered in SetUp because the test body creates its own harness and loads a scene
// right away.
class LoaderErrors : public testing::TestWithParam<LoaderErrorCase> {
protected:
    void SetUp() override { twtest::registerTestTypes(); }
};

TEST_P(LoaderErrors, NameFileObjectAndFieldAndLoadNothing) {
    const LoaderErrorCase& c = GetParam();
    tw::Harness h;
    h.writeScene("Good", R"({"objects": [{"name": "Survivor"}]})");
    h.writeScene("Bad", c.scene);
    // A working scene is loaded first so that a failed load has something to damage. Clearing the
    // log then ensures that the last line read below comes from the bad scene.
    ASSERT_TRUE(h.loadScene("Good"));
    h.clearLog();
    EXPECT_FALSE(h.loadScene("Bad"));
    // This has to stop the test, since back() on an empty log is undefined.
    ASSERT_FALSE(h.log().empty());
    const std::string& error = h.log().back().text;
    EXPECT_EQ(h.log().back().level, tw::LogLevel::Error);
    for (const std::string& piece : c.mentions) {
        EXPECT_NE(error.find(piece), std::string::npos) << "'" << piece << "' not in: " << error;
    }
    // The old scene must still be active with exactly its one root, so objects half built from the
    // bad scene would be noticed.
    EXPECT_EQ(h->scenes().activeName(), "Good");
    EXPECT_NE(h.find("Survivor"), nullptr);
    EXPECT_EQ(h->roots().size(), 1u);
}

// Each scene breaks one rule and is otherwise well formed, so the error can come only from that
// rule. In nested_field_path the first stage is an empty but valid object, which makes the
// reported index 1 and shows that the path points at the failing element and not at the list.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    testing::Values(
        LoaderErrorCase{"unknown_component_type",
                        R"({"objects": [{"name": "A", "children": [{"name": "B",
                           "components": [{"type": "Nope"}]}]}]})",
                        {"Bad.json", "'A/B'", "Nope", "unknown component type"}},
        LoaderErrorCase{"unknown_field",
                        R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                           "fields": {"spede": 1}}]}]})",
                        {"Bad.json", "'A'", "Holder", "spede"}},
        LoaderErrorCase{"wrong_value_type",
                        R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                           "fields": {"count": "three"}}]}]})",
                        {"Bad.json", "'A'", "field 'count'", "integer"}},
        LoaderErrorCase{"nested_field_path",
                        R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                           "fields": {"stages": [{}, {"timeLimit": true}]}}]}]})",
                        {"Bad.json", "'A'", "stages[1].timeLimit", "number"}},
        LoaderErrorCase{"unknown_enum_name",
                        R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                           "fields": {"cargo": "CHEESE"}}]}]})",
                        {"'A'", "cargo", "CHEESE"}},
        LoaderErrorCase{"dangling_reference",
                        R"({"objects": [{"name": "A", "components": [{"type": "Holder",
                           "fields": {"target": {"ref": "ghost"}}}]}]})",
                        {"'A'", "field 'target'", "ghost"}},
        LoaderErrorCase{"reference_of_the_wrong_kind",
                        R"({"objects": [{"name": "A", "id": "a", "components": [
                           {"type": "Holder", "fields": {"recorder": {"ref": "a"}}}]}]})",
                        {"'A'", "recorder", "is not a Recorder"}},
        LoaderErrorCase{"duplicate_id",
                        R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
                        {"'B'", "'x'", "twice"}},
        LoaderErrorCase{
            "layer_out_of_range", R"({"objects": [{"name": "A", "layer": 40}]})", {"'A'", "layer"}},
        LoaderErrorCase{"binding_to_a_missing_method",
                        R"({"objects": [{"name": "A", "id": "a", "components": [
                           {"type": "Holder", "fields": {"onClick": [{"target": {"ref": "a"},
                            "component": "Holder", "method": "Fly"}]}}]}]})",
                        {"'A'", "onClick[0]", "no method 'Fly'"}},
        LoaderErrorCase{"binding_argument_mismatch",
                        R"({"objects": [{"name": "A", "id": "a", "components": [
                           {"type": "Holder", "fields": {"onClick": [{"target": {"ref": "a"},
                            "component": "Holder", "method": "Add", "string": "x"}]}}]}]})",
                        {"'A'", "onClick[0]", "takes an int"}},
        LoaderErrorCase{"unknown_object_key",
                        R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
                        {"'A'", "postion"}},
        LoaderErrorCase{"missing_template",
                        R"({"objects": [{"template": "Ghost", "name": "G"}]})",
                        {"Bad.json", "Ghost"}},
        LoaderErrorCase{"not_json", R"({"objects": [)", {"Bad.json", "JSON"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Scene data is the game's own, but a broken file still ends in an error that names it, never in a
// crash, a hang or all the memory there is.
TEST(LoaderBounds, HostileDataEndsInAnErrorNamingTheFile) {
    twtest::registerTestTypes();
    // Templates are pairs of name and file text, written before the scene that uses them.
    struct Case {
        const char* name;
        std::string scene;
        std::vector<std::pair<std::string, std::string>> templates;
        std::vector<std::string> mentions;
    };
    // Opening and closing parts match, 20000 of each, so the text is valid JSON and depth alone
    // can make it fail.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 20000; ++i) {
        deep += R"({"name": "N", "children": [)";
    }
    for (int i = 0; i < 20000; ++i) {
        deep += "]}";
    }
    deep += "]}";
    // Nine templates, each sixteen instances of the next: 16^8 objects if nothing stops it.
    std::vector<std::pair<std::string, std::string>> fan;
    for (int level = 0; level < 9; ++level) {
        std::string children;
        // The last template, Fan8, gets no children, so each template named exists and the object
        // count is the only thing that can go wrong. Fully expanded, the last level alone would
        // hold about 4.3 billion objects against a limit of 200000.
        for (int i = 0; level < 8 && i < 16; ++i) {
            children += std::string(i == 0 ? "" : ", ") + R"({"template": "Fan)" +
                        std::to_string(level + 1) + R"("})";
        }
        fan.emplace_back("Fan" + std::to_string(level),
                         R"({"root": {"name": "F", "children": [)" + children + "]}}");
    }
    // Each template forty objects deep, then the next one: deep only across files.
    std::vector<std::pair<std::string, std::string>> tower;
    // Four templates of 40 levels make 160 nested objects, over the limit of 100. Each file alone
    // stays within both limits: an object level costs two JSON levels, one for the object and one
    // for its children array, so about 80 of the 200 allowed.
    for (int level = 0; level < 4; ++level) {
        std::string body = level < 3
                               ? R"({"template": "Tower)" + std::to_string(level + 1) + R"("})"
                               : R"({"name": "Top"})";
        // Built from the inside out: each turn wraps the text so far in one more parent.
        for (int i = 0; i < 40; ++i) {
            body = R"({"name": "T", "children": [)" + body + "]}";
        }
        tower.emplace_back("Tower" + std::to_string(level), R"({"root": )" + body + "}");
    }
    // The two number cases fail at different stages. 1e400 is beyond the range of a double, so the
    // text itself is rejected; 1e200 fits a double but no 64-bit integer, so it parses and fails
    // only when the field is read.
    const Case cases[] = {
        {"deep", deep, {}, {"Bad.json", "nested more than 200 levels deep"}},
        {"huge_number",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder",
            "fields": {"count": 1e400}}]}]})",
         {},
         {"Bad.json", "not valid JSON", "1e400"}},
        {"float_beyond_64_bits",
         R"({"objects": [{"name": "A", "components": [{"type": "Holder",
            "fields": {"count": 1e200}}]}]})",
         {},
         {"Bad.json", "expected an integer"}},
        {"fan", R"({"objects": [{"template": "Fan0"}]})", fan, {"more than 200000 objects"}},
        {"tower",
         R"({"objects": [{"template": "Tower0"}]})",
         tower,
         {"children nest more than 100 levels deep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness per case keeps templates and log lines of one case out of the next.
        tw::Harness h;
        for (const auto& [name, text] : c.templates) {
            h.writeTemplate(name, text);
        }
        h.writeScene("Bad", c.scene);
        EXPECT_FALSE(h.loadScene("Bad"));
        ASSERT_FALSE(h.log().empty());
        const std::string& error = h.log().back().text;
        for (const std::string& piece : c.mentions) {
            EXPECT_NE(error.find(piece), std::string::npos)
                << "'" << piece << "' not in: " << error;
        }
        // No scene was loaded before, so a root found here could only be left over from the failed
        // load.
        EXPECT_TRUE(h->roots().empty());
    }
}

TEST_F(Scenes, LoadHappensAfterTheFrameAndKeepsSurvivors) {
    h.writeScene("One", R"({"objects": [{"name": "Old", "components": [{"type": "Recorder"}]},
                                         {"name": "Keeper", "components": [{"type": "Holder"}]}]})");
    h.writeScene("Two", R"({"objects": [{"name": "New", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(h.loadScene("One"));
    auto* keeper = h.component<Holder>("Keeper");
    // Keeper is marked to survive, and its count is changed from what the file gave it, so that a
    // reloaded copy could be told from the survivor.
    h->keepAcrossLoads(keeper->object());
    keeper->count = 42;
    // The first step gets Old's start callback out of the way; clearing the journal afterwards
    // leaves just the frame that asks for the load.
    h.step();
    twtest::journal().clear();

    class Loader : public tw::Component {
        TW_COMPONENT(Loader)
    protected:
        void update() override {
            // The call only files a request. "asked" is written straight after it and Old still
            // gets its lateUpdate, so components may go on using their scene for the rest of the
            // frame.
            scenes().load("Two");
            journal().push_back("asked");
        }
        std::vector<std::string>& journal() { return twtest::journal(); }
    };
    h.find("Old")->addComponent<Loader>();
    // The frame is short enough that no fixedUpdate falls into it, which the exact list below
    // relies on. New is awake and enabled at the end, but its start has not run yet.
    h.step(1, 0.01f);
    // Steps after the request still ran; then the old scene went and the new one came up.
    EXPECT_EQ(twtest::journal(),
              (std::vector<std::string>{"Old:update", "asked", "Old:late", "Old:disable",
                                        "Old:destroy", "New:awake", "New:enable"}));
    EXPECT_EQ(h->scenes().activeName(), "Two");
    // Build indices follow the order in which the scenes were written, so "Two" is 1.
    EXPECT_EQ(h->scenes().activeBuildIndex(), 1);
    EXPECT_EQ(h.find("Old"), nullptr);
    // Pointers are compared, so it must be the same component and not an equal copy.
    ASSERT_EQ(h.component<Holder>("Keeper"), keeper);
    EXPECT_EQ(keeper->count, 42);
}

TEST_F(Scenes, AsyncProgressRisesToOneBeforeTheSwitch) {
    h.writeScene("One", R"({"objects": [{"name": "Old"}]})");
    h.writeScene("Two", R"({"objects": [{"name": "New"}]})");
    ASSERT_TRUE(h.loadScene("One"));
    auto load = h->scenes().loadAsync("Two");
    ASSERT_NE(load, nullptr);
    std::vector<float> progress;
    // The cap of 10 readings ends the loop if the load never completes.
    while (!load->isDone() && progress.size() < 10) {
        // Progress is read before each step, so the last value stored is the one seen just before
        // the switching step, and that one must already be 1 with the old scene still in place.
        progress.push_back(load->progress());
        EXPECT_NE(h.find("Old"), nullptr) << "switched before reporting 1";
        h.step();
    }
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // Two readings would allow a jump from 0 straight to the end; at least three mean the load is
    // spread over several frames.
    EXPECT_GE(progress.size(), 3u);
    EXPECT_NE(h.find("New"), nullptr);
    EXPECT_EQ(h.find("Old"), nullptr);
}

TEST_F(Scenes, LoadedNotificationAndReload) {
    h.writeScene("One", R"({"objects": [{"name": "A", "components": [{"type": "Holder"}]}]})");
    std::vector<std::string> loaded;
    // The list is declared before the connection because the callback writes to it by reference,
    // and locals are destroyed in reverse order.
    tw::Connection c = h->scenes().onLoaded([&](const std::string& name, int index) {
        loaded.push_back(name + "#" + std::to_string(index));
    });
    ASSERT_TRUE(h.loadScene("One"));
    // This changes only the live object. If the reload kept objects or their values, the 5 would
    // still be there instead of the default 0.
    h.component<Holder>("A")->count = 5;
    EXPECT_TRUE(h->scenes().reload());
    h.step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"One#0", "One#0"}));
    EXPECT_EQ(h.component<Holder>("A")->count, 0) << "a reload starts from the file";
}

TEST_F(Scenes, ALoadAskedForWhenASceneArrivesHappensAfterTheNextFrame) {
    h.writeScene("Splash", R"({"objects": [{"name": "S"}]})");
    h.writeScene("Menu", R"({"objects": [{"name": "M"}]})");
    // The callback asks for another load while the first one is just finishing. That request must
    // wait: after one step Splash is still in the world, and only the second step brings in Menu.
    tw::Connection c = h->scenes().onLoaded([this](const std::string& name, int) {
        if (name == "Splash") {
            h->scenes().load("Menu");
        }
    });
    ASSERT_TRUE(h->scenes().load("Splash"));
    h.step();
    EXPECT_NE(h.find("S"), nullptr);
    h.step();
    EXPECT_EQ(h->scenes().activeName(), "Menu");
    EXPECT_NE(h.find("M"), nullptr);
}

struct RefusedCase {
    const char* name;
    std::string scene;
};

class RefusedNames : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedNames, ChangeNothing) {
    tw::Harness h;
    h.writeScene("One", R"({"objects": [{"name": "A"}]})");
    // The file exists but was not written as a scene, so the refusal has to come from the scene
    // list and not from a missing file.
    h.writeFile("Secret.json", R"({"objects": [{"name": "S"}]})");
    ASSERT_TRUE(h.loadScene("One"));
    h.clearLog();
    EXPECT_FALSE(h->scenes().load(GetParam().scene));
    EXPECT_EQ(h->scenes().loadAsync(GetParam().scene), nullptr);
    // A step gives a wrongly accepted request the chance to take effect before the world is
    // checked.
    h.step();
    EXPECT_EQ(h->scenes().activeName(), "One");
    EXPECT_NE(h.find("A"), nullptr);
    // One line from load and one from loadAsync: both refuse at once, and the async form returns
    // null instead of a load that fails later.
    EXPECT_EQ(h.logged("not in the scene list"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedNames,
                         testing::Values(RefusedCase{"not_listed", "Secret"},
                                         RefusedCase{"climbs_out", "../One"},
                                         RefusedCase{"separator", "sub/One"},
                                         RefusedCase{"empty", ""}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(Scenes, FailedAsyncLoadReportsAndChangesNothing) {
    h.writeScene("One", R"({"objects": [{"name": "A"}]})");
    h.writeScene("Broken", R"({"objects": [{"name": "B", "components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(h.loadScene("One"));
    // The name is in the list, so a load object is returned even though the content is broken; the
    // error turns up while stepping.
    auto load = h->scenes().loadAsync("Broken");
    h.step(5);
    // Failed and done exclude each other here, so code that waits for an async load has to check
    // failed() as well; isDone() alone stays false.
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(load->error().find("Nope"), std::string::npos);
    EXPECT_NE(h.find("A"), nullptr);
}

// Adds one stored template to the base fixture, whose SetUp must run first to register the
// component types. The Holder on the root refers to "wheel" inside the same template, which lets
// the tests see where that reference leads in each copy.
class Templates : public Scenes {
protected:
    void SetUp() override {
        Scenes::SetUp();
        h.writeTemplate("Truck", R"({"root": {"name": "Truck", "id": "body",
          "components": [{"type": "Holder", "fields": {"count": 1, "target": {"ref": "wheel"}}}],
          "children": [{"name": "Wheel", "id": "wheel",
                        "components": [{"type": "Recorder", "id": "spin"}]}]}})");
    }
};

TEST_F(Templates, InstancesWithOverridesAndTheirOwnIds) {
    // Override paths use object names below the instance, with "" for its root, while references
    // use ids. An instance's id prefixes the ids inside it, so "t2/wheel" is the wheel of the
    // second truck and "t1/spin" the Recorder on the first one's wheel.
    h.writeScene("Yard", R"({"objects": [
      {"template": "Truck", "id": "t1", "name": "Red", "position": [5, 0, 0],
       "overrides": [{"path": "", "components": {"Holder": {"count": 7}}},
                     {"path": "Wheel", "active": false}]},
      {"template": "Truck", "id": "t2"},
      {"name": "Watcher", "components": [{"type": "Holder", "fields": {
         "target": {"ref": "t2/wheel"}, "recorder": {"ref": "t1/spin"},
         "targets": [{"ref": "t1"}, {"template": "Truck"}]}}]}
    ]})");
    ASSERT_TRUE(h.loadScene("Yard")) << h.log().back().text;
    tw::SceneObject* red = h.find("Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->transform().position(), tw::Vec3(5, 0, 0));
    auto* redHolder = red->getComponent<Holder>();
    // The override replaces the template's 1 with 7 for this instance only; the plain truck below
    // keeps 1.
    EXPECT_EQ(redHolder->count, 7);
    EXPECT_FALSE(red->transform().child(0).object().activeSelf());
    // Each instance's template-internal reference points into that instance.
    EXPECT_EQ(redHolder->target.get(), &red->transform().child(0).object());
    // The second instance gives no name and keeps the template's, while the first was renamed to
    // Red, so this lookup is unambiguous.
    tw::SceneObject* plain = h.find("Truck");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getComponent<Holder>()->count, 1);
    EXPECT_EQ(plain->getComponent<Holder>()->target.get(), h.find("Truck/Wheel"));

    auto* watcher = h.component<Holder>("Watcher");
    EXPECT_EQ(watcher->target.get(), h.find("Truck/Wheel"));
    EXPECT_EQ(watcher->recorder.get(), red->transform().child(0).object().getComponent<Recorder>());
    EXPECT_EQ(watcher->targets[0].get(), red);
    // A reference to the template itself is the stored original, never active, never found.
    tw::SceneObject* original = watcher->targets[1].get();
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->isTemplate());
    EXPECT_FALSE(original->activeInHierarchy());
    EXPECT_EQ(original, h->scenes().findTemplate("Truck"));
}

TEST_F(Templates, CopiesOfTheStoredTemplateComeAlive) {
    // No scene has been loaded here: a stored template can be fetched and copied on its own.
    tw::SceneObject* original = h->scenes().findTemplate("Truck");
    ASSERT_NE(original, nullptr);
    tw::SceneObject& copy = h->instantiate(*original, {0, 1, 0}, tw::Quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Truck (Clone)");
    EXPECT_TRUE(copy.activeInHierarchy());
    // The copy's internal reference must lead to its own wheel. One still pointing at the original
    // would make every copy act on the shared template.
    EXPECT_EQ(copy.getComponent<Holder>()->target.get(), &copy.transform().child(0).object());
    // Only Wheel carries a Recorder, so a single awake and enable pair means the copy woke and the
    // stored original did not.
    EXPECT_EQ(twtest::journal(), (std::vector<std::string>{"Wheel:awake", "Wheel:enable"}));
    EXPECT_EQ(h->findObjectsOfType<Holder>().size(), 1u) << "the template is not in the world";
}

TEST_F(Templates, OverrideOfAMissingComponentIsAnError) {
    // Wheel has a Recorder but no Holder. An override can change the fields of a component that is
    // there; it does not add one.
    h.writeScene("Yard", R"({"objects": [{"template": "Truck",
       "overrides": [{"path": "Wheel", "components": {"Holder": {"count": 7}}}]}]})");
    EXPECT_FALSE(h.loadScene("Yard"));
    EXPECT_EQ(h.logged("has no component Holder"), 1);
}

TEST_F(Templates, RefusedTemplateNames) {
    // Names with a path in them are turned down with their own log line, so "refused" tells them
    // apart from a template that simply does not exist.
    EXPECT_EQ(h->scenes().findTemplate("../Truck"), nullptr);
    EXPECT_EQ(h->scenes().findTemplate("sub/Truck"), nullptr);
    EXPECT_EQ(h.logged("refused"), 2);
}

TEST_F(Scenes, SceneOrderIsTreeOrderForCreatedAndEnabled) {
    // Both Recorders on A would write the object's name, so the second gets a label to keep the
    // two apart in the journal.
    h.writeScene("Order", R"({"objects": [
      {"name": "B", "components": [{"type": "Recorder"}],
       "children": [{"name": "B1", "components": [{"type": "Recorder"}]}]},
      {"name": "A", "components": [{"type": "Recorder"}, {"type": "Recorder",
                                    "fields": {"label": "A#2"}}]}]})");
    ASSERT_TRUE(h.loadScene("Order"));
    // Order is depth first: B, its child B1, then A. Each component is enabled right after its own
    // awake, before the next one wakes, so an awake can count on components earlier in the tree
    // being enabled, but not on later ones.
    EXPECT_EQ(twtest::journal(),
              (std::vector<std::string>{"B:awake", "B:enable", "B1:awake", "B1:enable", "A:awake",
                                        "A:enable", "A#2:awake", "A#2:enable"}));
}

} // namespace
