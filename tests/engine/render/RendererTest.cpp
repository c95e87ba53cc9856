/*
 * Draws small scenes through the renderer into an off-screen framebuffer and checks the pixels
 * read back, the frame statistics and the batches the render queue makes. Tests fill the fixture's
 * queue, lighting, particles or UI list, and a helper turns them into one frame: the views in
 * their given order, then the UI. Tests of detail levels, size culling and skirts call the queue's
 * prepare step directly and look at its batches without drawing. That shared state is not cleared
 * between frames of one test, so a test that wants a new scene has to clear the queue itself. A
 * second fixture opens a window per context dialect and checks only that the renderer starts on
 * it.
 */
#include "engine/render/Renderer.h"

#include "GlTestWindow.h"
#include "engine/render/GlApi.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/Heightfield.h"
#include "engine/render/Primitives.h"
#include "engine/render/ViewMath.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>
#include <memory>
#include <tuple>
#include <vector>

namespace tw::render {
namespace {

using testing::GlTest;

// The pixel offsets in the tests are worked out for this size. At 60 degrees over 120 rows,
// something d metres ahead spans 60 / (d × 0.577) pixels a metre, about 26 at 4 m, so another size
// moves what the sampled pixels hit.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The eye and the far distance are each stored twice, in the matrices and as plain values, and the
// pairs must agree: a test that moves the position later has to rebuild the view matrix too.
ViewParams lookAt(glm::vec3 eye, glm::vec3 target, float farClip = 1000.0f) {
    ViewParams v;
    v.view = lookAtView(eye, target);
    v.projection = perspective(60.0f, static_cast<float>(kWidth) / kHeight, 0.3f, farClip);
    v.position = eye;
    v.farClip = farClip;
    return v;
}

// Red even on a face the sun does not reach, where only the ambient light shows it.
bool reddish(const std::array<std::uint8_t, 4>& p) {
    // The two low limits also reject white, grey and sky colours, whose green or blue would be
    // well above 30 at such a red.
    return p[0] > 60 && p[1] < 30 && p[2] < 30;
}

// Queue items point at the box and sphere without owning them, so the fixture holds both meshes
// for the whole test. Each test gets a fresh fixture and thus an empty queue and default lighting.
class RendererTest : public GlTest {
protected:
    void SetUp() override {
        // The base set-up comes first because the renderer, the framebuffer and the meshes below
        // make GL objects and need a context.
        GlTest::SetUp();
        std::string error;
        ASSERT_TRUE(renderer.init(error)) << error;
        ASSERT_TRUE(target.create(kWidth, kHeight, error)) << error;
        // Repeated meshes hold several copies of their geometry, so that one draw can show many
        // instances; the instancing tests below rely on it for both meshes.
        box = std::make_unique<GpuMesh>(makeBox(), GpuMesh::Use::Repeated);
        sphere = std::make_unique<GpuMesh>(makeSphere(), GpuMesh::Use::Repeated);
    }

    // Draws one frame and returns its pixels. The queue, particles and UI list are only read, so a
    // second call shows the same scene again, with whatever the test changed in between.
    Image render(const std::vector<ViewTarget>& views) {
        target.bind();
        renderer.beginFrame(kWidth, kHeight);
        for (const ViewTarget& v : views) {
            renderer.drawView(v, queue, lighting, particles);
        }
        // The UI goes last so that it lies over the views; most tests leave the list empty and
        // skip this step.
        if (!ui.batches.empty()) {
            renderer.drawUi(ui);
        }
        Image image = target.read();
        Framebuffer::bindDefault();
        return image;
    }
    // The vector type has to be spelled out: a bare {view} would match this overload better than
    // the other, and the function would call itself without end.
    Image render(const ViewTarget& view) { return render(std::vector<ViewTarget>{view}); }

    // The scale applies before the translation, so the size never shifts where the box stands: its
    // centre lands on the given position. The item borrows the fixture's mesh.
    DrawItem boxAt(glm::vec3 position, float size, Rgba8 colour, int layer = 0) const {
        DrawItem item;
        item.mesh = box.get();
        item.world = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(size));
        item.colour = colour;
        item.layer = layer;
        return item;
    }

    Renderer renderer;
    Framebuffer target;
    RenderQueue queue;
    Lighting lighting;
    std::vector<ParticleInstance> particles;
    ui::UiDrawList ui;
    std::unique_ptr<GpuMesh> box;
    std::unique_ptr<GpuMesh> sphere;
};

TEST_F(RendererTest, RedBoxWhereItStandsAndSkyAboveIt) {
    // Seen from 4 m, the front face of the unit box is 3.5 m away and reaches about 15 pixels to
    // each side of the centre, so the centre pixel must hit it and column 5 must miss it.
    queue.add(boxAt({0, 0, 0}, 1.0f, {255, 0, 0, 255}));
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    const Image image = render(view);
    EXPECT_TRUE(reddish(image.pixel(kWidth / 2, kHeight / 2)));
    // The top rows look above the horizon: the sky's blue dominates there.
    const auto sky = image.pixel(kWidth / 2, 2);
    EXPECT_GT(sky[2], sky[0]);
    EXPECT_GT(sky[2], 150);
    EXPECT_FALSE(reddish(image.pixel(5, kHeight / 2)));
    // The sky is drawn as well but does not count as an instance.
    EXPECT_EQ(renderer.stats().instances, 1);
}

// A view with only opaque batches leaves face culling on; the sky of the next view must still
// cover the frame instead of leaving the last one in the colour buffer.
TEST_F(RendererTest, SkyDrawsAfterACulledView) {
    // The first frame leaves both a red centre in the colour buffer and the GL state of an opaque
    // pass. The second has an empty queue and the same target, so red there can only be the old
    // frame.
    queue.add(boxAt({0, 0, 0}, 1.0f, {255, 0, 0, 255}));
    ViewTarget boxView;
    boxView.view = lookAt({0, 0, 4}, {0, 0, 0});
    ASSERT_TRUE(reddish(render(boxView).pixel(kWidth / 2, kHeight / 2)));
    queue.clear();
    ViewTarget skyView;
    // The extra 0.01 in z keeps the look direction from being exactly parallel to +Y, where a
    // look-at matrix with +Y as its up direction has no defined right side.
    skyView.view = lookAt({0, 0, 4}, {0, 10, 4.01f}); // straight up at the zenith
    const auto centre = render(skyView).pixel(kWidth / 2, kHeight / 2);
    EXPECT_FALSE(reddish(centre)) << "the last frame stayed behind the sky";
    EXPECT_GT(centre[2], centre[0]);
}

// The world is left-handed: looking along +Z, +X is on the right and +Y up.
TEST_F(RendererTest, WorldAxesLandOnTheScreenSidesTheyName) {
    // Both boxes are 5 m ahead and 1.5 m off the axis, one to the right and one up. The ray 22
    // pixels from the centre meets the inner side of its box (1 m off the axis) about 4.7 m ahead.
    // The opposite offsets are tested too, so a mirrored image fails.
    queue.add(boxAt({1.5f, 0, 5}, 1.0f, {255, 0, 0, 255}));
    queue.add(boxAt({0, 1.5f, 5}, 1.0f, {0, 0, 255, 255}));
    ViewTarget view;
    view.view = lookAt({0, 0, 0}, {0, 0, 1});
    // A black background instead of the sky: the sky's own blue would pass the check for the blue
    // box and fail the check for none below it.
    view.clear = ClearMode::SolidColour;
    view.clearColour = {0, 0, 0, 1};
    const Image image = render(view);
    EXPECT_TRUE(reddish(image.pixel(kWidth / 2 + 22, kHeight / 2)));
    EXPECT_FALSE(reddish(image.pixel(kWidth / 2 - 22, kHeight / 2)));
    EXPECT_GT(image.pixel(kWidth / 2, kHeight / 2 - 22)[2], 60) << "+Y is up the screen";
    EXPECT_EQ(image.pixel(kWidth / 2, kHeight / 2 + 22)[2], 0);
}

TEST_F(RendererTest, SunlitFacesAreBrighterThanShadedOnes) {
    lighting.sun.direction = {-1, 0, 0}; // light travels towards -X: the +X face is lit
    // White, so that the sampled red channel measures light alone. From the diagonal eye the edge
    // between the two faces lies in the middle column and the faces reach about 17 pixels to
    // either side; 12 pixels off is on a face each time.
    queue.add(boxAt({0, 0, 0}, 1.0f, {255, 255, 255, 255}));
    ViewTarget view;
    view.view = lookAt({3, 0, 3}, {0, 0, 0}); // sees the +X face on the left, +Z on the right
    const Image image = render(view);
    const auto lit = image.pixel(kWidth / 2 - 12, kHeight / 2);
    const auto shaded = image.pixel(kWidth / 2 + 12, kHeight / 2);
    EXPECT_GT(lit[0], shaded[0] + 60);
}

TEST_F(RendererTest, FogFadesFarObjectsToTheFogColour) {
    // Fog runs from 10 to 50 m. The box is 10 m wide and centred at 60, so its front face at 55 m
    // is already past the end of the fog and must show almost pure fog green.
    lighting.fog = {true, {0.0f, 1.0f, 0.0f}, 10.0f, 50.0f};
    queue.add(boxAt({0, 0, -60}, 10.0f, {255, 0, 0, 255}));
    ViewTarget view;
    view.view = lookAt({0, 0, 0}, {0, 0, -1});
    const auto p = render(view).pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(p[1], 240);
    EXPECT_LT(p[0], 15);
}

// One object on one layer at one distance, and whether it must be drawn. The text becomes part of
// the test's name, so it may hold only letters, digits and underscores.
struct CullCase {
    const char* what;
    int layer;
    float distance;
    bool drawn;
};

class LayerCulling : public RendererTest, public ::testing::WithParamInterface<CullCase> {};

// The box's half diagonal is about 0.087 of its distance, and each case keeps farther than that
// from its limit: at 90 m it ends before 98, at 120 m it begins after 109. The expected result is
// therefore the same whether the centre or the nearest point is compared with the limit of 100.
TEST_P(LayerCulling, DrawsOnlyWithinTheLayersDistance) {
    const CullCase& c = GetParam();
    // Scaled with distance so it covers the middle pixel wherever it stands.
    queue.add(boxAt({0, 0, -c.distance}, c.distance * 0.1f, {255, 0, 0, 255}, c.layer));
    ViewTarget view;
    view.view = lookAt({0, 0, 0}, {0, 0, -1}, 1000.0f);
    // Only layers 9 and 14 get a distance of their own. Layer 0 has none set, and its cases expect
    // the far clip of 1000 m to decide.
    view.view.cullDistances[9] = 100.0f;
    view.view.cullDistances[14] = 150.0f;
    const Image image = render(view);
    // Pixels and statistics are checked together: an item dropped by the far plane on the GPU
    // alone would look right but still count as an instance.
    EXPECT_EQ(reddish(image.pixel(kWidth / 2, kHeight / 2)), c.drawn);
    EXPECT_EQ(renderer.stats().instances, c.drawn ? 1 : 0);
    EXPECT_EQ(renderer.stats().culled, c.drawn ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerCulling,
                         ::testing::Values(CullCase{"layer9_near", 9, 90.0f, true},
                                           CullCase{"layer9_far", 9, 120.0f, false},
                                           CullCase{"layer14_far_for_9", 14, 120.0f, true},
                                           CullCase{"layer14_far", 14, 170.0f, false},
                                           CullCase{"layer0_far_plane", 0, 900.0f, true},
                                           CullCase{"layer0_past_far", 0, 1100.0f, false}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(RendererTest, CullingMaskHidesWholeLayers) {
    queue.add(boxAt({0, 0, 0}, 1.0f, {255, 0, 0, 255}, 5));
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    // Bit n of the mask stands for layer n; clearing bit 5 hides the box's layer and leaves the
    // others visible.
    view.view.cullingMask = ~(1u << 5);
    EXPECT_FALSE(reddish(render(view).pixel(kWidth / 2, kHeight / 2)));
}

// Two views of one queue in one frame. The inset takes columns from 80 and rows from 60 on, so the
// sample at (70, 50) must still show the main view's box, while the sample at (155, 115) lies in
// the inset and away from its tiny box, on the clear colour.
TEST_F(RendererTest, LaterViewsDrawOverEarlierOnesInsideTheirViewport) {
    queue.add(boxAt({0, 0, 0}, 1.0f, {255, 0, 0, 255}));
    ViewTarget main;
    main.view = lookAt({0, 0, 4}, {0, 0, 0});
    ViewTarget inset;
    inset.view = lookAt({0, 30, 0.01f}, {0, 0, 0}); // far above: the box is a small dot
    inset.clear = ClearMode::SolidColour;
    inset.clearColour = {0, 0, 1, 1};
    // Left, bottom, width and height as fractions of the frame, with the bottom edge at 0, unlike
    // the image rows, which count from the top.
    inset.viewport = {0.5f, 0.0f, 0.5f, 0.5f}; // bottom right quarter
    const Image image = render({main, inset});
    EXPECT_TRUE(reddish(image.pixel(kWidth / 2 - 10, kHeight / 2 - 10)));
    const auto corner = image.pixel(kWidth - 5, kHeight - 5); // rows run top to bottom
    EXPECT_EQ(corner[0], 0);
    EXPECT_EQ(corner[2], 255);
    const auto left = image.pixel(5, kHeight - 5);
    EXPECT_NE(left[2], 255) << "the inset clear must stay inside its viewport";
}

// A grid of 20 columns and 15 rows: each third item is a sphere, which makes 100 spheres and 200
// boxes. Colours differ from item to item, so the batches may be split by mesh but not by colour.
TEST_F(RendererTest, SameMeshAndTextureShareDrawsOfAsManyInstancesAsTheMeshHoldsCopies) {
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 20) - 10.0f;
        const float z = -static_cast<float>(i / 20) * 2.0f - 5.0f;
        DrawItem item = boxAt({x, 0, z}, 0.5f, {static_cast<std::uint8_t>(i), 0, 0, 255});
        if (i % 3 == 0) {
            item.mesh = sphere.get();
        }
        queue.add(item);
    }
    ViewTarget view;
    view.view = lookAt({0, 5, 5}, {0, 0, -10});
    render(view);
    // Some of the grid may lie outside the view, so the split is left open; but each item must be
    // counted exactly once, as drawn or as culled.
    EXPECT_EQ(renderer.stats().instances + renderer.stats().culled, 300);
    EXPECT_GT(renderer.stats().instances, 200);
    ASSERT_EQ(queue.batches().size(), 2u) << "boxes and spheres";
    EXPECT_EQ(box->copies(), kMaxCopiesPerDraw) << "a crate is small enough for a full draw";
    EXPECT_LT(sphere->copies(), 100) << "the copies of a larger mesh stop at a vertex budget";
    int draws = 1; // the sky
    for (const Batch& b : queue.batches()) {
        // Division rounded up, since a last, partly filled draw still counts: 90 instances of a
        // mesh with 40 copies take (90 + 39) / 40 = 3 draws.
        draws += (static_cast<int>(b.instanceCount) + b.mesh->copies() - 1) / b.mesh->copies();
    }
    EXPECT_EQ(renderer.stats().drawCalls, draws);
}

TEST_F(RendererTest, EachCopyOfARepeatedMeshTakesItsOwnTransformAndColour) {
    // One batch of boxes longer than a draw: the first alone on the left, the rest of the
    // first draw in the middle, the second draw below and its last box above. Copies that read
    // another's transform or colour, or a second draw that read the first's, leave a spot empty.
    const glm::vec3 left{-1.5f, 0, 0}, middle{0, 0, 0}, below{0, -1.2f, 0}, above{0, 1.2f, 0};
    // 40 more than one draw holds. Box 0 goes left, the rest of the first draw goes to the middle,
    // the next 39 go below and the very last goes above, so both ends of both draws have a spot or
    // share one.
    const int count = kMaxCopiesPerDraw + 40;
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            queue.add(boxAt(left, 0.6f, {255, 0, 0, 255}));
        } else if (i < kMaxCopiesPerDraw) {
            queue.add(boxAt(middle, 0.6f, {255, 0, 0, 255}));
        } else if (i < count - 1) {
            queue.add(boxAt(below, 0.6f, {0, 0, 255, 255}));
        } else {
            queue.add(boxAt(above, 0.6f, {0, 255, 0, 255}));
        }
    }
    ViewTarget view;
    view.view = lookAt({0, 0, -6}, {0, 0, 0});
    // Full ambient light makes the faces show their own colour whatever the sun does; the
    // tolerance of 40 below covers what is left.
    lighting.ambient = glm::vec3(1.0f);
    const Image image = render(view);
    ASSERT_EQ(renderer.stats().instances, count);
    ASSERT_EQ(renderer.stats().drawCalls, 3) << "the sky and two draws of boxes";
    // Projects a world point to its pixel with the view's own matrices. The y term is flipped
    // because image rows run downwards: a point in the middle of the view gives (80, 60), one at
    // the top edge gives row 0. The point must lie inside the view, as nothing is clamped.
    const auto at = [&](glm::vec3 p) {
        const glm::vec4 clip = view.view.projection * view.view.view * glm::vec4(p, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return image.pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth),
                           static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight));
    };
    const struct {
        glm::vec3 where;
        Rgba8 colour;
    } spots[] = {{left, {255, 0, 0, 255}},
                 {middle, {255, 0, 0, 255}},
                 {below, {0, 0, 255, 255}},
                 {above, {0, 255, 0, 255}}};
    for (const auto& spot : spots) {
        const auto p = at(spot.where);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(p[c], spot.colour[c], 40)
                << "channel " << c << " at " << spot.where.x << "," << spot.where.y;
        }
    }
}

TEST_F(RendererTest, FarObjectsUseTheirCoarseMeshesFromTheirDistancesOn) {
    // Queue items hold plain pointers to these two meshes, so they have to live until the last
    // prepare call of the test.
    GpuMesh coarse(makeSphere(8, 6));
    GpuMesh coarsest(makeSphere(4, 3));
    for (float z : {5.0f, 20.0f, 40.0f, 60.0f, 90.0f}) {
        DrawItem item = boxAt({0, 0, z}, 1.0f, {255, 0, 0, 255});
        item.mesh = sphere.get();
        // The mesh to change to and the distance of the change. With switches at 30 and 70 m, the
        // items at 5 and 20 stay full, 40 and 60 turn coarse, and 90 takes the coarsest.
        item.coarser[0] = {&coarse, 30.0f};
        // Only the last two have a third level; the others keep their coarse one however far.
        if (z > 50.0f) {
            item.coarser[1] = {&coarsest, 70.0f};
        }
        queue.add(item);
    }
    ViewParams v = lookAt({0, 0, 0}, {0, 0, 1});
    queue.prepare(v);
    ASSERT_EQ(queue.batches().size(), 3u);
    std::size_t counts[3] = {0, 0, 0};
    for (const Batch& b : queue.batches()) {
        counts[b.mesh == sphere.get() ? 0 : b.mesh == &coarse ? 1 : 2] += b.instanceCount;
    }
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[1], 2u); // at 40 and 60
    EXPECT_EQ(counts[2], 1u);

    // A view showing things twice as large keeps full detail twice as far; a parallel view
    // takes one detail distance for all, here that of the farthest level.
    const auto picks = [&](const ViewParams& view) {
        queue.prepare(view);
        std::array<std::uint32_t, 3> n{};
        for (const Batch& b : queue.batches()) {
            n[b.mesh == sphere.get() ? 0 : b.mesh == &coarse ? 1 : 2] += b.instanceCount;
        }
        return n;
    };
    ViewParams large = v;
    // Distances count half here: 90 becomes 45, past 30 but short of 70. The item at 60 lands
    // exactly on 30 and is expected to keep its full mesh.
    large.detailScale = 0.5f;
    EXPECT_EQ(picks(large), (std::array<std::uint32_t, 3>{4, 1, 0}))
        << "only the one at 90 passes the first switch";
    ViewParams parallel = v;
    // At 100 both switches are passed by all five items, so each takes its last level: coarse for
    // the three nearest, coarsest for the two that have a third.
    parallel.detailDistance = 100.0f;
    EXPECT_EQ(picks(parallel), (std::array<std::uint32_t, 3>{0, 3, 2}));

    // Twice the pixel error halves the switch distances beyond their fixed part: 15 and 35 m,
    // or, where 20 m of the first switch are fixed (a tile's radius), 25 m.
    ViewParams coarser = v;
    // With switches at 15 and 35 m, only the item at 5 stays full. Those at 20 and 40 are coarse,
    // the latter for want of a third level, and 60 and 90 are coarsest.
    coarser.errorScale = 0.5f;
    EXPECT_EQ(picks(coarser), (std::array<std::uint32_t, 3>{1, 2, 2}));
    queue.clear();
    DrawItem tile = boxAt({0, 0, 22}, 1.0f, {255, 0, 0, 255});
    tile.mesh = sphere.get();
    // The third value is the part of the distance that does not scale: 20 + (30 - 20) × 0.5 = 25
    // m. The tile at 22 m must stay full, where a plainly halved switch of 15 would have changed
    // it, and at 27 m it must be coarse.
    tile.coarser[0] = {&coarse, 30.0f, 20.0f};
    queue.add(tile);
    EXPECT_EQ(picks(coarser), (std::array<std::uint32_t, 3>{1, 0, 0}));
    tile.world = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 27));
    queue.clear();
    queue.add(tile);
    EXPECT_EQ(picks(coarser), (std::array<std::uint32_t, 3>{0, 1, 0}));
}

TEST_F(RendererTest, ObjectsSmallerThanTheViewsSmallestPixelsAreNotDrawn) {
    // A unit box spans about 1.7 × 623.5 / d pixels of the reference view at distance d.
    for (float z : {20.0f, 200.0f, 900.0f}) {
        // By the formula above the three boxes span about 53, 5.3 and 1.2 pixels. A limit of 2
        // drops the last, a limit of 8 the last two.
        queue.add(boxAt({0, 0, z}, 1.0f, {255, 0, 0, 255}));
    }
    ViewParams v = lookAt({0, 0, 0}, {0, 0, 1});
    queue.prepare(v);
    // Without a limit set, size culls nothing, and this also shows that the three boxes are inside
    // the view and nearer than its far clip.
    EXPECT_EQ(queue.culledCount(), 0u);
    v.smallestPixels = 2.0f;
    queue.prepare(v);
    EXPECT_EQ(queue.culledCount(), 1u) << "only the one at 900 m looks under two pixels";
    v.smallestPixels = 8.0f;
    queue.prepare(v);
    EXPECT_EQ(queue.culledCount(), 2u);
}

// Three terrain tiles in a row: the near one at full detail, the other two coarse. Only the
// sides where the details differ draw their skirts; a tile beside one not drawn needs none.
TEST_F(RendererTest, TerrainTilesSkirtOnlyTheSidesBesideAnotherDetail) {
    // 25 by 9 samples over 24 by 8 m give cells of 1 m, and tiles of 8 cells give three tiles
    // along x and one along z.
    Heightfield field;
    field.columns = 25;
    field.rows = 9;
    field.sizeX = 24.0f;
    field.sizeZ = 8.0f;
    for (int i = 0; i < field.columns * field.rows; ++i) {
        field.heights.push_back(static_cast<float>(i * 7 % 5) * 0.2f);
    }
    const std::vector<HeightfieldTileRange> ranges = heightfieldTileRanges(field, 8);
    ASSERT_EQ(ranges.size(), 3u);
    std::vector<std::unique_ptr<GpuMesh>> full;
    std::vector<std::unique_ptr<GpuMesh>> coarse;
    for (const HeightfieldTileRange& range : ranges) {
        full.push_back(std::make_unique<GpuMesh>(makeHeightfieldTile(field, range, 1, 1.0f)));
        coarse.push_back(std::make_unique<GpuMesh>(makeHeightfieldTile(field, range, 2, 1.0f)));
    }
    constexpr auto kFirstColumn = static_cast<std::size_t>(TileSide::FirstColumn);
    constexpr auto kLastColumn = static_cast<std::size_t>(TileSide::LastColumn);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        DrawItem item;
        item.mesh = full[i].get();
        // The last tile stays at full detail; it lies on a layer of its own.
        if (i < 2) {
            item.coarser[0] = {coarse[i].get(), 30.0f};
        }
        item.layer = i == 2 ? 5 : 0;
        // Neighbours are given as offsets in the order of adding: -1 is the item added just
        // before, 1 the one just after, 0 means none. The tiles must therefore be queued in their
        // order along x, with nothing between them.
        item.neighbours[kFirstColumn] = i > 0 ? -1 : 0;
        item.neighbours[kLastColumn] = i + 1 < ranges.size() ? 1 : 0;
        queue.add(item);
    }
    // Each drawn tile's mesh and the run of its indices drawn, from the nearest on.
    using Drawn = std::vector<std::tuple<const GpuMesh*, std::uint32_t, std::uint32_t>>;
    const auto drawn = [&](const ViewParams& view) {
        queue.prepare(view);
        Drawn runs;
        for (const Batch& b : queue.batches()) {
            runs.emplace_back(b.mesh, b.indices.first, b.indices.count);
        }
        // Sorting by the tiles' lowest x gives the order along the row, so the comparisons do not
        // depend on the order in which the queue lists its batches.
        std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
            return std::get<0>(a)->bounds().min.x < std::get<0>(b)->bounds().min.x;
        });
        return runs;
    };
    // The mesh drawn with the skirts of these sides.
    const auto with = [](const std::unique_ptr<GpuMesh>& mesh, std::uint32_t sides) {
        const IndexRange run = mesh->variants().at(sides);
        return std::make_tuple(static_cast<const GpuMesh*>(mesh.get()), run.first, run.count);
    };
    const std::uint32_t first = 1u << kFirstColumn;
    const std::uint32_t last = 1u << kLastColumn;
    // From here the first tile's centre is about 26 m away and the second's about 33, on either
    // side of the 30 m switch. The row is then full, coarse, full, and both inner borders need
    // skirts from both sides.
    ViewParams view = lookAt({-20.0f, 10.0f, 4.0f}, {12.0f, 0.0f, 4.0f});
    EXPECT_EQ(drawn(view),
              (Drawn{with(full[0], last), with(coarse[1], first | last), with(full[2], first)}));
    // Hides the last tile by its layer. The middle tile now has no drawn neighbour there and must
    // drop that skirt, though its own detail has not changed.
    view.cullingMask = ~(1u << 5);
    EXPECT_EQ(drawn(view), (Drawn{with(full[0], last), with(coarse[1], first)}));
    view.position = {-100.0f, 10.0f, 4.0f}; // both near ones coarse now
    view.view = lookAtView(view.position, {12.0f, 0.0f, 4.0f});
    EXPECT_EQ(drawn(view), (Drawn{with(coarse[0], 0), with(coarse[1], 0)}));
}

// Two tiles and their coarser steps on one vertex buffer of 16-bit indices draw what meshes
// of their own draw.
TEST_F(RendererTest, MeshesOnSharedBuffersDrawAsTheirOwnMeshesWould) {
    // 33 by 17 samples over 32 by 16 m make two tiles of 16 cells, each built at three steps, so
    // six meshes go into the shared buffers.
    Heightfield field;
    field.columns = 33;
    field.rows = 17;
    field.sizeX = 32.0f;
    field.sizeZ = 16.0f;
    for (int i = 0; i < field.columns * field.rows; ++i) {
        field.heights.push_back(static_cast<float>(i * 7 % 5) * 0.3f);
        field.colours.push_back({static_cast<std::uint8_t>(i * 13 % 256), 160, 60, 255});
    }
    std::vector<std::vector<MeshData>> groups;
    for (const HeightfieldTileRange& range : heightfieldTileRanges(field, 16)) {
        auto& details = groups.emplace_back();
        for (const int step : {1, 2, 4}) {
            details.push_back(makeHeightfieldTile(field, range, step, 0.5f));
        }
    }
    ASSERT_EQ(groups.size(), 2u);
    // The result mirrors the input: shared[g][k] is the mesh made from groups[g][k]. An empty
    // result means the groups were refused.
    const auto shared = GpuMesh::sharedBuffers(groups);
    ASSERT_EQ(shared.size(), groups.size());
    ViewTarget view;
    view.view = lookAt({16.0f, 14.0f, -8.0f}, {16.0f, 0.0f, 8.0f});
    for (std::size_t g = 0; g < groups.size(); ++g) {
        ASSERT_EQ(shared[g].size(), groups[g].size());
        for (std::size_t k = 0; k < groups[g].size(); ++k) {
            const GpuMesh& mesh = *shared[g][k];
            const GpuMesh own(groups[g][k]);
            EXPECT_EQ(mesh.vertexArray(), shared[0][0]->vertexArray());
            EXPECT_EQ(mesh.indexType(), static_cast<GLenum>(GL_UNSIGNED_SHORT));
            ASSERT_EQ(mesh.variants().size(), own.variants().size());
            EXPECT_EQ(mesh.indexCount(), own.indexCount());
            // Each variant is the same run, moved to where the mesh's indices begin.
            const std::uint32_t start = mesh.variants()[0].first - own.variants()[0].first;
            EXPECT_EQ(start == 0, g == 0 && k == 0);
            for (std::size_t v = 0; v < own.variants().size(); ++v) {
                EXPECT_EQ(mesh.variants()[v].first, own.variants()[v].first + start);
                EXPECT_EQ(mesh.variants()[v].count, own.variants()[v].count);
            }
            // Draws one mesh alone under the common view. The queue is emptied at the start of
            // each call, so the two pictures compared do not depend on which is taken first.
            const auto picture = [&](const GpuMesh& drawn) {
                queue.clear();
                DrawItem item;
                item.mesh = &drawn;
                queue.add(item);
                return render(view).rgba;
            };
            EXPECT_EQ(picture(mesh), picture(own)) << "tile " << g << ", step " << (1 << k);
        }
    }
    // More corners than 16-bit indices reach are refused whole.
    std::vector<std::vector<MeshData>> huge(1);
    huge[0].push_back(makeHeightfieldTile(field, {0, 0, 32, 16}, 1, 0.0f));
    // Only the vertex count is raised, to one more than the limit; the indices stay as they were,
    // so the refusal has to come from the count.
    huge[0][0].vertices.resize(GpuMesh::kMaxSharedCorners + 1);
    EXPECT_TRUE(GpuMesh::sharedBuffers(huge).empty());
}

TEST_F(RendererTest, TransparentItemsBlendOverOpaqueOnes) {
    queue.add(boxAt({0, 0, 0}, 1.0f, {255, 0, 0, 255}));
    // The front box has an opacity of 128 / 255 = 0.502, which leaves 255 × 0.498 = 127 of the red
    // behind it and adds 255 × 0.502 = 128 of blue. Full ambient light and no sun keep shading out
    // of these numbers.
    DrawItem glass = boxAt({0, 0, 1.5f}, 1.0f, {0, 0, 255, 128});
    glass.transparent = true;
    queue.add(glass);
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    lighting.ambient = glm::vec3(1.0f);
    lighting.sun.intensity = 0.0f;
    const auto p = render(view).pixel(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(p[0], 127, 3);
    EXPECT_NEAR(p[2], 128, 3);
}

TEST_F(RendererTest, ParticlesBrightenWhereThePuffIs) {
    particles.push_back({{0, 0, 0}, 1.0f, {255, 255, 255, 255}});
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    // On black, brightness in the middle can only come from the particle, and the corner shows
    // that it does not cover the whole frame.
    view.clear = ClearMode::SolidColour;
    view.clearColour = {0, 0, 0, 1};
    const Image image = render(view);
    EXPECT_GT(image.pixel(kWidth / 2, kHeight / 2)[0], 200);
    EXPECT_EQ(image.pixel(5, 5)[0], 0);
    EXPECT_EQ(renderer.stats().particles, 1);
}

// A 2 by 2 picture of one colour, four bytes a texel. It is returned as non-const so that a test
// can change the pixels or version while the UI list shares it.
std::shared_ptr<ui::UiImage> solidPicture(std::uint32_t id, std::uint32_t version, Rgba8 colour) {
    auto image = std::make_shared<ui::UiImage>();
    image->id = id;
    image->version = version;
    image->width = 2;
    image->height = 2;
    image->pixels.resize(2 * 2 * 4);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        image->pixels[i] = colour[i % 4];
    }
    return image;
}

// Appends a rectangle as two triangles that share a diagonal. A null image leaves the corners'
// plain colour.
void addQuad(ui::UiDrawList& list, float x, float y, float w, float h, Rgba8 colour,
             std::shared_ptr<const ui::UiImage> image) {
    // Both positions are taken before anything is appended, as indices count from the start of the
    // whole list. A second quad has base 4 and first 6, and its indices are 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    const auto first = static_cast<std::uint32_t>(list.indices.size());
    for (auto [px, py, u, v] : {std::array<float, 4>{x, y, 0, 0},
                                {x + w, y, 1, 0},
                                {x + w, y + h, 1, 1},
                                {x, y + h, 0, 1}}) {
        list.vertices.push_back({px, py, u, v, colour[0], colour[1], colour[2], colour[3]});
    }
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    list.batches.push_back({std::move(image), first, 6});
}

TEST_F(RendererTest, UiDrawsOverTheViewInWindowPixelsTopDown) {
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    addQuad(ui, 0, 0, 40, 20, {0, 255, 0, 255}, nullptr);
    // White corners leave the picture's colour unchanged. The quad covers columns 100 to 120 and
    // rows 80 to 100, so (110, 90) is its middle; with rows counted from the bottom it would be
    // missed.
    addQuad(ui, 100, 80, 20, 20, {255, 255, 255, 255}, solidPicture(7, 1, {255, 0, 255, 255}));
    const Image image = render(view);
    EXPECT_EQ(image.pixel(10, 10), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(image.pixel(110, 90), (Rgba8{255, 0, 255, 255}));
    EXPECT_NE(image.pixel(60, 10), (Rgba8{0, 255, 0, 255}));
}

// A glyph page holds one coverage byte a texel: white, as opaque as the coverage, tinted by the
// corners' colour.
TEST_F(RendererTest, UiCoveragePicturesDrawAsWhiteWithTheirCoverage) {
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    view.clear = ClearMode::SolidColour;
    view.clearColour = {0, 0, 0, 1};
    auto coverage = std::make_shared<ui::UiImage>();
    coverage->id = 43;
    coverage->width = coverage->height = 2;
    coverage->channels = 1;
    coverage->pixels = {255, 255, 255, 255};
    addQuad(ui, 0, 0, 40, 40, {255, 255, 0, 255}, coverage);
    // A separate copy of the picture with an id of its own. Under the same id and version it would
    // be taken for the first picture, whose GPU copy has full coverage. White at 128 / 255 over
    // black gives a grey of 128.
    auto half = std::make_shared<ui::UiImage>(*coverage);
    half->id = 44;
    half->pixels.assign(4, 128);
    addQuad(ui, 60, 0, 40, 40, {255, 255, 255, 255}, half);
    const Image image = render(view);
    EXPECT_EQ(image.pixel(20, 20), (Rgba8{255, 255, 0, 255})) << "tinted yellow";
    const Rgba8 grey = image.pixel(80, 20);
    EXPECT_NEAR(grey[0], 128, 2);
    EXPECT_NEAR(grey[2], 128, 2);
}

// The UI list shares the picture, so changes made here reach the next frame without adding the
// quad again. The three frames check the first upload, none after a silent change, and a new one
// after the version changes.
TEST_F(RendererTest, UiPicturesUploadAgainOnlyWhenTheirVersionChanges) {
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    auto picture = solidPicture(42, 1, {255, 0, 0, 255});
    addQuad(ui, 0, 0, 40, 40, {255, 255, 255, 255}, picture);
    EXPECT_EQ(render(view).pixel(20, 20), (Rgba8{255, 0, 0, 255}));
    // New pixels under the same version: the GPU copy stands.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 255);
    EXPECT_EQ(render(view).pixel(20, 20), (Rgba8{255, 0, 0, 255}));
    picture->version = 2;
    EXPECT_EQ(render(view).pixel(20, 20), (Rgba8{255, 255, 255, 255}));
}

TEST_F(RendererTest, UiBatchesPastTheIndexListAreSkipped) {
    ViewTarget view;
    view.view = lookAt({0, 0, 4}, {0, 0, 0});
    view.clear = ClearMode::SolidColour;
    view.clearColour = {0, 0, 0, 1};
    addQuad(ui, 0, 0, 40, 40, {0, 255, 0, 255}, nullptr);
    // The list holds 6 indices and this batch asks for 3 to 603. Its start is valid, so only a
    // check of its end can catch it; the quad before it must still be drawn.
    ui.batches.push_back({nullptr, 3, 600});
    const Image image = render(view);
    EXPECT_EQ(image.pixel(20, 20), (Rgba8{0, 255, 0, 255}));
}

// Runs on a window of its own for each parameter: true asks for an ES context, false for a desktop
// core one.
class ShaderDialects : public GlTest, public ::testing::WithParamInterface<bool> {
protected:
    // GoogleTest calls this one instead of an inherited one. The window has to wait for SetUp,
    // because the parameter can be read only while a test runs.
    static void SetUpTestSuite() {}
    void SetUp() override {
        // The old window goes before the new one opens, and the base set-up follows last, so that
        // it works with the dialect asked for.
        window_.reset();
        openWindow(GetParam());
        GlTest::SetUp();
    }
};

// The same shader bodies must build on a desktop core context and on an ES one, as on a phone.
TEST_P(ShaderDialects, AllShadersBuild) {
    // If the platform gave the other kind of context, the shaders could build and prove nothing,
    // so the dialect is checked first, by the window and by the GL layer.
    EXPECT_EQ(window_->es(), GetParam());
    EXPECT_EQ(glIsEs(), GetParam());
    Renderer renderer;
    std::string error;
    EXPECT_TRUE(renderer.init(error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Contexts, ShaderDialects, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "es3" : "core33"; });

} // namespace
} // namespace tw::render
