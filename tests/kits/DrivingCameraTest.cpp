#include "kits/vehicle/DrivingCamera.h"

#include "KitScene.h"
#include "engine/render/Camera.h"
#include "engine/render/GltfModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "kits/vehicle/HoodCameraHooks.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace tw::kits {
namespace {

// Stands in for the game's hood-camera manager: records what the camera asked.
class HoodRecorder : public Component, public HoodCameraHooks {
    TW_COMPONENT(HoodRecorder)
public:
    std::vector<std::string> calls;
    void showHoodCamera() override { calls.push_back("show"); }
    void HideHoodCamera() override { calls.push_back("hide"); }
};

class DrivingCameraScene : public test::KitScene {
protected:
    DrivingCameraScene() {
        ground();
        car = &vehicle("PlainTruck", Vec3(0, 1.5f, 0));
        hood = &recorderOn(*car);
        SceneObject& cam = h.create("MainCamera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        camera = &cam.addComponent<DrivingCamera>();
        hint = &h.create("CameraTutorial");
        hint->setActive(false);
        camera->orbitHint = hint;
        h.step(25);
    }
    // A recorder in place of the game's own hooks, which the templates carry.
    HoodRecorder& recorderOn(CarController& vehicle) {
        if (auto* own =
                dynamic_cast<Component*>(vehicle.object().getComponent<HoodCameraHooks>())) {
            h->destroy(*own);
            h.step();
        }
        return vehicle.object().addComponent<HoodRecorder>();
    }
    // The last hood call since the previous look, or "" for none.
    std::string lastCall() {
        std::string last = hood->calls.empty() ? "" : hood->calls.back();
        hood->calls.clear();
        return last;
    }

    CarController* car = nullptr;
    HoodRecorder* hood = nullptr;
    DrivingCamera* camera = nullptr;
    SceneObject* hint = nullptr;
};

struct SwitchStep {
    const char* action; // "attach", "change", or "7" (set the counter to 7, then change)
    CameraMode mode;
    int count;
    const char* hood;
    bool hint; // the orbit hint is active afterwards
};

TEST_F(DrivingCameraScene, ChangesViewInOrderAndTellsTheHood) {
    const SwitchStep steps[] = {
        {"attach", CameraMode::TPS, 0, "hide", false},
        {"change", CameraMode::FPS, 1, "show", false},
        {"change", CameraMode::WHEEL, 2, "hide", false},
        {"change", CameraMode::FIXED, 3, "hide", false},
        {"change", CameraMode::CINEMATIC, 4, "hide", false},
        {"change", CameraMode::TOP, 5, "hide", false},
        {"change", CameraMode::ORBIT, 6, "hide", true},
        // Leaving the orbit view takes its hint away.
        {"change", CameraMode::TPS, 0, "hide", false},
        {"change", CameraMode::FPS, 1, "show", false},
        // A mission leaving first person for the chase view, then coming back.
        {"7", CameraMode::TPS, 0, "hide", false},
        {"change", CameraMode::FPS, 1, "show", false},
        // From the chase view the same trick changes nothing but tells the hood again.
        {"7", CameraMode::TPS, 0, "hide", false},
        {"7", CameraMode::TPS, 0, "hide", false},
    };
    for (const SwitchStep& s : steps) {
        const std::string action = s.action;
        if (action == "attach") {
            camera->setPlayerCar(car);
        } else {
            if (action == "7") {
                camera->cameraSwitchCount = 7;
            }
            camera->ChangeCamera();
        }
        h.step();
        SCOPED_TRACE(action + " to " + std::string(kCameraModeNames[static_cast<int>(s.mode)]));
        EXPECT_EQ(camera->cameraMode, s.mode);
        EXPECT_EQ(camera->cameraSwitchCount, s.count);
        EXPECT_EQ(lastCall(), s.hood);
        EXPECT_EQ(hint->activeSelf(), s.hint);
    }
}

TEST_F(DrivingCameraScene, KeyAndControllerChangeTheView) {
    camera->setPlayerCar(car);
    h.tapKey("c");
    EXPECT_EQ(camera->cameraMode, CameraMode::FPS);
    // Held for one step, then released for another. A press that counted twice would go past the
    // wheel view to the fixed one.
    h->input().pressGamepadButton("y");
    h.step();
    h->input().releaseGamepadButton("y");
    h.step();
    EXPECT_EQ(camera->cameraMode, CameraMode::WHEEL);
}

TEST_F(DrivingCameraScene, OrbitShowsItsHintEachTimeItComesOn) {
    camera->setPlayerCar(car);
    camera->setCameraMode(CameraMode::ORBIT);
    EXPECT_TRUE(hint->activeSelf());
    // Hidden by hand, so that if it shows again the camera must have done it.
    hint->setActive(false);
    // Switched off and on again while orbiting.
    camera->setEnabled(false);
    EXPECT_FALSE(hint->activeSelf());
    camera->setEnabled(true);
    EXPECT_TRUE(hint->activeSelf());
    hint->setActive(false);
    // Going to a view other than orbit must leave the hidden hint alone.
    camera->setCameraMode(CameraMode::TOP);
    EXPECT_FALSE(hint->activeSelf());
}

TEST_F(DrivingCameraScene, TheOrbitHintGoesAfterAFewSeconds) {
    camera->setPlayerCar(car);
    camera->setCameraMode(CameraMode::ORBIT);
    h.runFor(camera->orbitHintSeconds - 0.5);
    EXPECT_TRUE(hint->activeSelf());
    h.runFor(1.0);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_EQ(camera->cameraMode, CameraMode::ORBIT);
}

TEST_F(DrivingCameraScene, AttachingToAnotherVehicleTellsItsHood) {
    camera->setPlayerCar(car);
    camera->setCameraMode(CameraMode::FPS);
    CarController& other = vehicle("PickUpTruck", Vec3(20, 1.5f, 0));
    auto& otherHood = recorderOn(other);
    camera->SetTarget(&other.object());
    EXPECT_EQ(camera->playerCar.get(), &other);
    EXPECT_EQ(otherHood.calls, std::vector<std::string>{"show"});
    // Any vehicle is followed into first person.
    CarController& plain = vehicle("Tank", Vec3(-20, 1.5f, 0));
    camera->setPlayerCar(&plain);
    h.step(5);
    const Vec3 cabSpot = plain.transform().find("CabView")->position();
    EXPECT_LT(glm::length(camera->transform().position() - cabSpot), 1e-3f);
}

TEST_F(DrivingCameraScene, ChaseSitsBehindAndAboveTheVehicle) {
    camera->setPlayerCar(car);
    h.step(10);
    // The truck faces +Z, so the camera behind it has the smaller z. The 3.1 added to the chase
    // distance is half the truck's length of 6.2.
    const Vec3 c = camera->transform().position();
    const Vec3 v = car->transform().position();
    // The truck is 6.2 m long and 1.8 m tall above its origin (its canopy): the view sits that
    // much further back and higher than for a point.
    EXPECT_NEAR(v.z - c.z, camera->TPSDistance + 3.1f, 0.3f);
    EXPECT_NEAR(c.x, v.x, 0.1f);
    EXPECT_NEAR(c.y - v.y, camera->TPSHeight + 1.8f, 0.3f);
    // Looking at the vehicle's roof.
    const Vec3 roof = v + kUp * 1.8f;
    // Allows the view direction to be about 2.5 degrees off the roof.
    EXPECT_GT(glm::dot(camera->transform().forward(), glm::normalize(roof - c)), 0.999f);
}

TEST_F(DrivingCameraScene, ChaseSwingsRoundSmoothly) {
    camera->setPlayerCar(car);
    h.step(10);
    // The vehicle is turned through a right angle at once.
    car->transform().setRotation(glm::angleAxis(glm::radians(90.0f), kUp));
    float previous = 0.0f;
    float biggestStep = 0.0f;
    for (int i = 0; i < 150; ++i) {
        h.step();
        const Vec3 back = car->transform().position() - camera->transform().position();
        // The angle of the line from camera to vehicle, 0 along +Z and 90 along +X, so it should
        // climb from 0 to the truck's new heading.
        const float yaw = glm::degrees(std::atan2(back.x, back.z));
        // Keeps the largest change in any one step. A camera that snapped round would show about
        // 90 here, against the 6 degrees allowed.
        biggestStep = std::max(biggestStep, std::abs(yaw - previous));
        previous = yaw;
    }
    EXPECT_NEAR(previous, 90.0f, 2.0f);
    EXPECT_LT(biggestStep, 6.0f);
}

TEST_F(DrivingCameraScene, ChaseStaysInFrontOfAWallAndAboveTheGround) {
    box("Wall", Vec3(0, 2, -4.5f), Vec3(10, 6, 0.5f));
    // A steep bank rising behind the wall as well.
    box("Bank", Vec3(0, 0, -9), Vec3(10, 6, 6), glm::angleAxis(glm::radians(30.0f), kRight));
    camera->setPlayerCar(car);
    h.step(10);
    const Vec3 c = camera->transform().position();
    // The wall is centred on z = -4.5 and 0.5 thick, so its near face is at -4.25. The camera has
    // to be on the truck's side of that face, yet still behind the truck.
    EXPECT_GT(c.z, -4.5f + 0.25f);
    EXPECT_LT(c.z, car->transform().position().z);
    EXPECT_GT(c.y, 0.3f);
}

TEST_F(DrivingCameraScene, ViewsAwayFromTheVehicleKeepItInSight) {
    camera->setPlayerCar(car);
    // Without control the key below would do nothing, and the views would only be tested on a
    // parked truck.
    car->canControl = true;
    h.pressKey("up");
    for (CameraMode mode :
         {CameraMode::FIXED, CameraMode::CINEMATIC, CameraMode::TOP, CameraMode::ORBIT}) {
        camera->setCameraMode(mode);
        for (int i = 0; i < 100; ++i) {
            h.step();
            const Vec3 toCar = car->transform().position() - camera->transform().position();
            // A dot product of 0.9 is about 26 degrees off centre. It is checked from the first
            // step after each change, so a view may not start out looking elsewhere and swing
            // round later.
            ASSERT_GT(glm::dot(camera->transform().forward(), glm::normalize(toCar)), 0.9f)
                << kCameraModeNames[static_cast<int>(mode)] << " frame " << i;
            ASSERT_GT(camera->transform().position().y, 0.3f);
        }
    }
}

// Between physics steps the window draws the vehicle part of the way to its last pose; the
// camera is drawn moved with it, so the vehicle stays put in the view; the fixed view stays where
// it stands and turns with it.
TEST_F(DrivingCameraScene, TheViewIsDrawnMovedWithTheVehicleBetweenSteps) {
    camera->setPlayerCar(car);
    car->canControl = true;
    h.pressKey("up");
    h.step(100);
    for (CameraMode mode : {CameraMode::TPS, CameraMode::FPS, CameraMode::FIXED}) {
        camera->setCameraMode(mode);
        h.step(5);
        h.step(1, 0.03f); // half a step past the last
        const Vec3 carAt = car->transform().position();
        const Vec3 cameraAt = camera->transform().position();
        h->beginDraw();
        const Vec3 carShift = car->transform().position() - carAt;
        const Vec3 cameraShift = camera->transform().position() - cameraAt;
        const Vec3 cabSpot = car->transform().find("CabView")->position();
        const Vec3 drawnCamera = camera->transform().position();
        const float drawnAim = glm::dot(camera->transform().forward(),
                                        glm::normalize(car->transform().position() - drawnCamera));
        h->endDraw();
        const float realAim =
            glm::dot(camera->transform().forward(), glm::normalize(carAt - cameraAt));
        const char* name = kCameraModeNames[static_cast<int>(mode)].data();
        ASSERT_GT(glm::length(carShift), 0.02f) << name << ": the vehicle is drawn behind its step";
        if (mode == CameraMode::TPS) {
            EXPECT_LT(glm::length(cameraShift - carShift), 1e-4f) << name;
        } else if (mode == CameraMode::FPS) {
            EXPECT_LT(glm::length(drawnCamera - cabSpot), 1e-3f) << name << ": still in the cab";
        } else {
            EXPECT_EQ(cameraShift, Vec3(0.0f)) << name << ": it watches the vehicle go by";
            EXPECT_NEAR(drawnAim, realAim, 3e-6f) << name << ": turning to keep it in its place";
        }
    }
    // Following nothing, it is drawn where it is.
    camera->setPlayerCar(nullptr);
    h.step(1, 0.03f);
    const Vec3 cameraAt = camera->transform().position();
    const Quat cameraTurn = camera->transform().rotation();
    h->beginDraw();
    EXPECT_EQ(camera->transform().position(), cameraAt);
    EXPECT_EQ(camera->transform().rotation(), cameraTurn);
    h->endDraw();
}

// A part's triangles in its own space, as the renderer draws them: a built-in shape, or a node
// of a model file under the asset folder ("models/x.glb#Node").
const render::MeshData& partMesh(Engine& engine, const std::string& mesh) {
    static std::map<std::string, render::MeshData> meshes;
    if (const auto known = meshes.find(mesh); known != meshes.end()) {
        return known->second;
    }
    render::MeshData& made = meshes[mesh];
    if (const auto shape = render::primitiveShapeFromName(mesh)) {
        made = render::makePrimitiveDetails(*shape).front().mesh;
        return made;
    }
    const std::size_t hash = mesh.find('#');
    render::Model model;
    std::string error;
    EXPECT_TRUE(render::loadModelFile(engine.assetPath(mesh.substr(0, hash)), model, error))
        << error;
    const int node = model.findNode(mesh.substr(hash + 1));
    EXPECT_GE(node, 0) << mesh;
    if (node >= 0 && model.nodes[node].mesh >= 0) {
        made = model.meshes[model.nodes[node].mesh].details.front();
    }
    return made;
}

// How far along a ray from `origin` (unit `direction`) it first meets a part of `vehicle` as
// drawn (active and enabled), if within `reach`.
std::optional<float> ownPartAlong(Engine& engine, const SceneObject& vehicle, const Vec3& origin,
                                  const Vec3& direction, float reach) {
    std::optional<float> nearest;
    for (const MeshRenderer* part : vehicle.getComponentsInChildren<MeshRenderer>()) {
        if (!part->isActiveAndEnabled()) {
            continue;
        }
        const render::MeshData& mesh = partMesh(engine, part->mesh);
        const Mat4& world = part->transform().localToWorld();
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vec3 a = Vec3(world * Vec4(mesh.vertices[mesh.indices[i]].position, 1.0f));
            const Vec3 b = Vec3(world * Vec4(mesh.vertices[mesh.indices[i + 1]].position, 1.0f));
            const Vec3 c = Vec3(world * Vec4(mesh.vertices[mesh.indices[i + 2]].position, 1.0f));
            // Either face counts: a part seen from inside blocks the view as well.
            const Vec3 ab = b - a;
            const Vec3 ac = c - a;
            const Vec3 p = glm::cross(direction, ac);
            const float det = glm::dot(ab, p);
            if (std::abs(det) < 1e-9f) {
                continue;
            }
            const Vec3 toOrigin = origin - a;
            const float u = glm::dot(toOrigin, p) / det;
            const Vec3 q = glm::cross(toOrigin, ab);
            const float v = glm::dot(direction, q) / det;
            const float t = glm::dot(ac, q) / det;
            if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && t > 0.0f && t <= reach) {
                nearest = std::min(nearest.value_or(t), t);
            }
        }
    }
    return nearest;
}

struct OwnView {
    const char* vehicle;
    CameraMode mode;
    float mostBlocked; // of the picture, what the vehicle's own parts may cover
};

class OwnViews : public DrivingCameraScene, public ::testing::WithParamInterface<OwnView> {};

// The cab and side views look out at the road: over a grid across a 16:9 picture, the vehicle's
// own parts as drawn in that view (the cabin's dashboard and bonnet in the cab view, a wing and a
// wheel at the side) cover no more than a share of it within 20 m.
TEST_P(OwnViews, AreNotBlockedByTheVehiclesOwnBody) {
    const OwnView& v = GetParam();
    CarController& own = vehicle(v.vehicle, Vec3(30, 1.5f, 0));
    camera->setPlayerCar(&own);
    camera->setCameraMode(v.mode);
    h.step(10);
    const Transform& view = camera->transform();
    const float tanHalf = std::tan(glm::radians(camera->thisCam->fieldOfView) / 2.0f);
    constexpr int kColumns = 24;
    constexpr int kRows = 14;
    int blocked = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float x = ((column + 0.5f) / kColumns * 2.0f - 1.0f) * tanHalf * 16.0f / 9.0f;
            const float y = ((row + 0.5f) / kRows * 2.0f - 1.0f) * tanHalf;
            const Vec3 ray = glm::normalize(view.forward() + view.right() * x + view.up() * y);
            blocked += ownPartAlong(h.engine(), own.object(), view.position(), ray, 20.0f) ? 1 : 0;
        }
    }
    EXPECT_LE(static_cast<float>(blocked) / (kColumns * kRows), v.mostBlocked)
        << "the vehicle's own parts cover that much of the view";
}

INSTANTIATE_TEST_SUITE_P(EveryVehicle, OwnViews,
                         ::testing::Values(OwnView{"PlainTruck", CameraMode::FPS, 0.3f},
                                           OwnView{"PlainTruck", CameraMode::WHEEL, 0.15f},
                                           OwnView{"PickUpTruck", CameraMode::FPS, 0.3f},
                                           OwnView{"PickUpTruck", CameraMode::WHEEL, 0.15f},
                                           OwnView{"Tank", CameraMode::FPS, 0.3f},
                                           OwnView{"Tank", CameraMode::WHEEL, 0.15f},
                                           OwnView{"ModelTruck", CameraMode::FPS, 0.3f},
                                           OwnView{"ModelTruck", CameraMode::WHEEL, 0.15f},
                                           OwnView{"ArmyTruck", CameraMode::FPS, 0.3f},
                                           OwnView{"ArmyTruck", CameraMode::WHEEL, 0.15f}),
                         [](const auto& param) {
                             return std::string(param.param.vehicle) +
                                    (param.param.mode == CameraMode::FPS ? "_cab" : "_side");
                         });

} // namespace
} // namespace tw::kits
