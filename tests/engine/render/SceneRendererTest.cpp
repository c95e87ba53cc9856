/*
 * Renders small scenes off screen and checks chosen pixels, draw statistics and log lines against
 * what the scene should give. One group goes through the whole screenshot job and probes the PNG
 * it writes; the other builds objects in code, draws them through a fixture's frame() into a
 * framebuffer and reads the image back. Both need the component types registered before a scene is
 * built. Renderer statistics describe the latest frame, so a test reads them right after the
 * frame() it means. Many probes depend on object positions, camera pose and image size together,
 * and these must change together.
 */
#include "engine/render/SceneRenderer.h"

#include "GlTestWindow.h"
#include "ScreenTestScene.h"
#include "engine/harness/Harness.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MadeMeshes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshScatter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Terrain.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTypes.h"
#include "engine/window/Screenshot.h"

#include <filesystem>
#include <fstream>

namespace tw::render {
namespace {

using testing::GlTest;

// The red floor is low so that shaded faces of a red object pass too: (70, 10, 10) counts as red,
// while (200, 40, 10) fails on green. White and grey fail because all three channels rise
// together.
bool reddish(const Rgba8& p) {
    return p[0] > 60 && p[1] < 30 && p[2] < 30;
}

// Stricter than a mere lead of green, so faint glyph edges blended with the sky are not counted.
bool pureGreenish(const Rgba8& p) {
    return p[1] > 150 && p[0] < 80 && p[2] < 80;
}

bool blue(const Rgba8& p) {
    return p[2] > 200 && p[0] < 40 && p[1] < 40;
}

// True when (x, y) lies inside the convex polygon (either winding).
bool inside(const std::vector<ui::UiPoint>& polygon, float x, float y) {
    // Zero means no edge has decided a side yet. Each edge's cross product tells on which side the
    // point lies, and all must agree. For the square (0,0), (1,0), (1,1), (0,1), the point (2,
    // 0.5) gives +0.5 on the first edge and -1 on the second, so it is outside.
    int sign = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const ui::UiPoint a = polygon[i];
        const ui::UiPoint b = polygon[(i + 1) % polygon.size()];
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        // A point exactly on an edge's line gives zero and takes no side, so points on the border
        // count as inside.
        if (cross != 0.0f) {
            const int s = cross > 0.0f ? 1 : -1;
            if (sign != 0 && s != sign) {
                return false;
            }
            sign = s;
        }
    }
    // An empty polygon also ends here and would contain every point, so callers check the vertex
    // count first.
    return true;
}

// Registers render and UI types once, before a test loads its scene, because the scene text names
// components such as Camera and Text by type. It does not derive from GlTest and sets up no window
// here.
class ScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        registerRenderTypes();
        ui::registerUiTypes();
    }
};

// The screen test: the scene through the `tarnwheel screenshot` path, probed in its PNG.
TEST_F(ScreenTest, BoxSkyTextAndHalfRadialFillShowWhereTheyStand) {
    Harness h;
    h.writeScene("ScreenTest", testing::kScreenTestScene);
    window::ScreenshotJob job;
    job.scene = "ScreenTest";
    // Half of the canvas's 1280 × 720 reference size on both axes, which is where the scale of 0.5
    // used below comes from. Another size moves the probes for box, text and ring.
    job.width = 640;
    job.height = 360;
    job.seconds = 0.5;
    job.out = h.dataFolder() / "screen.png";
    std::string error;
    ASSERT_TRUE(window::takeScreenshot(h.engine(), job, error)) << error;
    Image shot;
    ASSERT_TRUE(loadPng(job.out.string(), shot, error)) << error;
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);

    // The box is 2 m wide and stands from y = 0 to 2, around the camera's axis, so this point just
    // below the image centre falls on its front face. The sky probe 100 rows higher clears its top
    // edge.
    EXPECT_TRUE(reddish(shot.pixel(320, 200))) << "the box stands in the middle";
    const Rgba8 sky = shot.pixel(320, 100);
    EXPECT_GT(sky[2], 150) << "sky above the box";
    EXPECT_GT(sky[2], sky[0]);
    EXPECT_FALSE(reddish(sky));

    // Glyphs: green pixels inside the text's rectangle and none outside it. The canvas scale
    // here is 640 / 1280.
    const float s = 0.5f;
    int inText = 0;
    int outside = 0;
    for (int y = 0; y < shot.height; ++y) {
        // The left half is enough: the text rectangle scales to x 20 to 260 and y 20 to 80, while
        // the ring starts at x = 500. Stray green in the right half is not looked for.
        for (int x = 0; x < shot.width / 2; ++x) {
            if (!pureGreenish(shot.pixel(x, y))) {
                continue;
            }
            const bool in = x >= testing::kTextRect[0] * s &&
                            x < (testing::kTextRect[0] + testing::kTextRect[2]) * s &&
                            y >= testing::kTextRect[1] * s &&
                            y < (testing::kTextRect[1] + testing::kTextRect[3]) * s;
            ++(in ? inText : outside);
        }
    }
    EXPECT_GT(inText, 300) << "four CJK glyphs at 48 px cover many pixels";
    EXPECT_EQ(outside, 0);

    // The ring: half its square is blue, on the side the fill geometry says.
    const ui::UiRect ring{testing::kRingRect[0] * s, testing::kRingRect[1] * s,
                          testing::kRingRect[2] * s, testing::kRingRect[3] * s};
    // Method, origin and amount repeat the Ring's fields in the scene text, so a change to one
    // needs the same change in the other. The expected shape comes from the UI's own fill
    // geometry, which ties the drawn pixels to that function.
    const auto polygon =
        ui::fillPolygon(ring, {ui::FillMethod::Radial360, ui::FillOrigin::Bottom, 0.5f, true});
    ASSERT_GE(polygon.size(), 3u);
    int filled = 0;
    int agree = 0;
    int total = 0;
    // The ring scales to a 120-pixel square at (500, 20). Leaving out 2 pixels on each side keeps
    // its blended border away and leaves 116 × 116 = 13456 samples.
    for (int y = static_cast<int>(ring.y) + 2; y < static_cast<int>(ring.bottom()) - 2; ++y) {
        for (int x = static_cast<int>(ring.x) + 2; x < static_cast<int>(ring.right()) - 2; ++x) {
            const bool isBlue = blue(shot.pixel(x, y));
            filled += isBlue ? 1 : 0;
            // Pixel centres lie at half coordinates, hence the 0.5 added before asking the
            // polygon.
            agree += isBlue == inside(polygon, static_cast<float>(x) + 0.5f,
                                      static_cast<float>(y) + 0.5f)
                         ? 1
                         : 0;
            ++total;
        }
    }
    // The share alone would also pass with the wrong half filled, so the agreement below checks
    // the side as well. Its 2 % slack, about 269 pixels, is for blended pixels along the dividing
    // line.
    EXPECT_NEAR(static_cast<double>(filled) / total, 0.5, 0.03);
    EXPECT_GT(static_cast<double>(agree) / total, 0.98);
    EXPECT_EQ(h.logged("error"), 0);
}

// Gives each test a fresh renderer, harness and asset folder on top of GlTest's GL setup. Tests
// add objects through the helpers, then call frame() for a picture and the statistics that go with
// it.
class SceneRendererTest : public GlTest {
protected:
    static void SetUpTestSuite() {
        // This static function hides the base's one of the same name, so the base setup has to be
        // called by hand, as in SetUp() below.
        GlTest::SetUpTestSuite();
        registerRenderTypes();
    }
    void SetUp() override {
        GlTest::SetUp();
        std::string error;
        ASSERT_TRUE(renderer.init(error)) << error;
    }

    // Runs while the members are being constructed, to initialise the harness, so it may use only
    // members declared before it.
    HarnessOptions options() {
        HarnessOptions o;
        o.assetFolder = assets.path();
        return o;
    }

    Camera& camera(const char* name, Vec3 position, Vec3 lookAt, const char* tag = "Untagged") {
        Camera& c = h.add<Camera>(name);
        c.object().setTag(tag);
        // The position must be set first, since the direction towards the target depends on where
        // the camera stands.
        c.transform().setPosition(position);
        c.transform().lookAt(lookAt);
        return c;
    }

    // Leaves the mesh at the component's default, which draws as a box; tests wanting another
    // shape call setMesh() on the result.
    MeshRenderer& box(const char* name, Vec3 position, Color colour) {
        MeshRenderer& r = h.add<MeshRenderer>(name);
        r.color = colour;
        r.transform().setPosition(position);
        return r;
    }

    // Flat light ground 20 m square round the origin, to show what darkens it.
    void lightGround() {
        Terrain& ground = h.add<Terrain>("Ground");
        // A 2 × 2 grid of heights is a single cell, thus two triangles, and the shadow test counts
        // on that number. The terrain extends from its corner, so the move to (-10, -10) centres
        // its 20 m on the origin.
        ground.heights.text = R"({"columns": 2, "rows": 2, "heights": [0, 0, 0, 0]})";
        ground.size = {20.0f, 1.0f, 20.0f};
        ground.lowColor = ground.highColor = {0.9f, 0.9f, 0.9f, 1.0f};
        ground.transform().setPosition({-10, 0, -10});
    }

    // Draws the scene once into a new framebuffer and returns its pixels, binding the default one
    // again afterwards. Calling it twice means two full renders. A failed create() is reported
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    Image frame(int width = 80, int height = 60) {
        Framebuffer target;
        std::string error;
        EXPECT_TRUE(target.create(width, height, error)) << error;
        target.bind();
        renderer.render(h.engine(), width, height);
        Image image = target.read();
        Framebuffer::bindDefault();
        return image;
    }

    // Declared before the harness because members are constructed in this order and options()
    // needs the folder's path. Destruction runs backwards, so the renderer goes first and the
    // folder last.
    TempFolder assets;
    Harness h{options()};
    SceneRenderer renderer;
};

TEST_F(SceneRendererTest, CutSceneCameraTakesOverWhenEnabledAndTheMainOneDisabled) {
    box("Red", {0, 0, 0}, {1, 0, 0, 1});
    box("Green", {20, 0, 0}, {0, 1, 0, 1});
    Camera& main = camera("Main Camera", {0, 0, -4}, {0, 0, 0}, "MainCamera");
    Camera& inner = camera("innerCam", {20, 0, -4}, {20, 0, 0});
    // Both boxes sit in the middle of their own camera's view, 20 m apart, so the colour at the
    // centre pixel tells which camera drew last.
    inner.depth = 1.0f;
    inner.setEnabled(false);
    EXPECT_TRUE(reddish(frame().pixel(40, 30)));
    inner.setEnabled(true);
    EXPECT_TRUE(frame().pixel(40, 30)[1] > 60 && frame().pixel(40, 30)[0] < 30)
        << "the higher depth draws over the main camera";
    main.setEnabled(false);
    EXPECT_GT(frame().pixel(40, 30)[1], 60);
    inner.setEnabled(false);
    EXPECT_EQ(frame().pixel(40, 30), (Rgba8{0, 0, 0, 255})) << "no camera: black";
}

TEST_F(SceneRendererTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    MeshRenderer& red = box("Red", {0, 0, 0}, {1, 0, 0, 1});
    Camera& cam = camera("Main Camera", {0, 0, -4}, {0, 0, 0});
    // A plain black background lets the tests below compare for exact black when the box is
    // missing, which the sky would not allow.
    cam.clearFlags = Camera::ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    EXPECT_TRUE(reddish(frame().pixel(40, 30)));
    red.setEnabled(false);
    EXPECT_EQ(frame().pixel(40, 30), (Rgba8{0, 0, 0, 255}));
    // Enabled again before the object is made inactive, so that the second black frame can come
    // only from the inactive object.
    red.setEnabled(true);
    red.object().setActive(false);
    EXPECT_EQ(frame().pixel(40, 30), (Rgba8{0, 0, 0, 255}));
}

TEST_F(SceneRendererTest, LayerViewDistancesOfTheCameraCullFarObjects) {
    MeshRenderer& far = box("Far", {0, 0, 120}, {1, 0, 0, 1});
    // At 20 m across and 120 m away, the box's nearest face is at 110 m, so the whole of it lies
    // beyond the 100 m limit set for its layer.
    far.transform().setLocalScale(Vec3(20.0f));
    far.object().setLayer(9);
    Camera& cam = camera("Main Camera", {0, 0, 0}, {0, 0, 1}, "MainCamera");
    cam.layerCullDistances[9] = 100.0f;
    EXPECT_FALSE(reddish(frame().pixel(40, 30)));
    EXPECT_EQ(renderer.stats().culled, 1);
    cam.layerCullDistances[9] = 0.0f; // the far plane again
    EXPECT_TRUE(reddish(frame().pixel(40, 30)));
}

TEST_F(SceneRendererTest, ThousandsOfCopiesTakeAFewDrawCallsPerMeshAndDetail) {
    for (int i = 0; i < 2000; ++i) {
        MeshRenderer& r =
            box("Crate",
                {static_cast<float>(i % 50) - 25.0f, 0, static_cast<float>(i / 50) * 2.0f + 5.0f},
                {1, 0.5f, 0.2f, 1});
        // Half the crates become cylinders, mixed one by one with the boxes. Drawing in the order
        // of creation would therefore switch meshes at each object, and a low draw count shows
        // that they were grouped.
        if (i % 2 == 1) {
            r.setMesh("cylinder");
        }
    }
    camera("Main Camera", {0, 20, -10}, {0, 0, 30});
    frame();
    // The sky, then boxes, near, far and farthest cylinders, each a few hundred to a draw.
    EXPECT_GE(renderer.stats().drawCalls, 5);
    EXPECT_LE(renderer.stats().drawCalls, 20);
    // Each object is counted once, either as drawn or as culled; 2000 in sum means none was lost
    // or counted twice.
    EXPECT_EQ(renderer.stats().instances + renderer.stats().culled, 2000);
}

// A made mesh scattered in copies: drawn like MeshRenderers of it, and passed over cell by cell
// beyond the scatter's view distance.
TEST_F(SceneRendererTest, ScatteredCopiesAreDrawnInBatchesWithinTheirViewDistance) {
    render::registerMadeMesh("test/redCube", {{render::makeFlatBox(), 0.0f}});
    MeshScatter& scatter = h.add<MeshScatter>("Woods");
    scatter.setMeshSource(render::madeSource("test/redCube"));
    std::vector<MeshScatter::Copy> copies;
    // Thirty columns 2 m apart by twenty rows: x runs from -30 to 28 and z from 4 to 42, all well
    // within the 300 m view distance.
    for (int i = 0; i < 600; ++i) {
        MeshScatter::Copy c;
        c.position = {static_cast<float>(i % 30) * 2.0f - 30.0f, 0.0f,
                      static_cast<float>(i / 30) * 2.0f + 4.0f};
        c.color = {1.0f, 0.0f, 0.0f, 1.0f};
        copies.push_back(c);
    }
    // A far group: 600 m away, beyond the view distance.
    MeshScatter::Copy far;
    far.position = {0.0f, 0.0f, 600.0f};
    copies.push_back(far);
    scatter.viewDistance = 300.0f;
    scatter.setCopies(copies, 0.9f);
    EXPECT_EQ(scatter.copyCount(), 601u);
    // Distance is judged per cell, so the far copy must not share one with the others.
    EXPECT_GT(scatter.cells().size(), 1u);
    camera("Main Camera", {0, 3, -4}, {0, 0, 10});
    const Image image = frame();
    EXPECT_TRUE(reddish(image.pixel(40, 40)));
    EXPECT_LE(renderer.stats().drawCalls, 6) << "the copies share a few draws";
    // The sum is 600 and not 601: the far copy is neither drawn nor counted as culled, because its
    // cell is skipped before its copies are looked at one by one.
    EXPECT_EQ(renderer.stats().instances + renderer.stats().culled, 600)
        << "the far cell never reached the queue";
}

// Ground from layers: the weights choose between the layers' colours, and without its pictures
// the ground is drawn in them.
TEST_F(SceneRendererTest, LayeredGroundTakesEachLayersColourByItsWeights) {
    Terrain& ground = h.add<Terrain>("Ground");
    for (const Color& c : {Color(0, 0.8f, 0, 1), Color(0.8f, 0, 0, 1), Color(0, 0, 0.8f, 1),
                           Color(0.5f, 0.5f, 0.5f, 1), Color(1, 1, 1, 1)}) {
        TerrainLayer layer;
        layer.color = c;
        ground.layers.push_back(layer);
    }
    render::Heightfield field;
    field.columns = field.rows = 3;
    field.sizeX = field.sizeZ = 20.0f;
    // Nine heights for 3 × 3 points, stored row by row, at x = -10, 0 and 10 once the ground is
    // moved.
    field.heights.assign(9, 0.0f);
    // The left column all dirt (layer 1), the rest grass (layer 0).
    field.layerWeights.assign(9, {0, 0, 0, 0});
    for (int r = 0; r < 3; ++r) {
        // The four weights belong to layers 1 to 4, and layer 0 gets what they leave over. All
        // zeros is thus pure layer 0, and 255 in the first place pure layer 1. Index r * 3 is the
        // first point of each row: 0, 3 and 6.
        field.layerWeights[static_cast<std::size_t>(r * 3)] = {255, 0, 0, 0};
    }
    ground.setField(field);
    ground.transform().setPosition({-10, 0, -10});
    // The tiny step back in z keeps the view from being exactly vertical, where a look-at
    // direction has no defined up; +Z then points up the screen.
    camera("Main Camera", {0, 12, -0.01f}, {0, 0, 0});
    const Image image = frame(120, 120);
    const Rgba8 grass = image.pixel(85, 60);
    const Rgba8 dirt = image.pixel(4, 60);
    EXPECT_GT(grass[1], grass[0] + 40) << "green where the weights leave layer 0";
    EXPECT_GT(dirt[0], dirt[1] + 40) << "red towards the dirt column";
}

TEST_F(SceneRendererTest, TexturesComeFromPngFilesInTheAssetFolder) {
    Image yellow;
    yellow.width = yellow.height = 4;
    for (int i = 0; i < 16; ++i) {
        yellow.rgba.insert(yellow.rgba.end(), {255, 255, 0, 255});
    }
    std::string error;
    ASSERT_TRUE(writePng((assets.path() / "yellow.png").string(), yellow, error)) << error;
    MeshRenderer& textured = box("Crate", {0, 0, 0}, {1, 1, 1, 1});
    textured.setTexture("yellow.png");
    MeshRenderer& missing = box("Other", {3, 0, 0}, {1, 1, 1, 1});
    missing.setTexture("nowhere.png");
    camera("Main Camera", {0, 0, -4}, {0, 0, 0});
    const Rgba8 p = frame().pixel(40, 30);
    EXPECT_GT(p[0], 60);
    EXPECT_GT(p[1], 60);
    EXPECT_LT(p[2], 20) << "yellow: no blue";
    // A second frame gives the missing picture another chance to be logged, so a count of one
    // shows that the failure is remembered.
    frame();
    EXPECT_EQ(h.logged("texture not drawn"), 1) << "a missing picture is reported once";
}

TEST_F(SceneRendererTest, ModelNodesComeFromGlbFilesAndNodesSharingAMeshDrawTogether) {
    // Two drums showing one mesh, 0.8 m apart, from the model-file fuzzer's seed.
    std::filesystem::copy_file(TARNWHEEL_SOURCE_DIR "/fuzz/corpus/model/drum.glb",
                               assets.path() / "drum.glb");
    {
        // The inner block closes the stream, so the bytes are on disk before the renderer opens
        // the file.
        std::ofstream broken(assets.path() / "broken.glb", std::ios::binary);
        broken << "glTF but not really";
    }
    Camera& cam = camera("Main Camera", {0, 0.45f, -3}, {0, 0.45f, 0});
    cam.clearFlags = Camera::ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    MeshRenderer& left = box("Left", {0, 0, 0}, {1, 1, 1, 1});
    left.setMesh("drum.glb#DrumLeft");
    EXPECT_NE(frame().pixel(40, 30), (Rgba8{0, 0, 0, 255})) << "the drum is drawn";
    // Taken as a baseline before the second drum is added, so the comparison below holds however
    // many draws one drum needs by itself.
    const int oneNode = renderer.stats().drawCalls;
    MeshRenderer& right = box("Right", {0, 0, 4}, {1, 1, 1, 1});
    right.setMesh("drum.glb#DrumRight");
    frame();
    EXPECT_EQ(renderer.stats().drawCalls, oneNode)
        << "the second node's drum joins the first's draw";
    EXPECT_EQ(renderer.stats().instances, 2);

    left.setMesh("drum.glb#NoSuchNode");
    right.setMesh("broken.glb");
    EXPECT_EQ(frame().pixel(40, 30), (Rgba8{0, 0, 0, 255})) << "neither is drawn";
    // Drawn again so that the counts below cover two frames; the total of 2 is one report for each
    // broken name.
    frame();
    EXPECT_EQ(h.logged("no node \"NoSuchNode\""), 1) << "each broken name is reported once";
    EXPECT_EQ(h.logged("broken.glb: not a readable glTF binary"), 1);
    EXPECT_EQ(h.logged("mesh not drawn"), 2);
}

TEST_F(SceneRendererTest, RequestedCaptureIsWrittenAtItsSupersize) {
    box("Red", {0, 0, 0}, {1, 0, 0, 1});
    camera("Main Camera", {0, 0, -4}, {0, 0, 0});
    auto& captures = h->part<ScreenCapture>();
    // Tells the capture part that something will render its requests; the check after the step
    // expects no complaint about a missing window.
    captures.setServed(true);
    const auto file = h.dataFolder() / "2026-12-22_21-30-00.png";
    captures.capture(file, 4);
    h.step(1);
    EXPECT_EQ(h.logged("no window renders"), 0);
    // The request waits until this call, which renders it at 80 × 60 times the factor 4, giving
    // the 320 × 240 checked below.
    renderer.serveCaptures(h.engine(), 80, 60);
    Image shot;
    std::string error;
    ASSERT_TRUE(loadPng(file.string(), shot, error)) << error;
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 240);
    EXPECT_TRUE(reddish(shot.pixel(160, 120)));
    EXPECT_EQ(shot.pixel(0, 0)[3], 255);
}

// Below full scale the 3D view is drawn smaller and scaled up, softening its edges; the UI
// on top keeps the target's own pixels.
TEST_F(SceneRendererTest, RenderScaleDrawsTheViewSmallerUnderAFullSizeUi) {
    box("Red", {0, 0, 0}, {1, 0, 0, 1});
    camera("Main Camera", {0, 0, -4}, {0, 0, 0});
    ui::UiDrawList ui;
    // A one-pixel white line down column 41.
    ui.vertices = {{41, 0, 0, 0}, {42, 0, 0, 0}, {42, 60, 0, 0}, {41, 60, 0, 0}};
    // Two triangles, 0-1-2 and 0-2-3, cover the strip from x = 41 to 42 over all 60 rows.
    ui.indices = {0, 1, 2, 0, 2, 3};
    ui.batches.push_back({nullptr, 0, 6});
    // The lambda hands out the address of the local list, so the list must stay alive for each
    // frame drawn after this.
    renderer.setUiSource([&ui](Engine&, int, int) { return &ui; });
    const Image full = frame();
    auto& quality = h->part<QualitySettings>();
    quality.setRenderScale(0.5f);
    const Image half = frame();
    ASSERT_EQ(half.width, 80);
    ASSERT_EQ(half.height, 60);
    // Column 38 is probed and not the centre, to stay clear of the white line at 41.
    EXPECT_TRUE(reddish(half.pixel(38, 30)));
    int differing = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 80; ++x) {
            differing += half.pixel(x, y) != full.pixel(x, y) ? 1 : 0;
        }
        EXPECT_EQ(half.pixel(41, y), (Rgba8{255, 255, 255, 255})) << "row " << y;
        // A line drawn at half size and scaled up with the view would spread into a neighbouring
        // column, so both sides are checked on each row.
        EXPECT_NE(half.pixel(40, y), (Rgba8{255, 255, 255, 255})) << "row " << y;
        EXPECT_NE(half.pixel(42, y), (Rgba8{255, 255, 255, 255})) << "row " << y;
    }
    EXPECT_GT(differing, 20) << "the box's edges, drawn at half the pixels";
    quality.setRenderScale(1.0f);
    const Image again = frame();
    // Exact equality shows that the reduced scale leaves nothing behind once it is set back.
    EXPECT_EQ(again.rgba, full.rgba);
}

// Medium takes coarser round shapes nearer than high; low also leaves out what looks tiny.
TEST_F(SceneRendererTest, QualityPresetsChooseCoarserDetailsAndDropTinyObjects) {
    for (int i = 0; i < 40; ++i) {
        MeshRenderer& ball =
            box("Ball",
                {static_cast<float>(i % 8) * 3.0f - 12.0f, 0, static_cast<float>(i / 8) * 150.0f},
                {1, 0.5f, 0.2f, 1});
        ball.setMesh("sphere");
    }
    Camera& cam = camera("Main Camera", {0, 2, -20}, {0, 0, 100});
    // Keeps the row at 600 m inside the view, so that what is culled later is due to the preset
    // and not to the far plane.
    cam.farClipPlane = 1000.0f;
    auto& quality = h->part<QualitySettings>();
    const auto trianglesAt = [&](QualityPreset preset) {
        quality.choose(preset);
        // Set after choose() so that all presets are compared at the same pixel size, whatever
        // scale a preset brings along.
        quality.setRenderScale(1.0f);
        frame(640, 360);
        return renderer.stats().triangles;
    };
    const int high = trianglesAt(QualityPreset::High);
    const int medium = trianglesAt(QualityPreset::Medium);
    EXPECT_LT(medium, high);
    EXPECT_EQ(renderer.stats().culled, 0);
    trianglesAt(QualityPreset::Low);
    // Three rows of eight, those at 300, 450 and 600 m.
    EXPECT_EQ(renderer.stats().culled, 24) << "the balls 300 m away and more, under 2 px across";
}

TEST_F(SceneRendererTest, TooLargeCaptureFailsWithAMessage) {
    std::string error;
    // The factor of 8 would make this 320000 × 240000 pixels. The call must return false with a
    // message and leave no file behind.
    EXPECT_FALSE(renderer.capture(h.engine(), 40000, 30000, 8, h.dataFolder() / "x.png", error));
    EXPECT_NE(error.find("outside what the GL driver renders"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(h.dataFolder() / "x.png"));
}

TEST_F(SceneRendererTest, TerrainSkidMarksAndParticlesAppear) {
    lightGround();
    SkidMarks& marks = h.add<SkidMarks>("Skidmarks");
    marks.markWidth = 2.0f;
    marks.color = {0, 0, 0, 1};
    int last = -1;
    for (int i = 0; i < 5; ++i) {
        // Each call returns the index that the next one passes back, which joins the marks into
        // one strip; -1 starts a new one. The strip runs along x = -3 from z = -2 to 2.
        last = marks.AddSkidMark({-3, 0, static_cast<float>(i) - 2.0f}, {0, 1, 0}, 1.0f, last);
    }
    ParticleSystem& puff = h.add<ParticleSystem>("Puff");
    puff.transform().setPosition({3, 1, 0});
    // Without speed or continuous emission, the single particle from Emit(1) stays at (3, 1, 0),
    // where the probe expects it, and the particle count is exactly 1.
    puff.startSpeed = 0.0f;
    puff.startSize = 2.0f;
    puff.startColor = {1, 0, 1, 1};
    puff.enableEmission = false;
    puff.Emit(1);
    Camera& cam = camera("Main Camera", {0, 12, -0.01f}, {0, 0, 0});
    cam.fieldOfView = 60.0f;
    const Image image = frame(120, 120);
    const Rgba8 ground0 = image.pixel(80, 100);
    EXPECT_GT(ground0[0], 120) << "light terrain";
    // Looking down with +Z up the screen, -X (the marks) is on the left.
    const Rgba8 mark = image.pixel(60 - 22, 60);
    EXPECT_LT(mark[0], ground0[0] / 3) << "dark strip on light ground";
    const Rgba8 p = image.pixel(60 + 22, 60);
    EXPECT_GT(p[0], 150);
    EXPECT_LT(p[1], 120) << "magenta puff";
    EXPECT_EQ(renderer.stats().particles, 1);
}

// A truck's shadow darkens the light ground under it, fades as it rises and is gone well above
// the ground; beyond the terrain's edge there is nothing to lie on.
TEST_F(SceneRendererTest, BlobShadowDarkensTheGroundUnderItsObject) {
    lightGround();
    // The sun straight above: the patch stays under the object whatever its height.
    h.add<Light>("Sun").transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    BlobShadow& shadow = h.add<BlobShadow>("Truck");
    shadow.size = {4.0f, 4.0f};
    shadow.opacity = 0.6f;
    camera("Main Camera", {0, 12, -0.01f}, {0, 0, 0}).fieldOfView = 60.0f;
    // Puts the truck at a height and returns the red value of the ground below. The object has no
    // mesh, so nothing hides the centre pixel.
    const auto middle = [&](float height) {
        shadow.transform().setPosition({0, height, 0});
        return frame(120, 120).pixel(60, 60)[0];
    };
    const Image plain = frame(120, 120);
    // This pixel is about 5.8 m from the centre on both axes, far outside the 4 m patch, so it
    // gives the unshaded ground.
    const int light = plain.pixel(110, 110)[0];
    const int full = middle(1.0f);
    // Black at 60 % leaves about 0.4 of the light, and the two bounds, 0.25 and 0.55, enclose
    // that.
    EXPECT_LT(full, light * 0.55f) << "60 % black over the ground";
    EXPECT_GT(full, light * 0.25f);
    const int half = middle(3.0f);
    EXPECT_GT(half, full + 10) << "fading as it rises";
    EXPECT_LT(half, light - 10);
    EXPECT_EQ(middle(6.0f), light) << "gone well above the ground";
    // The height is again 1 m, where the shadow was strong, so its absence here comes from the
    // terrain ending at x = 10 and not from fading.
    shadow.transform().setPosition({30, 1, 0});
    frame(120, 120);
    EXPECT_EQ(renderer.stats().triangles, 2) << "only the ground: no patch beyond the terrain";
}

// The window draws at the display's rate and physics steps at 50 Hz: a frame that ends half a step
// past the last step shows a moving body halfway between that step and the one before it.
TEST_F(SceneRendererTest, AMovingBodyIsDrawnBetweenItsLastTwoPhysicsSteps) {
    // The fixture registers the render types, so the physics types must be added before a
    // Rigidbody is created.
    registerPhysicsTypes();
    MeshRenderer& truck = box("Truck", {-1, 0, 0}, {1, 0, 0, 1});
    auto& body = truck.object().addComponent<Rigidbody>();
    // Falling would take the box away from row 30, the one row that is measured.
    body.setUseGravity(false);
    body.setVelocity({50, 0, 0}); // a metre a step
    Camera& cam = camera("Main Camera", {0, 0, -4}, {0, 0, 0});
    cam.clearFlags = Camera::ClearFlags::SolidColor;
    cam.backgroundColor = {0, 0, 0, 1};
    // Averages the columns of the red pixels in one row, which gives the box's middle more finely
    // than a whole pixel. With no red pixel it records a failure and returns 0, avoiding a
    // division by zero.
    const auto redMiddle = [&] {
        const Image image = frame(160, 60);
        double sum = 0.0;
        int count = 0;
        for (int x = 0; x < image.width; ++x) {
            if (reddish(image.pixel(x, 30))) {
                sum += x;
                ++count;
            }
        }
        EXPECT_GT(count, 0);
        return count > 0 ? sum / count : 0.0;
    };
    // One full step takes the body from x = -1 to 0. The next call adds 0.03 s, a second step to x
    // = 1 with 0.01 s left over, half a step, so the drawn place should be x = 0.5.
    h.step(1, 0.02f);
    const double before = redMiddle();
    h.step(1, 0.03f); // one step and half the next
    const double after = redMiddle();
    // Between beginDraw() and endDraw() the body has its blended pose; frames outside that pair,
    // like the two above, show the pose physics left. The last check makes sure endDraw() puts it
    // back, so drawing does not disturb the simulation.
    h->beginDraw();
    const double drawn = redMiddle();
    h->endDraw();
    EXPECT_GT(after - before, 10.0) << "a metre is many pixels here";
    EXPECT_NEAR(drawn, (before + after) / 2.0, 1.0) << "drawn halfway between the two steps";
    EXPECT_NEAR(redMiddle(), after, 0.01) << "and where physics left it once drawn";
}

} // namespace
} // namespace tw::render
