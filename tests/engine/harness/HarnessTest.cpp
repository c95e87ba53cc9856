/*
 * Checks the harness that the engine tests run on: scenes it writes and loads, simulated keys,
 * frame stepping, log capture and temporary folders. A small component counts key states in its
 * update, so key timing is observed the way game code sees it.
 */
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>

namespace {

// Counts the frames in which it saw the space key go down, and how long it was held.
class KeyWatcher : public tw::Component {
    TW_COMPONENT(KeyWatcher)
public:
    // Exposing the field by name lets a scene file replace the default key, as the Pad object
    // does.
    static void describe(tw::TypeBuilder<KeyWatcher>& t) { t.field("key", &KeyWatcher::key); }
    std::string key = "space";
    int downs = 0;
    int heldFrames = 0;

protected:
    void update() override {
        downs += input().keyDown(key) ? 1 : 0;
        heldFrames += input().key(key) ? 1 : 0;
    }
};

TEST(Harness, WritesListsAndLoadsScenes) {
    tw::registerTypes<KeyWatcher>();
    tw::Harness h;
    h.writeScene("First", R"({"objects": [{"name": "A"}]})");
    h.writeScene("Second", R"({"objects": [{"name": "Pad", "components": [
        {"type": "KeyWatcher", "fields": {"key": "escape"}}]}]})");
    ASSERT_TRUE(h.loadScene("Second"));
    // Build indices follow the order of writing, so Second is 1.
    EXPECT_EQ(h->scenes().activeBuildIndex(), 1);
    ASSERT_NE(h.component<KeyWatcher>("Pad"), nullptr);
    EXPECT_EQ(h.component<KeyWatcher>("Pad")->key, "escape");
    EXPECT_FALSE(h.loadScene("Third"));
    EXPECT_EQ(h.logged("Third"), 1);
}

TEST(Harness, TappedKeyIsDownForOneFrame) {
    tw::Harness h;
    auto& watcher = h.add<KeyWatcher>("W");
    h.tapKey("space");
    h.step(3);
    EXPECT_EQ(watcher.downs, 1);
    EXPECT_EQ(watcher.heldFrames, 1);
    h.pressKey("space");
    h.step(4);
    h.releaseKey("space");
    h.step();
    EXPECT_EQ(watcher.downs, 2);
    // One frame from the tap plus four from the press; the release comes before the last step,
    // which adds nothing.
    EXPECT_EQ(watcher.heldFrames, 5);
}

TEST(Harness, RunForAndRunUntilCountFrames) {
    tw::Harness h;
    h.runFor(1.0);
    // One second is 50 frames, so the default step is 0.02 seconds.
    EXPECT_EQ(h->time().frameCount(), 50u);
    EXPECT_TRUE(h.runUntil([&h] { return h->time().frameCount() == 60; }, 1.0));
    EXPECT_FALSE(h.runUntil([] { return false; }, 0.5));
    // The met condition stopped at frame 60, and the one that never holds used its whole half
    // second: 60 + 25 = 85.
    EXPECT_EQ(h->time().frameCount(), 85u);
}

TEST(Harness, CapturesTheLogAndSwitchesItBackOn) {
    // Logging starts switched off, so the entries captured below show that creating a harness
    // enables it.
    tw::Log::setEnabled(false);
    tw::Harness h;
    h->log().warning("first");
    h->log().error("second");
    ASSERT_EQ(h.log().size(), 2u);
    EXPECT_EQ(h.log()[0].level, tw::LogLevel::Warning);
    EXPECT_EQ(h.logged("second"), 1);
    h.clearLog();
    EXPECT_TRUE(h.log().empty());
}

TEST(Harness, TemporaryFoldersGoAway) {
    std::filesystem::path data;
    std::filesystem::path scenes;
    {
        // The inner scope destroys the harness before the final checks; the paths are copied out
        // because they must outlive it.
        tw::Harness h;
        data = h.dataFolder();
        scenes = h.sceneFolder();
        EXPECT_EQ(h->dataFolder(), data);
        h.writeScene("S", R"({"objects": []})");
        EXPECT_TRUE(std::filesystem::exists(scenes / "scenes.json"));
    }
    EXPECT_FALSE(std::filesystem::exists(data));
    EXPECT_FALSE(std::filesystem::exists(scenes));
}

TEST(Harness, NeverWritesIntoAGivenSceneFolder) {
    tw::HarnessOptions options;
    options.sceneFolder = std::filesystem::temp_directory_path() / "tarnwheel-not-mine";
    tw::Harness h(options);
    EXPECT_THROW(h.writeScene("S", "{}"), std::logic_error);
    // The refusal must come before any folder is created.
    EXPECT_FALSE(std::filesystem::exists(options.sceneFolder));
}

} // namespace
