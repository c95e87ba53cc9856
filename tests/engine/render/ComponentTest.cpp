/*
 * Runs cameras, particles, animators, terrain and quality settings in a harness without a window
 * and checks the state they leave behind. Tests build their objects in code or write a scene as
 * JSON and load it by name, then advance time with step() and read the components back. A step
 * lasts 0.02 s, so 50 of them make one second, and the expected counts, angles and alphas follow
 * from that. Components that read their data on waking are added to an inactive object, filled in,
 * and then activated. Faults in the data are checked through the harness's log counts.
 */
#include "ScreenTestScene.h"
#include "engine/harness/Harness.h"
#include "engine/harness/TempFolder.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ResourceIds.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Terrain.h"
#include "engine/ui/UiTypes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <utility>

namespace tw {
namespace {

class RenderComponents : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the type names in the JSON scenes can be
    // resolved by the time a scene is loaded.
    static void SetUpTestSuite() {
        render::registerRenderTypes();
        ui::registerUiTypes();
    }
    // GoogleTest builds a new fixture object for each test, so objects, clock and log counts start
    // afresh; checks such as "logged exactly once" depend on it.
    Harness h;
};

// The screen test's scene runs the same game code with no window and no GL at all.
TEST_F(RenderComponents, ScreenTestSceneStepsHeadless) {
    h.writeScene("ScreenTest", render::testing::kScreenTestScene);
    ASSERT_TRUE(h.loadScene("ScreenTest"));
    // 50 steps are one second of game time, which is what both the particle count and the frame
    // count below rest on.
    h.step(50);
    EXPECT_EQ(Camera::main(h.engine()), h.component<Camera>("Main Camera"));
    auto* smoke = h.component<ParticleSystem>("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_NEAR(static_cast<double>(smoke->particleCount()), 20.0, 1.0) << "one second at 20/s";
    EXPECT_EQ(h.logged("error"), 0);
    EXPECT_EQ(h->time().frameCount(), 50u);
}

// The tag and the active state decide, not the depth: the second camera has depth 1 and stays
// enabled throughout, yet it is never returned because it has no tag.
TEST_F(RenderComponents, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera& main = h.add<Camera>("Main");
    main.object().setTag("MainCamera");
    Camera& cutScene = h.add<Camera>("InnerCam");
    cutScene.depth = 1.0f;
    EXPECT_EQ(Camera::main(h.engine()), &main);
    // The cut-scene hand-over: main camera off, the inner one on.
    main.setEnabled(false);
    // With the tagged camera off there is no fallback to another enabled one, so callers of
    // Camera::main must be ready for null.
    EXPECT_EQ(Camera::main(h.engine()), nullptr);
    EXPECT_TRUE(cutScene.isActiveAndEnabled());
    main.setEnabled(true);
    // The component is enabled again first, so the null that follows can come from the inactive
    // object alone.
    main.object().setActive(false);
    EXPECT_EQ(Camera::main(h.engine()), nullptr) << "inactive objects do not count";
}

TEST_F(RenderComponents, CameraViewCarriesItsLayerDistancesAndLooksAlongItsForwardAxis) {
    Camera& camera = h.add<Camera>("Cam");
    camera.layerCullDistances[9] = 100.0f;
    camera.layerCullDistances[14] = 150.0f;
    camera.farClipPlane = 600.0f;
    camera.transform().setPosition({0, 2, -10});
    const render::ViewParams v = camera.view(1280, 720);
    EXPECT_EQ(v.cullDistances[9], 100.0f);
    EXPECT_EQ(v.cullDistances[14], 150.0f);
    // Layer 0 was never given a distance and stays at 0, so setting entries 9 and 14 does not
    // spill over to their neighbours.
    EXPECT_EQ(v.cullDistances[0], 0.0f);
    EXPECT_EQ(v.farClip, 600.0f);
    EXPECT_EQ(v.position, Vec3(0, 2, -10));
    // A point straight ahead lands in the middle of the screen, in front of the camera.
    const Vec4 clip = v.projection * v.view * Vec4(0, 2, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
    // The sign of w is needed besides the two checks above: a point straight behind the camera
    // would also divide to the middle of the screen, but with a negative w.
    EXPECT_GT(clip.w, 0.0f);
    // One unit to the side at the same depth; a mirrored view or projection would still pass the
    // centre checks and fail here.
    const Vec4 right = v.projection * v.view * Vec4(1, 2, 0, 1);
    EXPECT_GT(right.x / right.w, 0.0f) << "+X is to the right";
}

// The cull distance list has ten entries, so its last one, 100, belongs to layer 9, the truck's
// layer. BlobShadow leaves out fadeStart on purpose of the default check, and the truck's mesh
// name is empty so that its shape comes from meshData.
constexpr const char* kSceneWithComponents = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -5], "components": [
        {"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": "#336699",
                                      "fieldOfView": 50, "layerCullDistances": [0, 0, 0, 0, 0, 0, 0, 0, 0, 100]}}]},
    {"name": "Truck", "layer": 9, "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "", "color": [1, 0, 0],
            "meshData": {"parts": [{"shape": "box", "scale": [2, 1, 4]}]}}},
        {"type": "BlobShadow", "fields": {"size": [2.5, 4.5], "opacity": 0.4, "fadeEnd": 3}}]},
    {"name": "Smoke", "components": [
        {"type": "ParticleSystem", "fields": {"emissionRate": 50, "enableEmission": false}}]}
]})";

TEST_F(RenderComponents, SceneDataFillsTheirFields) {
    h.writeScene("Test", kSceneWithComponents);
    ASSERT_TRUE(h.loadScene("Test"));
    auto* camera = h.component<Camera>("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->clearFlags, Camera::ClearFlags::SolidColor);
    // The blue byte of #336699 is 0x99, or 153, and 153 / 255 gives 0.6: colour strings become
    // fractions from 0 to 1.
    EXPECT_NEAR(camera->backgroundColor.b, 0x99 / 255.0f, 1e-5f);
    EXPECT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_EQ(camera->layerCullDistances[9], 100.0f);
    EXPECT_EQ(Camera::main(h.engine()), camera);
    auto* truck = h.component<MeshRenderer>("Truck");
    ASSERT_NE(truck, nullptr);
    // The mesh id leads back to the text it was made from; finding "parts" there shows that the
    // inline description was used and not a named shape.
    EXPECT_NE(render::meshSource(truck->meshId()).find("\"parts\""), std::string::npos);
    EXPECT_EQ(truck->object().layer(), 9);
    auto* shadow = h.component<BlobShadow>("Truck");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->size, Vec2(2.5f, 4.5f));
    EXPECT_FLOAT_EQ(shadow->opacity, 0.4f);
    EXPECT_FLOAT_EQ(shadow->fadeStart, 1.5f) << "left at its default";
    EXPECT_FLOAT_EQ(shadow->fadeEnd, 3.0f);
    auto* smoke = h.component<ParticleSystem>("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->enableEmission);
}

// Ids stand for the source, not for the component: two renderers with the same mesh get the same
// id, and changing one leaves the other's id alone.
TEST_F(RenderComponents, CopiesOfOneMeshShareTheirGpuKey) {
    MeshRenderer& a = h.add<MeshRenderer>("A");
    MeshRenderer& b = h.add<MeshRenderer>("B");
    EXPECT_EQ(a.meshId(), b.meshId());
    b.setMesh("sphere");
    EXPECT_NE(a.meshId(), b.meshId());
    EXPECT_EQ(render::meshSource(b.meshId()), "shape:sphere");
    // 0 is the id of a renderer with no texture set, so it must not be taken for a real texture.
    EXPECT_EQ(a.textureId(), 0u);
    a.setTexture("textures/sand.png");
    EXPECT_EQ(render::textureSource(a.textureId()), "textures/sand.png");
}

TEST_F(RenderComponents, ParticleSystemEmissionSwitch) {
    ParticleSystem& smoke = h.add<ParticleSystem>("Smoke");
    smoke.emissionRate = 50.0f;
    // A lifetime of one second outlasts the half second of emission below, so no particle has died
    // when they are counted: 25 steps × 0.02 s × 50 per second = 25.
    smoke.startLifetime = 1.0f;
    smoke.enableEmission = false;
    h.step(25); // half a second
    EXPECT_EQ(smoke.particleCount(), 0u);
    smoke.enableEmission = true;
    h.step(25);
    EXPECT_NEAR(static_cast<double>(smoke.particleCount()), 25.0, 1.0);
    smoke.enableEmission = false;
    // 60 steps are 1.2 s, longer than the one second lifetime, so even a particle born on the last
    // emitting step is gone.
    h.step(60);
    EXPECT_EQ(smoke.particleCount(), 0u) << "off: the last puffs live out their second";
}

TEST_F(RenderComponents, ParticleSystemStopsAndRestartsWithItsObject) {
    ParticleSystem& smoke = h.add<ParticleSystem>("Smoke");
    smoke.emissionRate = 50.0f;
    h.step(10);
    ASSERT_GT(smoke.particleCount(), 0u);
    // Stop ends emission but does not clear what is in the air. The count taken here can therefore
    // only stay or fall in the next step, where a system still playing would add one.
    smoke.Stop();
    const std::size_t alive = smoke.particleCount();
    h.step(1);
    EXPECT_LE(smoke.particleCount(), alive);
    EXPECT_FALSE(smoke.isPlaying());
    // Handed out again from a pool: it starts afresh and plays.
    smoke.object().setActive(false);
    // Activation clears the old particles and resumes playing, which undoes the Stop above without
    // a call to start it again.
    smoke.object().setActive(true);
    EXPECT_EQ(smoke.particleCount(), 0u);
    EXPECT_TRUE(smoke.isPlaying());
    // Emit adds its particles at once, with no step in between, so the count is exactly 7 on top
    // of the cleared system.
    smoke.Emit(7);
    EXPECT_EQ(smoke.particleCount(), 7u);
}

TEST_F(RenderComponents, SimpleEmitterEmitSwitchAndSizes) {
    ParticleEmitter& spray = h.add<ParticleEmitter>("Spray");
    spray.emit = false;
    h.step(20);
    EXPECT_EQ(spray.particleCount(), 0u);
    spray.emit = true;
    // The sizes are set before anything has been emitted, since the switch was off for the first
    // 20 steps; no particle from the default sizes can be among those checked.
    spray.minSize = 2.0f;
    spray.maxSize = 3.0f;
    h.step(20);
    std::vector<render::ParticleInstance> out;
    spray.appendInstances(out);
    // Without this check an empty list would let the loop below pass without testing a single
    // size.
    ASSERT_FALSE(out.empty());
    for (const auto& p : out) {
        EXPECT_GE(p.size, 2.0f);
        EXPECT_LE(p.size, 3.0f);
    }
}

TEST_F(RenderComponents, SkidMarksChainThroughTheReturnedIndex) {
    SkidMarks& marks = h.add<SkidMarks>("Skidmarks");
    // -1 means there is no earlier mark to join. Each call's result goes into the next one, which
    // is what links the marks into a single strip.
    int last = -1;
    for (int i = 0; i < 4; ++i) {
        last = marks.AddSkidMark({0, 0, static_cast<float>(i)}, {0, 1, 0}, 0.9f, last);
    }
    // Four marks have three gaps between them, and each gap is a quad of two triangles, or 6
    // indices: 18 in all.
    EXPECT_EQ(marks.strip().mesh().indices.size(), 3u * 6u);
    // A zero vector in place of (0, 1, 0) gives no direction, so the mark is refused even with a
    // valid previous index. The answer is -1, the same value that starts a chain.
    EXPECT_EQ(marks.AddSkidMark({0, 0, 5}, {0, 0, 0}, 0.9f, last), -1);
}

// One clip turns the wing from 0 to 90 degrees about y in one second. It does not loop, and the
// single state needs no "default" entry to be entered.
constexpr const char* kGateController = R"({
    "clips": {"open": {"tracks": [{"path": "Wing", "property": "rotation",
                                   "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}},
    "states": {"open": {"clip": "open"}}
})";

TEST_F(RenderComponents, DisabledGateAnimatorOpensTheWingWhenEnabled) {
    SceneObject& gate = h.create("Gate");
    gate.setActive(false); // wakes below with its fields set, as a loaded scene would
    Transform& wing = h.create("Wing", &gate).transform();
    Animator& animator = gate.addComponent<Animator>();
    animator.controller.text = kGateController;
    // Disabled while the object is still inactive, so activation cannot start the clip before the
    // first check.
    animator.setEnabled(false);
    gate.setActive(true);
    h.step(30);
    EXPECT_NEAR(wing.localEulerAngles().y, 0.0f, 1e-3f) << "disabled: nothing moves";
    animator.setEnabled(true);
    // The clip's time counts from enabling, not from activation: had the 30 disabled steps
    // counted, the wing would already be fully open. Each step turns it 1.8 degrees, so the
    // tolerance of 1.5 does not allow for a whole step too many or too few.
    h.step(25); // half a second
    EXPECT_NEAR(wing.localEulerAngles().y, 45.0f, 1.5f);
    // 75 steps, or 1.5 s, since enabling: past the last key at 1 s, where the final pose is kept.
    h.step(50);
    EXPECT_NEAR(wing.localEulerAngles().y, 90.0f, 1e-3f) << "held open";
}

// "walk" names a parameter, a clip and a state at once, which are looked up separately. The fade
// track has no "path" and so acts on the animator's own object, while the walk track acts on the
// child "Legs".
constexpr const char* kSoldierController = R"({
    "parameters": {"walk": "bool", "stop": "trigger"},
    "clips": {
        "walk": {"loop": true, "tracks": [{"path": "Legs", "property": "rotation",
                                           "keys": [[0, [30, 0, 0]], [0.5, [-30, 0, 0]], [1, [30, 0, 0]]]}]},
        "fade": {"tracks": [{"property": "alpha", "keys": [[0, 1], [1, 0]]}]}
    },
    "states": {"idle": {}, "walk": {"clip": "walk"}, "fade": {"clip": "fade"}},
    "default": "idle",
    "transitions": [{"from": "idle", "to": "walk", "when": {"walk": true}},
                    {"from": "walk", "to": "fade", "when": {"stop": true}}]
})";

// CONTROLLER stands without quotes because a whole JSON object takes its place; until then this
// text is not valid JSON. The legs start at 10 degrees, an angle by which an untouched pose can be
// told from the clip's 30.
constexpr const char* kSoldierScene = R"({"objects": [
    {"name": "Soldier", "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "capsule", "color": [0.2, 0.3, 0.1, 1]}},
        {"type": "Animator", "fields": {"controller": CONTROLLER}}],
     "children": [{"name": "Legs", "rotation": [10, 0, 0]}]}
]})";

TEST_F(RenderComponents, SoldierWalksOnTheBoolAndFadesOnTheTrigger) {
    std::string scene = kSoldierScene;
    // 10 is the length of the word CONTROLLER; renaming the placeholder means changing this number
    // too.
    scene.replace(scene.find("CONTROLLER"), 10, kSoldierController);
    h.writeScene("Soldier", scene);
    ASSERT_TRUE(h.loadScene("Soldier"));
    auto* animator = h.component<Animator>("Soldier");
    auto* body = h.component<MeshRenderer>("Soldier");
    ASSERT_NE(animator, nullptr);
    Transform& legs = h.find("Soldier/Legs")->transform();
    h.step(10);
    EXPECT_EQ(animator->currentState(), "idle");
    EXPECT_NEAR(legs.localEulerAngles().x, 10.0f, 1e-3f) << "an empty state moves nothing";
    animator->SetBool("walk", true);
    EXPECT_TRUE(animator->GetBool("walk"));
    // The parameter reads back at once, but the state changes during a step, so one must run
    // before currentState is checked.
    h.step(1);
    EXPECT_EQ(animator->currentState(), "walk");
    h.step(12); // 0.26 s into the cycle: swung from 30 through 0
    // The swing goes from 30 to -30 in 0.5 s, or 2.4 degrees a step. After 13 steps it is at 30 -
    // 31.2 = -1.2, which may read as 358.8, hence the check on both sides of zero.
    const float swing = legs.localEulerAngles().x;
    EXPECT_TRUE(swing < 3.0f || swing > 357.0f) << swing;
    animator->SetTrigger("stop");
    // Alpha falls by 0.02 a step. Whether or not the step that changes state already moves the
    // fade, the result is 0.48 or 0.5, and both lie within the tolerance.
    h.step(26);
    EXPECT_EQ(animator->currentState(), "fade");
    EXPECT_NEAR(body->color.a, 0.5f, 0.03f);
    EXPECT_NEAR(body->color.g, 0.3f, 1e-6f) << "alpha alone fades";
    // 66 steps since the trigger are 1.32 s, beyond the clip's last key, so alpha rests at exactly
    // 0.
    h.step(40);
    EXPECT_EQ(body->color.a, 0.0f);
}

TEST_F(RenderComponents, AnimatorReportsUnknownNamesAndBrokenControllers) {
    SceneObject& soldier = h.create("Soldier");
    h.create("Legs", &soldier);
    // Kept inactive until the controller text is in place, because the animator reads it on
    // waking.
    soldier.setActive(false);
    Animator& animator = soldier.addComponent<Animator>();
    animator.controller.text = kSoldierController;
    soldier.setActive(true);
    animator.SetBool("run", true);
    // "walk" does exist here, but as a bool: a parameter must match in kind as well as in name, or
    // the call is reported.
    animator.SetTrigger("walk");
    EXPECT_EQ(h.logged("no bool parameter \"run\""), 1);
    EXPECT_EQ(h.logged("no trigger parameter \"walk\""), 1);

    SceneObject& broken = h.create("Broken");
    broken.setActive(false);
    // State "a" refers to a clip "x" that is not defined. The log names the place in the JSON, and
    // the animator ends up with no current state instead of a half-built one.
    broken.addComponent<Animator>().controller.text = R"({"states": {"a": {"clip": "x"}}})";
    broken.setActive(true);
    EXPECT_EQ(h.logged("states.a.clip"), 1);
    EXPECT_EQ(broken.getComponent<Animator>()->currentState(), "");
}

// Runs each test once per source of heights, true for the picture and false for the numbers, on
// top of the shared fixture.
class TerrainHeights : public RenderComponents, public ::testing::WithParamInterface<bool> {
protected:
    HarnessOptions withAssets() {
        HarnessOptions o;
        o.assetFolder = assets.path();
        return o;
    }
    // A fixture member, so it outlives the harness that a test body builds on its path.
    TempFolder assets;
};

// The same 3 × 2 ramp from a grey picture and from numbers in the scene.
TEST_P(TerrainHeights, FromPictureOrNumbers) {
    // The inherited harness was made without this asset folder, so the test needs one of its own.
    Harness local(withAssets());
    SceneObject& ground = local.create("Ground");
    ground.setActive(false);
    Terrain& terrain = ground.addComponent<Terrain>();
    // The ramp covers 2 units in x and 1 in z. The y size of 10 is the height of full white and
    // applies to the picture; the numbers below are already heights.
    terrain.size = {2.0f, 10.0f, 1.0f};
    if (GetParam()) {
        render::Image ramp;
        ramp.width = 3;
        ramp.height = 2;
        for (int i = 0; i < 6; ++i) {
            // i % 3 is the column, so both rows are alike. The greys 0, 51 and 102 of 255 become
            // 0, 2 and 4 after scaling by 10, the same as the list of numbers.
            const auto v = static_cast<std::uint8_t>((i % 3) * 51); // 0, 0.2, 0.4 of white
            ramp.rgba.insert(ramp.rgba.end(), {v, v, v, 255});
        }
        std::filesystem::create_directories(assets.path() / "terrain");
        std::string error;
        ASSERT_TRUE(render::writePng((assets.path() / "terrain/ramp.png").string(), ramp, error));
        terrain.heightmap = "terrain/ramp.png";
    } else {
        terrain.heights.text = R"({"columns": 3, "rows": 2, "heights": [0, 2, 4, 0, 2, 4]})";
    }
    ground.transform().setPosition({10, 1, 0});
    ground.setActive(true);
    ASSERT_NE(terrain.field(), nullptr);
    // Heights are asked for and returned in world space. x = 10.5 is 0.5 inside the terrain,
    // halfway between heights 0 and 2, and the object's own y of 1 makes it 2.
    EXPECT_NEAR(*terrain.heightAt({10.5f, 0, 0.5f}), 2.0f, 1e-4f);
    // The far corner still belongs to the terrain: height 4 plus the object's 1. One unit before
    // the near edge, below, there is no height at all.
    EXPECT_NEAR(*terrain.heightAt({12.0f, 0, 1.0f}), 5.0f, 1e-4f);
    EXPECT_FALSE(terrain.heightAt({9.0f, 0, 0.5f}).has_value());
    // No colours were supplied, yet there is one for each of the 3 × 2 points.
    EXPECT_EQ(terrain.field()->colours.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Sources, TerrainHeights, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "png" : "numbers"; });

TEST_F(RenderComponents, BrokenTerrainIsReportedOnceAndNeverEscapesTheAssetFolder) {
    Terrain& terrain = h.add<Terrain>("Ground");
    terrain.heightmap = "../secret.png";
    EXPECT_EQ(terrain.field(), nullptr);
    // Asked a second time on purpose: the failure is remembered, so repeated queries do not fill
    // the log.
    EXPECT_EQ(terrain.field(), nullptr);
    EXPECT_EQ(h.logged("not a name inside the asset folder"), 1);
    terrain.heightmap.clear();
    terrain.heights.text = R"({"columns": 3, "rows": 2, "heights": [0, 1]})";
    // New data alone does not cause another attempt after a failure; reload() does. Three columns
    // by two rows need 6 heights and the text holds 2.
    terrain.reload();
    EXPECT_EQ(terrain.field(), nullptr);
    EXPECT_EQ(h.logged("expected 6"), 1);
}

TEST_F(RenderComponents, TerrainTakesAFieldMadeInCode) {
    Terrain& terrain = h.add<Terrain>("Ground");
    terrain.size.y = 4.0f;
    terrain.lowColor = {0, 0, 0, 1};
    terrain.highColor = {1, 1, 1, 1};
    render::Heightfield field;
    field.columns = field.rows = 2;
    field.sizeX = field.sizeZ = 8.0f;
    // Rows of two: the left column is 0 and the right is 4, so the middle of the 8 × 8 field is at
    // 2. Point 1 is at the full height of size.y and takes highColor.
    field.heights = {0, 4, 0, 4};
    // The number grows when a field is set, so whoever keeps an older one can tell that the
    // terrain has changed.
    const std::uint32_t before = terrain.revision();
    terrain.setField(field);
    ASSERT_NE(terrain.field(), nullptr);
    EXPECT_GT(terrain.revision(), before);
    EXPECT_NEAR(*terrain.heightAt({4, 0, 4}), 2.0f, 1e-5f);
    EXPECT_FALSE(terrain.heightAt({9, 0, 4}).has_value()) << "beyond the field";
    // Comparisons with a NaN are false, so a test of the form "less than 0 or greater than the
    // size" would let such a point through to the lookup.
    const float lost = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(terrain.heightAt({lost, 0, 4}).has_value()) << "a point that is not a number";
    EXPECT_FALSE(terrain.heightAt({4, 0, lost}).has_value());
    EXPECT_EQ(terrain.field()->colours[1], (std::array<std::uint8_t, 4>{255, 255, 255, 255}))
        << "no colours given: coloured by height";

    field.colours.assign(4, {120, 90, 40, 255}); // dirt on the tracks
    terrain.setField(field);
    EXPECT_EQ(terrain.field()->colours[1], (std::array<std::uint8_t, 4>{120, 90, 40, 255}));

    // Three heights no longer fit 2 × 2 points. The new field is refused as a whole, and the one
    // set before remains in use.
    field.heights.pop_back();
    terrain.setField(field);
    EXPECT_EQ(h.logged("expected 4"), 1);
    EXPECT_EQ(terrain.field()->heights.size(), 4u) << "the good field stays";
}

TEST_F(RenderComponents, OrthographicCameraShowsItsSizeAboveAndBelowTheCentre) {
    Camera& minimap = h.add<Camera>("Minimap");
    minimap.orthographic = true;
    minimap.orthographicSize = 50.0f;
    // A quarter of the width and of the height: 320 × 180 pixels, still 16:9, which gives the side
    // check its factor.
    minimap.rect = {0.75f, 0.75f, 0.25f, 0.25f};
    minimap.transform().setPosition({0, 200, 0});
    minimap.transform().setLocalEulerAngles({90, 0, 0}); // looking straight down
    const render::ViewParams v = minimap.view(1280, 720);
    // orthographicSize is half the height shown, so a point 50 units from the centre lies exactly
    // on the upper edge, at 1.
    const Vec4 top = v.projection * v.view * Vec4(0, 0, 50, 1);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-4f) << "+Z forward is up on the map";
    const Vec4 side = v.projection * v.view * Vec4(50.0f * 16.0f / 9.0f, 0, 0, 1);
    EXPECT_NEAR(side.x / side.w, 1.0f, 1e-4f) << "the viewport's own shape sets the width";
}

// Detail follows how large a view shows things: a taller picture or a narrower field shows an
// object larger, as if nearer; a parallel view shows everything at one size.
TEST_F(RenderComponents, CameraViewsScaleTheDistancesDetailIsChosenBy) {
    Camera& camera = h.add<Camera>("Cam");
    // Relative to the first row, twice the pixels halve the distance (40 to 20) and half the
    // viewport doubles it (40 to 80). The narrower field scales it by the ratio of the half-angle
    // tangents, to about 18.6.
    const struct {
        int height;
        float fieldOfView;
        float viewHeight; // part of the target the camera covers
        float expected;   // the detail distance of an object 40 units away
    } cases[] = {
        {720, 60.0f, 1.0f, 40.0f},
        {1440, 60.0f, 1.0f, 20.0f},
        {720, 60.0f, 0.5f, 80.0f},
        {720, 30.0f, 1.0f, 40.0f * std::tan(glm::radians(15.0f)) / std::tan(glm::radians(30.0f))},
    };
    for (const auto& c : cases) {
        camera.fieldOfView = c.fieldOfView;
        camera.rect = {0.0f, 0.0f, 1.0f, c.viewHeight};
        // The width follows the height at 16:9, so the shape of the picture stays out of the
        // comparison.
        const render::ViewParams v = camera.view(c.height * 16 / 9, c.height);
        EXPECT_NEAR(v.detailDistanceAt(40.0f), c.expected, 1e-3f)
            << c.height << " px, " << c.fieldOfView << " degrees";
    }
    // The minimap: 140 units over a fifth of 720 pixels, about one pixel a unit, is detail as
    // seen from 623 units away, near or far.
    camera.orthographic = true;
    camera.orthographicSize = 70.0f;
    camera.rect = {0.0f, 0.0f, 0.2f, 0.2f};
    const render::ViewParams map = camera.view(1280, 720);
    // 140 is twice the orthographicSize and 144 is a fifth of 720 pixels; their quotient is the
    // units shown per pixel.
    EXPECT_NEAR(map.detailDistanceAt(5.0f), render::kDetailReferencePixels * 140.0f / 144.0f, 0.1f);
    EXPECT_EQ(map.detailDistanceAt(500.0f), map.detailDistanceAt(5.0f));
}

TEST_F(RenderComponents, HeadlessScreenCaptureIsDroppedWithALogLine) {
    auto& captures = h->part<ScreenCapture>();
    captures.capture(h.dataFolder() / "shot.png", 4);
    // With no renderer to serve it, the request is given up with a log line and does not stay
    // queued, as the empty take() shows.
    h.step(1);
    EXPECT_EQ(h.logged("no window renders this game"), 1);
    EXPECT_FALSE(std::filesystem::exists(h.dataFolder() / "shot.png"));
    EXPECT_TRUE(captures.take().empty());
}

TEST(RenderQualityTest, PresetsByNameAndTheDefaultForTheRenderer) {
    for (const auto preset :
         {render::QualityPreset::Low, render::QualityPreset::Medium, render::QualityPreset::High}) {
        EXPECT_EQ(render::qualityFromName(render::qualityName(preset)), preset);
    }
    // Names must match exactly, capitals included; anything else yields no preset, which the
    // caller has to handle.
    EXPECT_EQ(render::qualityFromName("High"), std::nullopt);
    EXPECT_EQ(render::qualityFromName(""), std::nullopt);
    // Software renderers get Medium, hardware gets High. One hardware row also contains "LLVM", so
    // that word alone must not count as a sign of software rendering.
    const struct {
        const char* renderer;
        render::QualityPreset preset;
    } renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", render::QualityPreset::Medium},
        {"softpipe", render::QualityPreset::Medium},
        {"Microsoft Basic Render Driver (Software Rasterizer)", render::QualityPreset::Medium},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
         render::QualityPreset::High},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", render::QualityPreset::High},
        {"", render::QualityPreset::High},
    };
    for (const auto& r : renderers) {
        EXPECT_EQ(render::defaultQuality(r.renderer), r.preset) << r.renderer;
    }
    // High is the full look; the others allow twice the outline error and fewer pixels.
    EXPECT_EQ(render::qualityFor(render::QualityPreset::High).pixelError,
              render::kDetailPixelError);
    EXPECT_EQ(render::qualityFor(render::QualityPreset::High).renderScale, 1.0f);
    EXPECT_EQ(render::qualityFor(render::QualityPreset::Medium).pixelError, 3.0f);
    EXPECT_LT(render::qualityFor(render::QualityPreset::Medium).renderScale, 1.0f);
    // Here Low differs from Medium: of these two, Low alone sets a smallest size in pixels.
    EXPECT_EQ(render::qualityFor(render::QualityPreset::Medium).smallestPixels, 0.0f);
    EXPECT_GT(render::qualityFor(render::QualityPreset::Low).smallestPixels, 0.0f);
    // Only high pays for textured ground.
    EXPECT_GT(render::qualityFor(render::QualityPreset::High).groundTexturedDetails, 0);
    EXPECT_EQ(render::qualityFor(render::QualityPreset::Medium).groundTexturedDetails, 0);
    EXPECT_EQ(render::qualityFor(render::QualityPreset::Low).groundTexturedDetails, 0);
}

TEST_F(RenderComponents, QualitySettingsKeepTheRenderScaleInItsRange) {
    auto& settings = h->part<render::QualitySettings>();
    EXPECT_EQ(settings.preset(), render::QualityPreset::High);
    settings.choose(render::QualityPreset::Low);
    EXPECT_EQ(settings.renderScale(), 0.5f);
    // The scale is held between 0.5 and 1. A NaN compares false with both bounds and would slip
    // through a plain clamp, so it needs its own handling and ends at 1.
    for (const auto& [asked, kept] : {std::pair{0.8f, 0.8f}, std::pair{0.1f, 0.5f},
                                      std::pair{3.0f, 1.0f}, std::pair{std::nanf(""), 1.0f}}) {
        settings.setRenderScale(asked);
        EXPECT_EQ(settings.renderScale(), kept) << asked;
    }
    // Setting the scale by hand overrides that one value and leaves the chosen preset as it was.
    EXPECT_EQ(settings.preset(), render::QualityPreset::Low);
}

} // namespace
} // namespace tw
