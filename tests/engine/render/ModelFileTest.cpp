/*
 * Tests the glTF loader on small files built in memory and then on the game's own models and
 * scenes. Fixture keeps a valid JSON document and its binary data apart, so a test can alter
 * either one; bytes() then packs both through glb(), and load() hands the result to loadModel.
 * Packing takes the data as it is at that moment, so a change counts only if made before the call
 * to bytes(). The last tests read the asset and scene folders of the source tree and check that
 * the models are sound and that every model name used in a scene resolves.
 */
#include "engine/render/GltfModel.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tw::render {
namespace {

using nlohmann::json;

// A .glb from its JSON and binary chunk, as a writer lays it out.
std::vector<unsigned char> glb(const json& document, std::vector<unsigned char> bin) {
    std::string text = document.dump();
    // Chunks must end on a multiple of four bytes, and JSON may be padded with spaces without
    // changing its meaning. A text of 10 bytes gets 2 spaces; the outer remainder turns the 4 for
    // a text that already fits into 0.
    text.append((4 - text.size() % 4) % 4, ' ');
    // Rounds the size up to a multiple of four with zero bytes, so 113 becomes 116 and 116 stays.
    bin.resize((bin.size() + 3) / 4 * 4, 0);
    std::vector<unsigned char> out;
    const auto word = [&out](std::uint32_t v) {
        // Writes the lowest byte first, as the format requires, whatever the byte order of the
        // machine.
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
        }
    };
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    word(2);
    // The whole file's length: 12 bytes of header, then two chunks, each with 8 bytes for its
    // length and type. Both chunks are padded by now, so the stated lengths include the padding.
    word(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    word(static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), text.begin(), text.end());
    word(static_cast<std::uint32_t>(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', '\0'});
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

void putFloats(std::vector<unsigned char>& bin, std::initializer_list<float> values) {
    for (const float v : values) {
        unsigned char bytes[4];
        // Copies the float's bytes in the machine's own order, which matches the file's only on a
        // little-endian machine.
        std::memcpy(bytes, &v, 4);
        bin.insert(bin.end(), bytes, bytes + 4);
    }
}

// Two triangles in one buffer: a full-detail quad at mesh 0 (six corners, no indices) and a
// coarser single triangle at mesh 1 (three indexed corners). Node 0 "Body" holds node 1 "Wheel"
// one metre to glTF's +X (the model's left), and lists node 2 as its coarser level.
struct Fixture {
    json document;
    std::vector<unsigned char> bin;

    // The data is laid out by hand, so the byte offsets, lengths and counts in the JSON have to be
    // changed together with it: six positions of 12 bytes fill the first view's 72, and three more
    // fill the 36 of the second.
    Fixture() {
        // 0: six positions (72 bytes), 72: three positions (36 bytes), 108: three u16 indices.
        putFloats(bin, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0});
        putFloats(bin, {0, 0, 0, 1, 0, 0, 1, 1, 0});
        // The indices 0, 1 and 2, low byte first, then two bytes of filler that bring the buffer
        // to the 116 bytes it declares; the index view covers only the first six.
        bin.insert(bin.end(), {0, 0, 1, 0, 2, 0, 0, 0});
        document = json::parse(R"({
            "asset": {"version": "2.0"},
            "scene": 0,
            "scenes": [{"nodes": [0]}],
            "nodes": [
                {"name": "Body", "mesh": 0, "children": [1],
                 "extensions": {"MSFT_lod": {"ids": [2]}},
                 "extras": {"MSFT_screencoverage": [0.1]}},
                {"name": "Wheel", "mesh": 0, "translation": [1.0, 0.0, 0.0]},
                {"name": "Body_LOD1", "mesh": 1}
            ],
            "meshes": [
                {"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]},
                {"primitives": [{"attributes": {"POSITION": 1}, "indices": 2}]}
            ],
            "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1.0, 0.5, 0.0, 1.0]}}],
            "accessors": [
                {"bufferView": 0, "componentType": 5126, "count": 6, "type": "VEC3"},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
            ],
            "bufferViews": [
                {"buffer": 0, "byteOffset": 0, "byteLength": 72},
                {"buffer": 0, "byteOffset": 72, "byteLength": 36},
                {"buffer": 0, "byteOffset": 108, "byteLength": 6}
            ],
            "buffers": [{"byteLength": 116}]
        })");
    }

    std::vector<unsigned char> bytes() const { return glb(document, bin); }
};

// Loads from memory under a made-up file name, which the tests for broken files look for at the
// start of the error.
bool load(const std::vector<unsigned char>& bytes, Model& model, std::string& error) {
    return loadModel(bytes.data(), bytes.size(), "crate.glb", model, error);
}

TEST(ModelFile, ReadsNodesLevelsAndMaterialsInTheGamesAxes) {
    Model model;
    std::string error;
    ASSERT_TRUE(load(Fixture().bytes(), model, error)) << error;
    ASSERT_EQ(model.nodes.size(), 2u); // the stand-in is a level, not a node
    EXPECT_EQ(model.nodes[0].name, "Body");
    EXPECT_EQ(model.nodes[1].parent, 0);
    // glTF's +X is the model's left: one metre to the game's -X.
    EXPECT_FLOAT_EQ(model.modelFromNode(1)[3].x, -1.0f);
    EXPECT_EQ(model.findNode("Wheel"), 1);
    EXPECT_EQ(model.findNode("Body_LOD1"), -1);

    // Both nodes show mesh 0, but only Body has a coarser level, so they hold two meshes.
    ASSERT_EQ(model.meshes.size(), 2u);
    const ModelMesh& body = model.meshes[static_cast<std::size_t>(model.nodes[0].mesh)];
    ASSERT_EQ(body.details.size(), 2u);
    EXPECT_EQ(triangleCount(body.details[0]), 2u);
    EXPECT_EQ(triangleCount(body.details[1]), 1u);
    EXPECT_FLOAT_EQ(body.radiiAway[0], 0.0f);
    // At 60° the half-height of the view is tan 30° × distance, so a sphere covers a tenth of it
    // at 1 / (0.1 × 0.577) ≈ 17.32 radii away.
    EXPECT_NEAR(body.radiiAway[1], 17.32f, 0.01f); // a tenth of the screen at 60°

    const MeshData& full = body.details[0];
    // This corner is at x = 1 in the file; vertices are mirrored just like the node positions.
    EXPECT_FLOAT_EQ(full.vertices[1].position.x, -1.0f);
    // The base colour is in every corner.
    EXPECT_EQ(full.vertices[0].colour, (std::array<std::uint8_t, 4>{255, 128, 0, 255}));
    // Counter-clockwise in glTF is still counter-clockwise once mirrored: the quad faces +Z.
    const glm::vec3 a = full.vertices[full.indices[0]].position;
    const glm::vec3 b = full.vertices[full.indices[1]].position;
    const glm::vec3 c = full.vertices[full.indices[2]].position;
    // Mirroring one axis alone turns the winding round: the first triangle would have its cross
    // product at z = -1 and vanish under back-face culling, so the corners must be reordered as
    // well.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0.0f);
    EXPECT_GT(full.vertices[0].normal.z, 0.99f); // computed, as the file has none

    ModelMesh baked;
    ASSERT_TRUE(model.baked(baked, error)) << error;
    ASSERT_EQ(baked.details.size(), 2u);
    // Baking joins all nodes into one mesh per level, here the two triangles of Body and the two
    // of Wheel.
    EXPECT_EQ(triangleCount(baked.details[0]), 4u);
    // The wheel has no coarser level, so it stays whole in the baked coarse one.
    EXPECT_EQ(triangleCount(baked.details[1]), 3u);
    // The wheel is moved to x = -1 and its own quad reaches one further, so the baked mesh ends at
    // -2 only if node placements are applied.
    EXPECT_FLOAT_EQ(baked.details[0].bounds().min.x, -2.0f);
}

TEST(ModelFile, NodesShowingTheSameMeshAtTheSameLevelsShareIt) {
    Fixture f;
    // Without the list of levels and its coverage, Body shows mesh 0 in full detail only, exactly
    // as Wheel does, so one loaded mesh serves both.
    f.document["nodes"][0].erase("extensions");
    f.document["nodes"][0].erase("extras");
    Model model;
    std::string error;
    ASSERT_TRUE(load(f.bytes(), model, error)) << error;
    EXPECT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.nodes[0].mesh, model.nodes[1].mesh);
}

TEST(ModelFile, NodesWithTheirOwnStandInsOfTheSameMeshesShareThem) {
    // A writer may give each wheel its own stand-in node; the wheels still share one mesh.
    Fixture f;
    f.document["nodes"].push_back(json::parse(R"({"name": "Wheel_LOD1", "mesh": 1})"));
    f.document["nodes"][1]["extensions"] = json::parse(R"({"MSFT_lod": {"ids": [3]}})");
    f.document["nodes"][1]["extras"] = json::parse(R"({"MSFT_screencoverage": [0.1]})");
    Model model;
    std::string error;
    ASSERT_TRUE(load(f.bytes(), model, error)) << error;
    EXPECT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.nodes[0].mesh, model.nodes[1].mesh);
    // From another distance the levels are not the same.
    f.document["nodes"][1]["extras"]["MSFT_screencoverage"][0] = 0.2;
    // Loads into the model already filled above, so a count of 2 also shows that the earlier
    // content is replaced; adding to it would give 3.
    ASSERT_TRUE(load(f.bytes(), model, error)) << error;
    EXPECT_EQ(model.meshes.size(), 2u);
}

// Each broken file is refused with an error that names it and says what is wrong.
TEST(ModelFile, MalformedFilesAreClearErrorsNamingTheFile) {
    // One way to break a good fixture, with a name for the test's output and a part of the message
    // expected for it.
    struct Case {
        const char* what;
        std::function<void(Fixture&)> breakIt;
        const char* says;
    };
    // Some cases break the JSON, others the bytes. A count of 7 needs 84 bytes from a view of 72,
    // and byte 108 is the low byte of the first index, so 200 there points far past the three
    // corners.
    const Case cases[] = {
        {"accessor past its view", [](Fixture& f) { f.document["accessors"][0]["count"] = 7; },
         "reaches past the end of its buffer view"},
        {"view past its buffer",
         [](Fixture& f) { f.document["bufferViews"][1]["byteLength"] = 4000; },
         "past the end of its buffer"},
        {"no such accessor",
         [](Fixture& f) { f.document["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 9; },
         "does not exist"},
        {"index past the corners", [](Fixture& f) { f.bin[108] = 200; }, "index past its corners"},
        {"no position",
         [](Fixture& f) {
             f.document["meshes"][0]["primitives"][0]["attributes"] = json::object({{"NORMAL", 0}});
         },
         "no POSITION"},
        {"lines, not triangles",
         [](Fixture& f) { f.document["meshes"][0]["primitives"][0]["mode"] = 1; },
         "only triangle lists"},
        {"positions as bytes",
         [](Fixture& f) { f.document["accessors"][0]["componentType"] = 5121; }, "3 floats"},
        {"a node reached twice",
         [](Fixture& f) { f.document["nodes"][1]["children"] = json::array({0}); },
         "reached twice"},
        {"a level without its coverage", [](Fixture& f) { f.document["nodes"][0].erase("extras"); },
         "screen coverage"},
        {"a coverage that is not positive",
         [](Fixture& f) { f.document["nodes"][0]["extras"]["MSFT_screencoverage"][0] = -0.1; },
         "not positive and below"},
        {"a level that is not a node",
         [](Fixture& f) { f.document["nodes"][0]["extensions"]["MSFT_lod"]["ids"][0] = 12; },
         "not a node with a mesh"},
        {"no such material",
         [](Fixture& f) { f.document["meshes"][0]["primitives"][0]["material"] = 4; },
         "names material 4"},
        {"a corner that is not a point",
         [](Fixture& f) {
             // JSON has no way to write NaN, so it is put straight into the binary data, over the
             // x of the first position.
             const float nan = std::numeric_limits<float>::quiet_NaN();
             std::memcpy(f.bin.data(), &nan, 4);
         },
         "not a finite point"},
        {"an outside buffer",
         [](Fixture& f) {
             f.document["buffers"].push_back(json::parse(R"({"byteLength": 4, "uri": "x.bin"})"));
         },
         "not a readable glTF binary"},
        {"not JSON", [](Fixture& f) { f.document = "}{"; }, "crate.glb"},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so that one fault is tested at a time and earlier ones do
        // not carry over.
        Fixture f;
        c.breakIt(f);
        Model model;
        std::string error;
        EXPECT_FALSE(load(f.bytes(), model, error)) << c.what;
        EXPECT_TRUE(error.starts_with("crate.glb: ")) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        // A refused file must leave the model empty, so a caller never finds it half filled.
        EXPECT_TRUE(model.nodes.empty() && model.meshes.empty()) << c.what;
    }
}

TEST(ModelFile, EveryTruncationIsRefused) {
    const std::vector<unsigned char> bytes = Fixture().bytes();
    // Runs from an empty file to one that lacks just its last byte. That byte is only filler after
    // the indices, but the header still states the full length, so even this cut must be refused.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Model model;
        std::string error;
        // A copy of exactly the cut size, so nothing of the complete file lies behind its end for
        // the loader to read by mistake.
        const std::vector<unsigned char> cut(bytes.begin(),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(load(cut, model, error)) << size;
        EXPECT_TRUE(error.starts_with("crate.glb")) << size << ": " << error;
    }
}

TEST(ModelFile, AMissingFileIsAnErrorNamingIt) {
    Model model;
    std::string error;
    EXPECT_FALSE(loadModelFile("/nonexistent/truck.glb", model, error));
    EXPECT_EQ(error, "/nonexistent/truck.glb: cannot be opened");
}

std::vector<std::filesystem::path> assetModels() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TARNWHEEL_SOURCE_DIR "/assets")) {
        if (entry.path().extension() == ".glb") {
            files.push_back(entry.path());
        }
    }
    // The directory iterator gives no fixed order; sorting makes the models run, and fail, in the
    // same order on each machine.
    std::sort(files.begin(), files.end());
    return files;
}

// The game's own models: each loads, each level is coarser than the one before and switches in
// later, and stays inside the full detail's bounds; a vehicle has at most 5000 triangles.
TEST(ModelFile, EveryAssetModelLoadsWithSoundLevelsAndBounds) {
    const auto files = assetModels();
    // With no files found the loop would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        Model model;
        std::string error;
        ASSERT_TRUE(loadModelFile(file, model, error)) << error;
        std::size_t full = 0;
        for (const ModelNode& node : model.nodes) {
            // A negative mesh marks a node without geometry, which may still place its children;
            // it must be skipped before it is used as an index.
            if (node.mesh < 0) {
                continue;
            }
            SCOPED_TRACE(node.name);
            const ModelMesh& mesh = model.meshes[static_cast<std::size_t>(node.mesh)];
            // Counted once per node, so a mesh shared by four wheels counts four times, as it
            // would be drawn.
            full += triangleCount(mesh.details[0]);
            const Bounds outer = mesh.details[0].bounds();
            for (std::size_t k = 1; k < mesh.details.size(); ++k) {
                EXPECT_LT(triangleCount(mesh.details[k]), triangleCount(mesh.details[k - 1]));
                EXPECT_GT(mesh.radiiAway[k], mesh.radiiAway[k - 1]);
                const Bounds b = mesh.details[k].bounds();
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_GE(b.min[axis], outer.min[axis] - 1e-4f);
                    EXPECT_LE(b.max[axis], outer.max[axis] + 1e-4f);
                }
            }
            EXPECT_GT(outer.radius(), 0.0f);
        }
        EXPECT_GT(full, 0u);
        if (file.parent_path().filename() == "vehicles") {
            EXPECT_LE(full, 5000u);
            // A vehicle seen from afar draws far fewer.
            ModelMesh baked;
            // The levels are judged on the baked vehicle, where every part counts. Its last level
            // must have less than a third of the full triangles: from 3000, fewer than 1000.
            ASSERT_TRUE(model.baked(baked, error)) << error;
            EXPECT_GE(baked.details.size(), 3u);
            EXPECT_LT(triangleCount(baked.details.back()) * 3, triangleCount(baked.details[0]));
        }
    }
}

// Walks the whole JSON tree and gathers each string under a "mesh" key that contains ".glb". A
// mesh given as an object is searched like any other value, and other strings are passed over,
// being neither object nor array. Repeated names are kept and checked again.
void collectModelNames(const json& value, std::vector<std::string>& out) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) {
            if (key == "mesh" && item.is_string() &&
                item.get<std::string>().find(".glb") != std::string::npos) {
                out.push_back(item.get<std::string>());
            } else {
                collectModelNames(item, out);
            }
        }
    } else if (value.is_array()) {
        for (const json& item : value) {
            collectModelNames(item, out);
        }
    }
}

// A name that does not resolve would only show as a log line and a missing part on screen.
TEST(ModelFile, EveryModelNamedInTheScenesHasThatNode) {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(TARNWHEEL_SOURCE_DIR "/scenes")) {
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            // A scene that is not valid JSON makes parse throw, which fails the test.
            collectModelNames(json::parse(in), names);
        }
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A name is a file, or a file and a node joined by '#'. Without a '#', find returns npos
        // and substr keeps the whole name.
        const std::string file = name.substr(0, name.find('#'));
        Model model;
        std::string error;
        ASSERT_TRUE(loadModelFile(TARNWHEEL_SOURCE_DIR "/assets/" + file, model, error)) << error;
        if (name.find('#') != std::string::npos) {
            const int node = model.findNode(name.substr(name.find('#') + 1));
            // Has to stop the test here, because findNode answers -1 for an unknown name and the
            // next line uses the result as an index.
            ASSERT_GE(node, 0);
            // Finding the node is not enough: without a mesh of its own there would be nothing to
            // show for the name.
            EXPECT_GE(model.nodes[static_cast<std::size_t>(node)].mesh, 0);
        }
    }
}

} // namespace
} // namespace tw::render
