/*
 * Builds a one-scene world for a test by pasting the given objects into scene JSON, loading it and
 * running the first frame. The save controller and the templates are put in place before the load,
 * so they must be asked for in the setup.
 */
#include "WorldScene.h"

#include "app/GameTypes.h"
#include "core/PlayerDataController.h"

#include <sstream>

namespace tw::test {

std::string at(const Vec3& position) {
    std::ostringstream out;
    out << "\"position\": [" << position.x << ", " << position.y << ", " << position.z << "]";
    return out.str();
}

WorldScene::WorldScene(const std::string& objects, WorldSetup setup) {
    app::registerGameTypes();
    // The game's own sounds and meshes, so what a component plays or shows can be checked.
    HarnessOptions options;
    options.assetFolder = TARNWHEEL_SOURCE_DIR "/assets";
    harness_ = std::make_unique<Harness>(options);
    if (setup.save) {
        harness_->create("Save").addComponent<PlayerDataController>();
    }
    for (const auto& [name, json] : setup.templates) {
        harness_->writeTemplate(name, json);
    }
    std::string json = R"({"objects": [)" + objects;
    if (setup.player) {
        // The comma is added only after other objects, since a JSON list cannot begin with one.
        json += std::string(objects.empty() ? "" : ",") + R"(
      {"name": "Player", "tag": "PlayerMain", "position": [0, 0, -100],
       "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}],
       "children": [{"name": "Body", "tag": "PlayerCollider",
                     "components": [{"type": "BoxCollider", "fields": {"size": [2, 1.5, 4]}}]}]})";
    }
    json += "]}";
    harness_->writeScene("World", json);
    // ASSERT macros cannot be used in a constructor, so a failed load is recorded and the frame
    // below still runs.
    EXPECT_TRUE(harness_->loadScene("World"));
    harness_->step();
}

void WorldScene::movePlayerTo(const Vec3& position) {
    SceneObject* player = find("Player");
    // Fails here when the scene was built without a player; it leaves only this function, and the
    // calling test goes on.
    ASSERT_NE(player, nullptr);
    player->transform().setPosition(position);
    harness_->step(2);
}

} // namespace tw::test
