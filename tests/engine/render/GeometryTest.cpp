/*
 * Tests geometry that is built before any drawing: primitive shapes and their coarser details,
 * heightfield terrain, meshes read from JSON, and culling by distance and frustum. The checks work
 * on plain vertex and index arrays, so no window or GL context is opened. Most facing and coverage
 * checks take the cross product of two triangle edges: its direction tells which way the triangle
 * faces, and its length is twice the area. Tables of cases feed the parameterized suites, while
 * slopeField and bumpyField supply terrain whose heights are known in advance. Each test builds
 * its own data, so the order of running does not matter.
 */
#include "engine/render/Culling.h"
#include "engine/render/Heightfield.h"
#include "engine/render/MeshJson.h"
#include "engine/render/Primitives.h"
#include "engine/render/ViewMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tw::render {
namespace {

// One primitive by the name primitiveShapeFromName accepts, with half its extent along each axis;
// the shape is centred on the origin, so its bounds must run from -halfSize to +halfSize.
struct ShapeCase {
    const char* name;
    glm::vec3 halfSize;
};

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle of a convex shape centred on the origin must face away from the centre, and
// its corners' normals must agree with it: wrong winding shows as holes under back-face culling.
// The coarser details of round shapes are held to the same rules; with fewer facets they may
// fall a little short of the full size, never beyond it. So are the details as drawn without a
// texture, which must also have lost their slivers and shared corners.
void expectOutwardShape(const ShapeCase& c, const MeshData& mesh, std::size_t level) {
    // An ASSERT here leaves only this helper, not the test that called it, so the caller still
    // goes on to the next mesh.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        // at() throws on an index past the vertices, so a bad index fails the test instead of
        // reading outside the array.
        const Vertex& a = mesh.vertices.at(mesh.indices[i]);
        const Vertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const Vertex& d = mesh.vertices.at(mesh.indices[i + 2]);
        const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
        // The face vector shrinks with the area, and a sliver's direction is mostly rounding
        // noise, so the facing checks below would be meaningless for it.
        if (glm::length(face) < 1e-7f) {
            continue; // the poles of a textured sphere have degenerate slivers
        }
        const glm::vec3 centroid = (a.position + b.position + d.position) / 3.0f;
        // The plane passes through the origin, so its centroids lie in the plane itself and the
        // dot product with the face would be zero; it is held to facing up instead. The
        // string_view makes this compare characters rather than pointers.
        if (std::string_view(c.name) != "plane") {
            EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << i / 3;
        } else {
            EXPECT_GT(face.y, 0.0f) << "plane triangle " << i / 3;
        }
        for (const Vertex* v : {&a, &b, &d}) {
            EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f);
            // A positive dot product allows smooth normals, which lean away from the flat face,
            // but not one that points to the other side of it.
            EXPECT_GT(glm::dot(v->normal, face), 0.0f) << "triangle " << i / 3;
        }
    }
    // The bounds are held from both sides: never more than rounding beyond the full size, and
    // short of it by at most the shortfall. For a half size of 0.5, four facets lose 0.5 × 0.293 =
    // 0.146, just within the 0.15 allowed.
    const Bounds bounds = mesh.bounds();
    // Four facets round fall short by 1 - cos 45°.
    const float shortfall = level == 0 ? 1e-4f : 0.3f * c.halfSize.x;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(bounds.max[axis], c.halfSize[axis] + 1e-4f) << "axis " << axis;
        EXPECT_GE(bounds.max[axis], c.halfSize[axis] - shortfall) << "axis " << axis;
        EXPECT_GE(bounds.min[axis], -c.halfSize[axis] - 1e-4f) << "axis " << axis;
        EXPECT_LE(bounds.min[axis], -c.halfSize[axis] + shortfall) << "axis " << axis;
    }
}

TEST_P(PrimitiveShapes, FaceOutwardsWithMatchingNormalsAndSize) {
    const ShapeCase& c = GetParam();
    const auto shape = primitiveShapeFromName(c.name);
    ASSERT_TRUE(shape.has_value());
    const std::vector<PrimitiveDetail> details = makePrimitiveDetails(*shape);
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.front().radiiAway, 0.0f) << "full detail from the start";
    // A shape with more than one detail is taken to be round; one with a single detail has no
    // coarser levels to compare and skips the merge check at the end.
    const bool round = details.size() > 1;
    for (std::size_t level = 0; level < details.size(); ++level) {
        const MeshData& mesh = details[level].mesh;
        SCOPED_TRACE(std::string(c.name) + " detail " + std::to_string(level));
        // Going down the list, each level must have fewer indices and start farther away, or a
        // coarser mesh would save nothing or never get its own span of distance.
        if (level > 0) {
            EXPECT_LT(mesh.indices.size(), details[level - 1].mesh.indices.size());
            EXPECT_GT(details[level].radiiAway, details[level - 1].radiiAway);
        }
        expectOutwardShape(c, mesh, level);

        SCOPED_TRACE("without texture coordinates");
        // Dropping the texture coordinates lets corners merge that differed only in them, so the
        // result must pass the shape checks again before its own are made.
        const MeshData plain = withoutTextureCoordinates(mesh);
        expectOutwardShape(c, plain, level);
        for (std::size_t i = 0; i < plain.indices.size(); i += 3) {
            const glm::vec3 a = plain.vertices[plain.indices[i]].position;
            const glm::vec3 b = plain.vertices[plain.indices[i + 1]].position;
            const glm::vec3 d = plain.vertices[plain.indices[i + 2]].position;
            // expectOutwardShape skips triangles this thin, so they have to be refused here, at
            // the same threshold.
            EXPECT_GT(glm::length(glm::cross(b - a, d - a)), 1e-7f) << "sliver " << i / 3;
        }
        if (round) {
            EXPECT_LT(plain.vertices.size(), mesh.vertices.size()) << "seams and poles merge";
        }
    }
}

// The flat box: the same six faces on eight corners, each triangle ending on a corner that
// carries its face's normal, so it is lit as the full box is.
TEST(PrimitiveShapeFlatBox, EachTriangleEndsOnACornerWithItsFaceNormal) {
    const MeshData box = makeFlatBox();
    EXPECT_TRUE(box.flatShaded);
    EXPECT_EQ(box.vertices.size(), 8u);
    ASSERT_EQ(box.indices.size(), 36u);
    // Sums the triangle areas by the axis they face. A unit face is two triangles of area 0.5, and
    // two faces lie across each axis, so each component reaches 4 × 0.5 = 2. These values are
    // exact in floats, which is why the sum is compared without a tolerance.
    glm::vec3 areaByNormal{0.0f};
    for (std::size_t i = 0; i < box.indices.size(); i += 3) {
        const glm::vec3 a = box.vertices[box.indices[i]].position;
        const glm::vec3 b = box.vertices[box.indices[i + 1]].position;
        // The third corner matters because OpenGL by default takes a flat-shaded triangle's values
        // from its last vertex. Eight corners cannot hold a normal for every face they touch, so
        // the index order decides which normal is used.
        const Vertex& last = box.vertices[box.indices[i + 2]];
        const glm::vec3 face = glm::cross(b - a, last.position - a);
        EXPECT_GT(glm::dot(face, (a + b + last.position) / 3.0f), 0.0f) << "faces out";
        EXPECT_NEAR(glm::dot(glm::normalize(face), last.normal), 1.0f, 1e-5f)
            << "triangle " << i / 3;
        areaByNormal += glm::abs(face) * 0.5f;
    }
    EXPECT_EQ(areaByNormal, glm::vec3(2.0f)) << "two unit faces across each axis";
}

// The plane has no height, so with a half size of 0 its lowest and highest y must both be 0 within
// the tolerance. The last argument names each test after its shape.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShapes,
                         ::testing::Values(ShapeCase{"box", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"sphere", {0.5f, 0.5f, 0.5f}},
                                           ShapeCase{"cylinder", {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{"capsule", {0.5f, 1.0f, 0.5f}},
                                           ShapeCase{"plane", {5.0f, 0.0f, 5.0f}}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PrimitiveShapeNames, UnknownNamesAreRefused) {
    // Names are matched by exact case, so "Box" is refused although "box" is a shape.
    EXPECT_FALSE(primitiveShapeFromName("Box").has_value());
    EXPECT_FALSE(primitiveShapeFromName("").has_value());
    EXPECT_FALSE(primitiveShapeFromName("torus").has_value());
}

Heightfield slopeField() {
    // Rises one unit per unit along X, flat along Z: 3 × 2 samples over 2 × 1 units.
    Heightfield f;
    // Columns and rows count samples, not cells: three samples over a width of 2 are 1 apart. The
    // heights run row by row, so column c of row r is at r × 3 + c.
    f.columns = 3;
    f.rows = 2;
    f.sizeX = 2.0f;
    f.sizeZ = 1.0f;
    f.heights = {0, 1, 2, 0, 1, 2};
    return f;
}

TEST(HeightfieldTest, SamplesBilinearlyAndClampsAtTheEdges) {
    const Heightfield f = slopeField();
    std::string error;
    ASSERT_TRUE(f.valid(error)) << error;
    // Halfway between the samples 0 and 1 the height is 0.5, and three quarters of the way from 1
    // to 2 it is 1.75. Points outside take the nearest edge: x = -3 reads column 0, and x = 9
    // reads column 2.
    EXPECT_FLOAT_EQ(f.heightAt(0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(f.heightAt(1.75f, 0.25f), 1.75f);
    EXPECT_FLOAT_EQ(f.heightAt(-3.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(f.heightAt(9.0f, 9.0f), 2.0f);
}

TEST(HeightfieldTest, MeshFollowsTheHeightsWithSlopeNormals) {
    const Heightfield f = slopeField();
    const auto tiles = makeHeightfieldTiles(f);
    ASSERT_EQ(tiles.size(), 1u);
    const MeshData& mesh = tiles.front();
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.indices.size(), 2u * 2u * 3u);
    // Vertex 5 is column 2 of row 1. Its position shows that the field starts at the origin and
    // stretches towards +X and +Z, rather than being centred.
    EXPECT_EQ(mesh.vertices[5].position, glm::vec3(2.0f, 2.0f, 1.0f));
    // A height that grows by 1 per unit of x has the normal (-1, 1, 0) before scaling. Border
    // vertices must have it too, although they have a neighbour on one side only.
    const glm::vec3 expected = glm::normalize(glm::vec3(-1.0f, 1.0f, 0.0f));
    for (const Vertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::dot(v.normal, expected), 1.0f, 1e-5f);
    }
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "terrain must face up";
    }
}

TEST(HeightfieldTest, VertexColoursAreCarriedPerSample) {
    Heightfield f = slopeField();
    f.colours.assign(6, {10, 20, 30, 255});
    // Sample 4 is column 1 of row 1; giving it a colour of its own would reveal vertices taken in
    // another order than the heights.
    f.colours[4] = {200, 100, 50, 255};
    const MeshData mesh = makeHeightfieldTiles(f).front();
    EXPECT_EQ(mesh.vertices[4].colour, (std::array<std::uint8_t, 4>{200, 100, 50, 255}));
    EXPECT_EQ(mesh.vertices[0].colour, (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
}

TEST(HeightfieldTest, LayerWeightsTakeTheColoursPlace) {
    Heightfield f = slopeField();
    // Both arrays are filled, so the test shows which one wins: the weights use the vertex's
    // colour slot, and even a sample with all weights 0 does not fall back to its colour.
    f.colours.assign(6, {10, 20, 30, 255});
    f.layerWeights.assign(6, {0, 0, 0, 0});
    f.layerWeights[4] = {255, 0, 128, 0};
    const MeshData mesh = makeHeightfieldTiles(f).front();
    EXPECT_EQ(mesh.vertices[4].colour, (std::array<std::uint8_t, 4>{255, 0, 128, 0}));
    EXPECT_EQ(mesh.vertices[0].colour, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

// Tiles cover every cell exactly once and meet on shared edges.
TEST(HeightfieldTest, TilesSplitTheFieldWithoutGapsOrOverlaps) {
    Heightfield f;
    f.columns = 6; // 5 × 4 cells in tiles of 2: 3 × 2 tiles, the last ones narrower
    f.rows = 5;
    f.sizeX = 5.0f;
    f.sizeZ = 4.0f;
    for (int i = 0; i < 30; ++i) {
        f.heights.push_back(static_cast<float>(i % 7));
    }
    const auto tiles = makeHeightfieldTiles(f, 2);
    ASSERT_EQ(tiles.size(), 6u);
    std::size_t triangles = 0;
    float area = 0.0f;
    for (const MeshData& tile : tiles) {
        triangles += tile.indices.size() / 3;
        for (std::size_t i = 0; i < tile.indices.size(); i += 3) {
            const glm::vec3 a = tile.vertices[tile.indices[i]].position;
            const glm::vec3 b = tile.vertices[tile.indices[i + 1]].position;
            const glm::vec3 c = tile.vertices[tile.indices[i + 2]].position;
            // The y of the cross product is twice the triangle's area on the ground, whatever its
            // slope. Signed areas are added up, so a gap or a triangle facing down lowers the
            // total and an overlap raises it.
            area += glm::cross(b - a, c - a).y * 0.5f; // area seen from above
        }
        for (const Vertex& v : tile.vertices) {
            // Tile vertices are in the field's coordinates, not relative to their tile, so they
            // can be looked up directly.
            EXPECT_FLOAT_EQ(v.position.y, f.heightAt(v.position.x, v.position.z));
        }
    }
    EXPECT_EQ(triangles, 5u * 4u * 2u);
    EXPECT_NEAR(area, 20.0f, 1e-4f);
}

// One field size and way of cutting it. Columns and rows are samples, so 17 columns are 16 cells,
// or two tiles of 8; step is how many cells one coarse quad spans along each side.
struct TileDetail {
    int columns;
    int rows;
    int cellsPerTile;
    int step;
};

class HeightfieldTileDetail : public ::testing::TestWithParam<TileDetail> {
protected:
    // A bumpy field, so a coarse tile that dropped or misplaced a sample would show it.
    static Heightfield bumpyField(int columns, int rows) {
        Heightfield f;
        f.columns = columns;
        f.rows = rows;
        // Cells are 2 wide and 3 deep, so mixing up the two axes would change positions and areas.
        f.sizeX = static_cast<float>(columns - 1) * 2.0f;
        f.sizeZ = static_cast<float>(rows - 1) * 3.0f;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Neighbours along a row differ by 7 and along a column by 13, neither a multiple
                // of 5, so no two adjacent samples are equal. The same holds for samples 2 or 4
                // apart, the coarser steps tested.
                f.heights.push_back(static_cast<float>((c * 7 + r * 13) % 5));
            }
        }
        return f;
    }
};

// Each way of drawing a tile, at any detail, covers its area once, facing up, and hangs a skirt
// the given depth below each side it was chosen for, facing out; it may add one whole side
// more, never part of one. Every vertex stands on a sample or on the skirt's bottom below it.
TEST_P(HeightfieldTileDetail, EachVariantCoversTheTileOnceAndSkirtsItsChosenSides) {
    const TileDetail d = GetParam();
    const Heightfield f = bumpyField(d.columns, d.rows);
    constexpr float kSkirt = 0.75f;
    const float cellX = f.sizeX / static_cast<float>(f.columns - 1);
    const float cellZ = f.sizeZ / static_cast<float>(f.rows - 1);
    for (const HeightfieldTileRange& range : heightfieldTileRanges(f, d.cellsPerTile)) {
        const MeshData tile = makeHeightfieldTile(f, range, d.step, kSkirt);
        // The tile's corners on the ground, in field coordinates; c0 to c1 and r0 to r1 are its
        // first and last samples, so neighbouring tiles share their border.
        const glm::vec3 low{static_cast<float>(range.c0) * cellX, 0.0f,
                            static_cast<float>(range.r0) * cellZ};
        const glm::vec3 high{static_cast<float>(range.c1) * cellX, 0.0f,
                             static_cast<float>(range.r1) * cellZ};
        const glm::vec3 middle = (low + high) * 0.5f;
        // In the order of TileSide.
        const float sideLength[] = {high.x - low.x, high.z - low.z, high.x - low.x, high.z - low.z};
        // One variant for each set of the four sides: the number of the variant is a bit mask, so
        // variant 5 (binary 0101) asks for skirts on sides 0 and 2.
        ASSERT_EQ(tile.variants.size(), 16u);
        for (std::uint32_t wanted = 0; wanted < 16; ++wanted) {
            SCOPED_TRACE("sides " + std::to_string(wanted));
            // The variants are ranges within the tile's one index array, so a range must be
            // checked against its end before it is read.
            const IndexRange v = tile.variants[wanted];
            ASSERT_LE(v.first + v.count, tile.indices.size());
            float area = 0.0f;
            // The length of skirt found on each side, worked out from its area. A skirt hangs
            // straight down by the same depth everywhere, so its area is length × depth even under
            // a sloping edge: a side 16 long has an area of 12, and 12 / 0.75 = 16.
            float skirt[4] = {};
            for (std::uint32_t i = v.first; i < v.first + v.count; i += 3) {
                const glm::vec3 a = tile.vertices[tile.indices[i]].position;
                const glm::vec3 b = tile.vertices[tile.indices[i + 1]].position;
                const glm::vec3 c = tile.vertices[tile.indices[i + 2]].position;
                const glm::vec3 front = glm::cross(b - a, c - a);
                // Skirt triangles stand upright, so their facing has no y part; whatever has one
                // belongs to the surface, and its ground area is added up.
                if (std::abs(front.y) > 1e-6f) {
                    EXPECT_GT(front.y, 0.0f) << "terrain must face up";
                    area += front.y * 0.5f;
                    continue;
                }
                // A skirt triangle: upright on the border, facing away from the tile's middle.
                const glm::vec3 centre = (a + b + c) / 3.0f;
                // Only the horizontal part of this direction is used below, since the middle lies
                // at height 0 and says nothing about the terrain's height.
                const glm::vec3 out = centre - middle;
                EXPECT_GT(glm::dot(glm::vec3(front.x, 0.0f, front.z), glm::vec3(out.x, 0, out.z)),
                          0.0f);
                // A triangle standing on the border has all its corners there, so its centre is
                // there too. The order is low z, high x, high z, low x, the same as in sideLength
                // and in the bits of the mask.
                const bool onSide[] = {
                    std::abs(centre.z - low.z) < 1e-4f, std::abs(centre.x - high.x) < 1e-4f,
                    std::abs(centre.z - high.z) < 1e-4f, std::abs(centre.x - low.x) < 1e-4f};
                const auto side = std::find(std::begin(onSide), std::end(onSide), true);
                ASSERT_NE(side, std::end(onSide)) << "a skirt triangle off the border";
                // Two triangles per length.
                skirt[side - std::begin(onSide)] += glm::length(front) * 0.5f / kSkirt;
            }
            EXPECT_NEAR(area, (high.x - low.x) * (high.z - low.z), 1e-3f);
            // A side that was not asked for may still have a skirt, but it must then be complete,
            // and only one such side is allowed per variant.
            int extra = 0;
            for (std::uint32_t side = 0; side < 4; ++side) {
                if ((wanted & (1u << side)) != 0) {
                    EXPECT_NEAR(skirt[side], sideLength[side], 1e-3f) << "side " << side;
                } else if (skirt[side] > 0.0f) {
                    EXPECT_NEAR(skirt[side], sideLength[side], 1e-3f) << "side " << side;
                    ++extra;
                }
            }
            EXPECT_LE(extra, 1);
        }
        // With no sides chosen, not even the extra one is allowed. A tile of 8 × 8 cells at step 2
        // has 4 × 4 quads, so exactly 96 indices.
        EXPECT_EQ(tile.variants[0].count,
                  6u * static_cast<std::uint32_t>((range.c1 - range.c0) / d.step *
                                                  ((range.r1 - range.r0) / d.step)))
            << "a tile among tiles of its own detail draws its surface alone";
        for (const Vertex& v : tile.vertices) {
            // Dividing by the cell size gives the column back, perhaps off by a rounding error;
            // lround removes that, where a plain cast could drop to the column before.
            const int c = static_cast<int>(std::lround(v.position.x / cellX));
            const int r = static_cast<int>(std::lround(v.position.z / cellZ));
            const float height = f.at(c, r);
            EXPECT_TRUE(std::abs(v.position.y - height) < 1e-5f ||
                        std::abs(v.position.y - (height - kSkirt)) < 1e-5f)
                << "a vertex on a sample or the skirt's bottom below it";
        }
    }
}

// Beside a finer neighbour a coarse tile's edge leaves a crack no deeper than the skirts.
TEST_P(HeightfieldTileDetail, SkirtsAreDeeperThanTheCrackBesideAnyFinerTile) {
    const TileDetail d = GetParam();
    const Heightfield f = bumpyField(d.columns, d.rows);
    // The largest error is gathered over all tiles before any crack is measured, because one skirt
    // depth is derived from it for the whole field.
    float largestError = 0.0f;
    for (const HeightfieldTileRange& range : heightfieldTileRanges(f, d.cellsPerTile)) {
        for (const float error : heightfieldTileErrors(f, range, d.step)) {
            largestError = std::max(largestError, error);
        }
    }
    const float skirt = heightfieldSkirtDepth(f, largestError);
    for (const HeightfieldTileRange& range : heightfieldTileRanges(f, d.cellsPerTile)) {
        if ((range.c1 - range.c0) % d.step != 0 || (range.r1 - range.r0) % d.step != 0) {
            continue; // this tile has no such detail
        }
        // Along the bottom edge, the coarse line between every step-th sample against the
        // samples between them, which the finer neighbour keeps.
        for (int c = range.c0; c < range.c1; c += d.step) {
            // Walks the samples the coarse edge leaves out; at step 1 there are none, so that case
            // has nothing to compare. In the first row at step 4, the heights 0, 2, 4, 1, 3 become
            // a line from 0 to 3: at k = 2 it is at 1.5 where the sample is 4, a crack of 2.5.
            for (int k = 1; k < d.step; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(d.step);
                const float line =
                    f.at(c, range.r0) + (f.at(c + d.step, range.r0) - f.at(c, range.r0)) * t;
                EXPECT_LT(std::abs(line - f.at(c + k, range.r0)), skirt);
            }
        }
    }
}

TEST_P(HeightfieldTileDetail, CoarserTilesHaveFewerTriangles) {
    const TileDetail d = GetParam();
    const Heightfield f = bumpyField(d.columns, d.rows);
    const HeightfieldTileRange range = heightfieldTileRanges(f, d.cellsPerTile).front();
    // These sizes cover the whole index array, with the surface and the skirts of all variants,
    // not just what a single draw would use.
    const std::size_t full = makeHeightfieldTile(f, range, 1, 1.0f).indices.size();
    const std::size_t coarse = makeHeightfieldTile(f, range, d.step, 1.0f).indices.size();
    if (d.step == 1) {
        EXPECT_EQ(coarse, full);
    } else {
        EXPECT_LT(coarse, full);
    }
}

// In each case the cells divide evenly into tiles and the tiles into steps. The variant test
// relies on this when it counts quads by dividing by the step.
INSTANTIATE_TEST_SUITE_P(Steps, HeightfieldTileDetail,
                         ::testing::Values(TileDetail{9, 9, 8, 1}, TileDetail{9, 9, 8, 2},
                                           TileDetail{17, 9, 8, 4}, TileDetail{33, 33, 16, 4},
                                           TileDetail{5, 5, 4, 4}));

TEST(HeightfieldTest, TileErrorIsZeroOnAPlaneAndGrowsWithTheStep) {
    Heightfield plane = slopeField();
    plane.columns = 9;
    plane.rows = 9;
    plane.sizeX = 8.0f;
    plane.sizeZ = 8.0f;
    plane.heights.clear();
    // Copied after the heights are cleared, so both fields have the same size and start empty for
    // the loop below.
    Heightfield bumps = plane;
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            // A height linear in column and row lies on one plane, so leaving samples out loses
            // nothing, whatever the step.
            plane.heights.push_back(0.5f * static_cast<float>(c) - 0.25f * static_cast<float>(r));
            bumps.heights.push_back(std::sin(static_cast<float>(c)) *
                                    std::cos(static_cast<float>(r)));
        }
    }
    const HeightfieldTileRange all{0, 0, 8, 8};
    EXPECT_NEAR(heightfieldTileError(plane, all, 4), 0.0f, 1e-5f);
    // Step 1 keeps every sample, so even the bumpy field has no error there.
    EXPECT_FLOAT_EQ(heightfieldTileError(bumps, all, 1), 0.0f);
    const float two = heightfieldTileError(bumps, all, 2);
    EXPECT_GT(two, 0.1f);
    EXPECT_GE(heightfieldTileError(bumps, all, 4), two);
}

// A change that makes the valid slopeField invalid, and a part of the message it must give. The
// lambdas capture nothing, so they convert to plain function pointers.
struct BadField {
    const char* what;
    void (*spoil)(Heightfield&);
    const char* message;
};

class HeightfieldErrors : public ::testing::TestWithParam<BadField> {};

TEST_P(HeightfieldErrors, AreReportedNotDrawn) {
    Heightfield f = slopeField();
    GetParam().spoil(f);
    std::string error;
    EXPECT_FALSE(f.valid(error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Each case spoils one thing, yet some upset more: with 100000 rows the six heights no longer fit
// either, and the message must still be about the samples per side. Weights and colours may be
// absent, as in slopeField, but once present they need one entry per sample.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeightfieldErrors,
    ::testing::Values(
        BadField{"one_column", [](Heightfield& f) { f.columns = 1; }, "samples per side"},
        BadField{"huge", [](Heightfield& f) { f.rows = 100000; }, "samples per side"},
        BadField{"short_heights", [](Heightfield& f) { f.heights.pop_back(); }, "expected 6"},
        BadField{"short_weights", [](Heightfield& f) { f.layerWeights.resize(5); },
                 "layer weights, expected 6"},
        BadField{"colour_count", [](Heightfield& f) { f.colours.resize(2); }, "colours"},
        BadField{"zero_size", [](Heightfield& f) { f.sizeX = 0.0f; }, "size"},
        BadField{"nan_height", [](Heightfield& f) { f.heights[2] = std::nanf(""); }, "finite"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST(MeshJsonTest, PartsAreBakedWithPlacementAndColour) {
    const auto data = nlohmann::json::parse(R"({"parts": [
        {"shape": "box", "position": [0, 1, 0], "scale": [2, 1, 4], "colour": [1, 0, 0]},
        {"shape": "cylinder", "position": [3, 0, 0], "rotation": [0, 0, 90], "scale": [1, 0.5, 1]}
    ]})");
    MeshData mesh;
    std::string error;
    ASSERT_TRUE(meshFromJson(data, mesh, error)) << error;
    // Parts are appended in the order of the list, so the cylinder's vertices start right after
    // the box's. The cylinder gives no colour and must come out white.
    const std::size_t boxVertices = makeBox().vertices.size();
    ASSERT_GT(mesh.vertices.size(), boxVertices);
    EXPECT_EQ(mesh.vertices[0].colour, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(mesh.vertices[boxVertices].colour, (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    const Bounds b = mesh.bounds();
    // The box spans x -1..1, y 0.5..1.5, z -2..2; the cylinder turned onto its side spans
    // x 2.5..3.5 (its height 2 × 0.5 now along X) and y -0.5..0.5.
    EXPECT_NEAR(b.min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 3.5f, 1e-4f);
    EXPECT_NEAR(b.min.y, -0.5f, 1e-4f);
    EXPECT_NEAR(b.max.y, 1.5f, 1e-4f);
    EXPECT_NEAR(b.min.z, -2.0f, 1e-4f);
    // The scales differ by axis, which would leave the normals bent and of other lengths if they
    // were treated like positions.
    for (const Vertex& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(MeshJsonTest, TrianglesGetComputedNormalsAndPerVertexData) {
    const auto data = nlohmann::json::parse(R"({
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, -1]],
        "triangles": [0, 1, 2],
        "colours": [[0, 1, 0], [0, 1, 0, 0.5], [1, 1, 1]],
        "uvs": [[0, 0], [1, 0], [0, 1]]
    })");
    MeshData mesh;
    std::string error;
    ASSERT_TRUE(meshFromJson(data, mesh, error)) << error;
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // The edges (1, 0, 0) and (0, 0, -1) have the cross product (0, 1, 0), so the
    // counter-clockwise triangle faces up.
    EXPECT_NEAR(mesh.vertices[0].normal.y, 1.0f, 1e-6f);
    // An alpha of 0.5 is 127.5 of 255 and must round up to 128, not be cut to 127.
    EXPECT_EQ(mesh.vertices[1].colour[3], 128);
    EXPECT_EQ(mesh.vertices[2].uv, glm::vec2(0.0f, 1.0f));
}

struct BadMesh {
    const char* what;
    const char* json;
    const char* message;
};

class MeshJsonErrors : public ::testing::TestWithParam<BadMesh> {};

TEST_P(MeshJsonErrors, NameTheField) {
    MeshData mesh;
    std::string error;
    // The texts are all well-formed JSON, so the refusal has to come from meshFromJson and not
    // from the parser.
    EXPECT_FALSE(meshFromJson(nlohmann::json::parse(GetParam().json), mesh, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The messages give the place of the fault: with three vertices, 3 is the first index too large,
// and "triangles[2]" is its position in the flat index list, not a triangle's number.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshJsonErrors,
    ::testing::Values(
        BadMesh{"not_object", "[1, 2]", "must be an object"},
        BadMesh{"empty", "{}", "needs parts or triangles"},
        BadMesh{"unknown_shape", R"({"parts": [{"shape": "torus"}]})", "parts[0].shape"},
        BadMesh{"short_position", R"({"parts": [{"shape": "box", "position": [1, 2]}]})",
                "parts[0].position"},
        BadMesh{"index_past_end",
                R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,3]})", "triangles[2]"},
        BadMesh{"negative_index",
                R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,-1,2]})",
                "triangles[1]"},
        BadMesh{"not_three", R"({"vertices": [[0,0,0],[1,0,0]], "triangles": [0,1]})",
                "three per triangle"},
        BadMesh{
            "colour_count",
            R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2], "colours": [[1,1,1]]})",
            "colours"},
        BadMesh{"string_coordinate", R"({"vertices": [[0,"a",0]], "triangles": []})",
                "vertices[0]"}),
    [](const auto& p) { return std::string(p.param.what); });

struct LayerCase {
    int layer;
    float expected;
};

class LayerCullDistance : public ::testing::TestWithParam<LayerCase> {};

// The view-distance table the level cameras use: layer 9 at 100, layer 14 at 150, others 0.
TEST_P(LayerCullDistance, ZeroMeansTheFarPlane) {
    // The braces set every distance to 0, which stands for no limit of its own, so such a layer is
    // drawn up to the far plane.
    LayerCullDistances table{};
    table[9] = 100.0f;
    table[14] = 150.0f;
    // Longer than the far plane at 1000, so the answer must be held to 1000.
    table[20] = 5000.0f;
    EXPECT_FLOAT_EQ(cullDistanceFor(table, GetParam().layer, 1000.0f), GetParam().expected);
}

// Layers -1 and 32 lie just outside 0 to 31; they must get the far plane like a layer without a
// distance.
INSTANTIATE_TEST_SUITE_P(Layers, LayerCullDistance,
                         ::testing::Values(LayerCase{0, 1000.0f}, LayerCase{9, 100.0f},
                                           LayerCase{14, 150.0f}, LayerCase{31, 1000.0f},
                                           LayerCase{20, 1000.0f}, LayerCase{-1, 1000.0f},
                                           LayerCase{32, 1000.0f}));

TEST(FrustumTest, SpheresInsideTouchingAndOutside) {
    const glm::mat4 view = lookAtView({0, 0, 0}, {0, 0, -1});
    const glm::mat4 projection = perspective(60.0f, 1.0f, 0.3f, 100.0f);
    // Projection times view takes world positions to clip space, so the spheres below are given in
    // world space.
    const Frustum frustum(projection * view);
    EXPECT_TRUE(frustum.intersectsSphere({0, 0, -10}, 0.5f));
    EXPECT_FALSE(frustum.intersectsSphere({0, 0, 10}, 0.5f)) << "behind the camera";
    EXPECT_FALSE(frustum.intersectsSphere({0, 0, -120}, 5.0f)) << "past the far plane";
    // The centre is 3 past the far plane, but a radius of 5 reaches back to 98.
    EXPECT_TRUE(frustum.intersectsSphere({0, 0, -103}, 5.0f)) << "reaches over the far plane";
    // At 10 units the half-width is tan(30°) × 10 ≈ 5.77.
    EXPECT_FALSE(frustum.intersectsSphere({8, 0, -10}, 1.0f));
    // The centre is 0.43 outside the edge measured along X, which is 0.43 × cos 30° ≈ 0.37 from
    // the slanted plane, less than the radius of 1. At x = 8 that distance is about 1.93, so the
    // sphere above is out.
    EXPECT_TRUE(frustum.intersectsSphere({6.2f, 0, -10}, 1.0f));
}

} // namespace
} // namespace tw::render
