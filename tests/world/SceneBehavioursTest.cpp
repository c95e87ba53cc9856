/*
 * Builds small scenes from JSON text, runs them through the test harness and checks what single
 * world components do to their objects. Most tests make their own WorldScene, advance it by steps
 * or seconds, then look objects up by name or path and read their transform, active state or
 * enabled flag. Timed checks sit a little before and a little after the expected moment, so they
 * do not hang on one exact frame. Values kept outside the scene, such as MConstants::isGameOver
 * and AdEmpty::platform, outlive it and are set again by hand after use.
 */
#include "WorldScene.h"
#include "core/MConstants.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Text.h"
#include "level/CheckPointController.h"
#include "services/AdEmpty.h"
#include "world/CarMoveScript.h"
#include "world/Helper.h"
#include "world/LayerCullingScript.h"
#include "world/Rotator.h"
#include "world/ScreenShotTaker.h"
#include "world/SelfDeactivator.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::WorldScene;

// The tests rely on find() giving null for an object that is switched off, so a test that switches
// one off and on again must hold a reference taken while it was active.
bool active(WorldScene& scene, std::string_view name) {
    return scene.find(name) != nullptr;
}

TEST(SelfDeactivatorTest, SwitchesItsObjectOffAfterItsTime) {
    struct Case {
        std::string entry; // the component as the scene gives it
        double seconds;    // when the object goes off
    };
    // The second entry sets no field, so it checks the component's default of 10 s. The two type
    // names take differently named fields.
    const Case cases[] = {
        {R"({"type": "SelfDeactivator", "fields": {"timeToDecative": 2}})", 2.0},
        {R"({"type": "SelfDecativator"})", 10.0},
        {R"({"type": "SelfDecativator", "fields": {"deactiveTime": 0.5}})", 0.5},
    };
    for (const Case& c : cases) {
        WorldScene scene(R"({"name": "Effect", "components": [)" + c.entry + "]}",
                         {.player = false});
        // For the 2 s entry the checks fall at 1.9 s and 2.05 s, so the object has to go off
        // inside that window.
        scene.harness().runFor(c.seconds - 0.1);
        EXPECT_TRUE(active(scene, "Effect")) << c.entry;
        scene.harness().runFor(0.15);
        EXPECT_FALSE(active(scene, "Effect")) << c.entry;
    }
}

TEST(SelfDeactivatorTest, EachActivationSchedulesItsOwnStep) {
    WorldScene scene(R"({"name": "Effect", "components": [
        {"type": "SelfDeactivator", "fields": {"timeToDecative": 1}}]})",
                     {.player = false});
    SceneObject& effect = *scene.find("Effect");
    // Switching off and on at 0.5 s leaves two steps pending, due at 1 s and 1.5 s. The checks
    // fall just after them, at 1.05 s and 1.55 s.
    scene.harness().runFor(0.5);
    effect.setActive(false);
    effect.setActive(true);
    // The first activation's step still comes at 1 s, cutting the second one short...
    scene.harness().runFor(0.55);
    EXPECT_FALSE(effect.activeSelf());
    // ...and the second one's, at 1.5 s, switches off an object shown again meanwhile.
    effect.setActive(true);
    scene.harness().runFor(0.5);
    EXPECT_FALSE(effect.activeSelf());
}

// The parameter is the component's type name, which goes straight into the scene's JSON.
class BlinkTest : public testing::TestWithParam<std::string> {};

TEST_P(BlinkTest, BlinksFromShownAndStartsShownAgainAfterASwitchOff) {
    // Each blinker needs its matching widget on the same object; the rest of the scene is the same
    // for both.
    const std::string widget = GetParam() == "BlinkText" ? "Text" : "Image";
    WorldScene scene(R"({"name": "Label", "components": [{"type": ")" + widget + R"("},
        {"type": ")" + GetParam() +
                         R"(", "fields": {"flashingText": {"ref": "label"}}}],
        "id": "label"}, {"name": "Other"})",
                     {.player = false});
    SceneObject& label = *scene.find("Label");
    // Asking for the base class ui::Graphic lets one check serve both the Text and the Image
    // widget.
    const auto widgetShown = [&label] { return label.getComponent<ui::Graphic>()->enabled(); };
    EXPECT_TRUE(widgetShown());
    // The checks at 0.32 s and 0.62 s fit phases of 0.3 s: shown, hidden from 0.3 s, shown again
    // from 0.6 s.
    scene.harness().runFor(0.32);
    EXPECT_FALSE(widgetShown());
    scene.harness().runFor(0.3);
    EXPECT_TRUE(widgetShown());
    // Switched off halfway through its shown phase...
    scene.harness().runFor(0.14);
    // By now 0.76 s have passed, so about 0.14 s of the shown phase from 0.6 s to 0.9 s remain.
    label.setActive(false);
    scene.harness().runFor(0.5);
    label.setActive(true);
    // ...it starts shown, for a whole phase.
    EXPECT_TRUE(widgetShown());
    // A phase that merely resumed would have ended after about 0.14 s. Still being shown at 0.26 s
    // proves that the timer restarted, and the check at 0.34 s that the new phase has the usual
    // length.
    scene.harness().runFor(0.26);
    EXPECT_TRUE(widgetShown());
    scene.harness().runFor(0.08);
    EXPECT_FALSE(widgetShown());
}

INSTANTIATE_TEST_SUITE_P(TextAndImage, BlinkTest, testing::Values("BlinkText", "BlinkImage"));

// The checkpoint chain pointing at a target 10 m ahead of the arrow.
class HelperTest : public testing::Test {
protected:
    // The Helper is given no target of its own. The only link to "Target" is the controller's
    // targetCheckPoint, so the arrow has to take it from there.
    HelperTest()
        : scene_(R"({"name": "Chain", "components": [{"type": "CheckPointController",
                      "fields": {"targetCheckPoint": {"ref": "target"}}}]},
        {"name": "Target", "id": "target", "position": [0, 4, 10]},
        {"name": "Arrow", "position": [0, 0, 0], "rotation": [20, 30, 10],
         "components": [{"type": "Helper", "fields": {"DistanceToHide": 0}}],
         "children": [{"name": "Mesh", "components": [{"type": "MeshRenderer"}]}]})",
                 {.player = false}) {}
    // The flag is static and would hide the arrow in whichever test runs next.
    void TearDown() override { MConstants::isGameOver = false; }

    // Hiding near the target switches off the child's renderer and leaves the arrow object active,
    // so this reads the enabled flag.
    bool meshShown() { return scene_.component<MeshRenderer>("Arrow/Mesh")->enabled(); }
    Transform& arrow() { return scene_.find("Arrow")->transform(); }

    WorldScene scene_;
};

TEST_F(HelperTest, PointsAtTheNextCheckpoint) {
    scene_.harness().step();
    // The arrow stands at the origin, so the direction is the target's own position made unit
    // length: (0, 4, 10) / 10.77, about (0, 0.37, 0.93).
    const Vec3 towards = glm::normalize(Vec3(0, 4, 10));
    EXPECT_TRUE(test::near(arrow().forward(), towards));
    EXPECT_EQ(scene_.component<Helper>("Arrow")->Target.get(), scene_.find("Target"));
    EXPECT_TRUE(meshShown());
}

TEST_F(HelperTest, WithDistanceZeroItHidesOnlyExactlyAtTheTargetAndStaysHidden) {
    // A distance of 0.01 is still more than DistanceToHide, which is 0 here, so the mesh stays.
    // Only the next position, exactly on the target, hides it.
    arrow().setPosition(Vec3(0, 4, 9.99f));
    scene_.harness().step();
    EXPECT_TRUE(meshShown());
    arrow().setPosition(Vec3(0, 4, 10));
    scene_.harness().step();
    EXPECT_FALSE(meshShown());
    // Moving away again does not bring the mesh back: once hidden it stays hidden, although the
    // distance is now about 10.77.
    arrow().setPosition(Vec3(0, 0, 0));
    scene_.harness().step();
    EXPECT_FALSE(meshShown());
}

TEST_F(HelperTest, NearTheTargetItKeepsOnlyItsHeading) {
    // The target is about 10.77 away, well inside 20, so the first step already takes the hiding
    // branch.
    scene_.component<Helper>("Arrow")->DistanceToHide = 20.0f;
    // Setting the angles here makes the expected heading of 30 known, whatever an earlier frame
    // did to the arrow.
    arrow().setEulerAngles(Vec3(20, 30, 10));
    scene_.harness().step();
    EXPECT_FALSE(meshShown());
    const Vec3 angles = arrow().eulerAngles();
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 30.0f, 1e-3f);
}

TEST_F(HelperTest, TheRunsEndHidesTheArrow) {
    // Here the whole arrow object goes off, not just its mesh, which is why the check looks for
    // the object itself.
    MConstants::isGameOver = true;
    scene_.harness().step();
    EXPECT_FALSE(scene_.find("Arrow") != nullptr);
}

TEST(SnowTest, TheSnowStaysAboveAndBehindTheCameraTurnedWithItsHeading) {
    // The camera is pitched by 15 degrees on purpose: the snow must follow its heading of 90 and
    // ignore the pitch.
    WorldScene scene(R"({"name": "Camera", "id": "camera", "position": [10, 2, 5],
          "rotation": [15, 90, 0], "components": [{"type": "Camera"}]},
        {"name": "Snow", "id": "snow"},
        {"name": "Weather", "components": [{"type": "SnowController", "fields": {
             "Camera": {"ref": "camera"}, "RainFallParticleSystem": {"ref": "snow"}}}]})",
                     {.player = false});
    // The second frame uses the heading the first one set: 25 up and 7 back along it.
    scene.harness().step();
    // Heading 90 faces +X, so 7 back takes x from 10 to 3, and 25 up takes y from 2 to 27.
    const Transform& snow = scene.find("Snow")->transform();
    EXPECT_TRUE(test::near(snow.position(), Vec3(10 - 7, 27, 5)));
    EXPECT_NEAR(snow.eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(snow.eulerAngles().y, 90.0f, 1e-3f);
}

TEST(LayerCullingTest, SmallSceneryLayersAreCutShorter) {
    const render::LayerCullDistances table = LayerCullingScript::distances();
    for (int layer = 0; layer < render::kLayerCount; ++layer) {
        const float expected = layer == 9 ? 100.0f : layer == 14 ? 150.0f : 0.0f;
        EXPECT_EQ(table[static_cast<std::size_t>(layer)], expected) << layer;
    }
    // The component must hand the same table to the Camera on its own object without any step
    // being run.
    WorldScene scene(R"({"name": "Camera", "components": [{"type": "Camera"},
        {"type": "LayerCullingScript"}]})",
                     {.player = false});
    EXPECT_EQ(scene.component<Camera>("Camera")->layerCullDistances, table);
}

TEST(PlatTest, ShownOnlyOnOppo) {
    struct Case {
        AdEmpty::platformName platform;
        bool shown;
    };
    const Case cases[] = {{AdEmpty::platformName::VIVO, false},
                          {AdEmpty::platformName::MI, false},
                          {AdEmpty::platformName::OPPO, true}};
    for (const Case& c : cases) {
        // The platform is static and has to be set before the scene is built, so that the
        // component finds it from its first frame.
        AdEmpty::platform = c.platform;
        WorldScene scene(R"({"name": "OppoOnly", "components": [{"type": "plat"}]})",
                         {.player = false});
        scene.harness().step(3);
        EXPECT_EQ(active(scene, "OppoOnly"), c.shown);
        // The message comes once when the object is switched off and not at all when it stays.
        // Three steps also show that it is not repeated each frame.
        EXPECT_EQ(scene.harness().logged("成功设置"), c.shown ? 0 : 1);
        EXPECT_EQ(scene.harness().logged("获取不到游戏对象"), 0);
    }
    // Without this the last case's OPPO would carry over into later tests in the same process.
    AdEmpty::platform = AdEmpty::platformName::VIVO;
}

TEST(CarMoveTest, StopsWithinTwoUnitsOfItsTarget) {
    WorldScene scene(R"({"name": "Target", "id": "target", "position": [0, 0, 10]},
        {"name": "Car", "components": [{"type": "CarMoveScript",
             "fields": {"target": {"ref": "target"}, "speed": 5}}]})",
                     {.player = false});
    auto& mover = *scene.component<CarMoveScript>("Car");
    const Transform& car = scene.find("Car")->transform();
    // Nothing moves until a binding sets it going.
    scene.harness().runFor(0.5);
    EXPECT_TRUE(test::near(car.position(), Vec3(0)));
    mover.moveNext = true;
    scene.harness().runFor(1.0);
    // At speed 5 one second covers 5 units; the tolerance of 0.15 is 0.03 s of travel.
    EXPECT_NEAR(car.position().z, 5.0f, 0.15f);
    EXPECT_GT(scene.harness().logged("move"), 0);
    // Unstopped, the car would have covered 20 units by now, twice the distance to its target.
    scene.harness().runFor(3.0);
    EXPECT_FALSE(mover.moveNext);
    const float left = 10.0f - car.position().z;
    EXPECT_LT(left, 2.0f);
    // The stop is noticed only after a frame's move, so the car may end slightly inside 2 units.
    // The lower bound leaves 0.2 for that.
    EXPECT_GT(left, 1.8f);
}

TEST(RotatorTest, SwingsAboutItsZAxis) {
    WorldScene scene(R"({"name": "Ornament", "components": [{"type": "Rotator",
             "fields": {"_Angle": 30, "_Period": 0.5}}]})",
                     {.player = false});
    scene.harness().runFor(0.5);
    const auto& swing = *scene.component<Rotator>("Ornament");
    // Using the component's own _Time keeps the test free of the harness's frame length. _Period
    // divides the time and is not a full cycle: at 0.5 s the angle is sin(1) * 30, about 25.2
    // degrees.
    const float expected = std::sin(swing._Time / 0.5f) * 30.0f;
    Vec3 angles = scene.find("Ornament")->transform().localEulerAngles();
    // Angles can be read back in the range 0 to 360, so a swing to -10 may arrive as 350 and is
    // mapped back before comparing.
    const float z = angles.z > 180.0f ? angles.z - 360.0f : angles.z;
    EXPECT_NEAR(z, expected, 1e-2f);
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
}

TEST(ScreenShotTest, TheFileIsNamedByTheLocalTimeInTheScreenshotsFolder) {
    std::tm when{};
    // std::tm counts years from 1900 and months from 0, so 11 is December and must appear as 12 in
    // the name. The one-digit hour, minute and second check the zero padding.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 7;
    EXPECT_EQ(ScreenShotTaker::ScreenShotName("/data", when),
              std::filesystem::path("/data/screenshots/2026-12-24_09-05-07.png"));
}

TEST(ScreenShotTest, KeysFreezeResumeAndCapture) {
    WorldScene scene(R"({"name": "Dev", "components": [{"type": "ScreenShotTaker"}]})",
                     {.player = false});
    Harness& h = scene.harness();
    h.tapKey("p");
    h.step();
    // Time is slowed to a ten-thousandth and not stopped at zero, so the check is against that
    // small value.
    EXPECT_FLOAT_EQ(h->time().timeScale(), 0.0001f);
    h.tapKey("r");
    h.step();
    EXPECT_FLOAT_EQ(h->time().timeScale(), 1.0f);
    auto& capture = h->part<ScreenCapture>();
    capture.setServed(true);
    h.tapKey("s");
    const std::vector<ScreenCapture::Request> requests = capture.take();
    // Stops the test here if nothing was requested, since the lines below index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].supersize, 4);
    EXPECT_EQ(requests[0].file.parent_path(), h.dataFolder() / "screenshots");
    // The folder has to exist by the time the request is made, before any image is written.
    EXPECT_TRUE(std::filesystem::is_directory(h.dataFolder() / "screenshots"));
    EXPECT_EQ(requests[0].file.extension(), ".png");
}

} // namespace
} // namespace tw
