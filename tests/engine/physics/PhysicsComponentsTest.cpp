/*
 * Runs colliders, rigidbodies, wheels and character controllers through small scenes and checks
 * the outcome by positions, queries and notifications. The PhysicsScene fixture builds the usual
 * parts: ground whose top is at y = 0, crates with a body, trigger zones without one. ContactLog
 * components attached to objects append one line per notification to a log shared through a static
 * pointer, so the order across objects can be tested as well as the counts. Tests set up first and
 * then step; a step given no length is 0.02 s, so 50 of them make a second.
 */
#include "engine/harness/Harness.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw {
namespace {

// Writes every notification it gets into the test's log, as "<object>:<kind> <other object>";
// copies made by a handler write there too.
class ContactLog : public Component {
    TW_COMPONENT(ContactLog)
public:
    // Static because copies made through instantiate() must find the log too. It is used without a
    // null check, so it has to be set before the first notification; the fixture points it at its
    // own log.
    static inline std::vector<std::string>* sink = nullptr;
    // What the handler does on an enter (copies made by it do nothing).
    enum class OnEnter { Nothing, DestroySelf, DeactivateSelf, DeactivateOther, CopySelf };
    OnEnter onEnter = OnEnter::Nothing;
    Collision lastCollision;

    void onTriggerEnter(Collider& other) override {
        // Logged before the reaction, which may destroy or deactivate the very object whose name
        // is written.
        write("enter", other);
        react(other);
    }
    void onTriggerStay(Collider& other) override { write("stay", other); }
    void onTriggerExit(Collider& other) override { write("exit", other); }
    void onCollisionEnter(const Collision& c) override {
        lastCollision = c;
        write("hit", *c.collider);
        react(*c.collider);
    }

private:
    void write(const char* kind, Collider& other) {
        sink->push_back(object().name() + ":" + kind + " " + other.object().name());
    }
    void react(Collider& other) {
        // Runs inside the notification, so objects go, fall inactive or appear while contacts are
        // still being reported.
        switch (onEnter) {
        case OnEnter::Nothing:
            break;
        case OnEnter::DestroySelf:
            engine().destroy(object());
            break;
        case OnEnter::DeactivateSelf:
            object().setActive(false);
            break;
        case OnEnter::DeactivateOther:
            other.object().setActive(false);
            break;
        case OnEnter::CopySelf:
            engine().instantiate(object()).setName("Copy");
            break;
        }
    }
};

class PhysicsScene : public ::testing::Test {
protected:
    // Types are registered before a test adds components, and the sink moves to this test's log,
    // which starts empty, so no lines carry over from an earlier test.
    PhysicsScene() {
        registerPhysicsTypes();
        ContactLog::sink = &log;
    }

    SceneObject& ground() {
        SceneObject& g = h.create("Ground");
        // Centre at -0.5 with a height of 1 puts the top at y = 0, so a unit crate at rest has its
        // centre at 0.5.
        g.transform().setPosition(Vec3(0, -0.5f, 0));
        g.addComponent<BoxCollider>().setSize(Vec3(200, 1, 200));
        return g;
    }
    SceneObject& crate(const std::string& name, const Vec3& at, float mass = 1.0f) {
        SceneObject& o = h.create(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody>().setMass(mass);
        o.addComponent<BoxCollider>();
        return o;
    }
    SceneObject& zone(const std::string& name, const Vec3& at, const Vec3& size) {
        SceneObject& o = h.create(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(size);
        box.setTrigger(true);
        return o;
    }
    ContactLog& listen(SceneObject& o, ContactLog::OnEnter onEnter = ContactLog::OnEnter::Nothing) {
        auto& l = o.addComponent<ContactLog>();
        l.onEnter = onEnter;
        return l;
    }
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    Harness h;
    std::vector<std::string> log;
};

TEST_F(PhysicsScene, DroppedCrateComesToRestOnTheGround) {
    ground();
    SceneObject& box = crate("Crate", Vec3(0, 4, 0));
    // 150 steps are 3 s. The fall of 3.5 m takes about 0.85 s, which leaves two seconds to settle.
    h.step(150);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(box.getComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsScene, RestingCratesFallAsleep) {
    ground();
    SceneObject& box = crate("Crate", Vec3(0, 0.5f, 0));
    SceneObject& turned = crate("Turned", Vec3(3, 0.5f, 0));
    turned.transform().setRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)));
    h.step(200);
    EXPECT_TRUE(box.getComponent<Rigidbody>()->isSleeping());
    EXPECT_TRUE(turned.getComponent<Rigidbody>()->isSleeping());
}

TEST_F(PhysicsScene, PhysicsSlowsWithTheTimeScale) {
    SceneObject& normal = crate("Normal", Vec3(0, 100, 0));
    h.step(25); // half a second at one step per frame
    const float fallen = 100.0f - normal.transform().position().y;
    normal.transform().setPosition(Vec3(0, 100, 0));
    // Placing the object by hand keeps the body's velocity, so it must be zeroed for the second
    // fall to start like the first.
    normal.getComponent<Rigidbody>()->setVelocity(Vec3(0.0f));
    h->time().setTimeScale(0.5f);
    h.step(50); // a second of real time is half a second of game time
    // That is again 25 steps of 0.02 s: the step length stays and fewer steps run, which is why
    // the falls can agree to a millimetre.
    EXPECT_NEAR(100.0f - normal.transform().position().y, fallen, 1e-3f);
}

// The same scene run twice, in two engines side by side, ends in exactly the same place.
TEST(PhysicsDeterminism, SameInputsGiveTheSameResult) {
    registerPhysicsTypes();
    const auto run = [] {
        Harness h;
        SceneObject& g = h.create("Ground");
        g.transform().setPosition(Vec3(0, -0.5f, 0));
        g.addComponent<BoxCollider>().setSize(Vec3(50, 1, 50));
        std::vector<SceneObject*> crates;
        for (int i = 0; i < 6; ++i) {
            SceneObject& c = h.create("Crate");
            // Each crate starts 1.1 m above the last, shifted and turned a little more, the sixth
            // at (1.5, 6.5, 1), which gives uneven contacts between them.
            c.transform().setPosition(Vec3(0.3f * i, 1.0f + 1.1f * i, 0.2f * i));
            c.transform().setRotation(glm::angleAxis(0.3f * i, glm::normalize(Vec3(1, 2, 3))));
            c.addComponent<Rigidbody>();
            c.addComponent<BoxCollider>();
            crates.push_back(&c);
        }
        crates[0]->getComponent<Rigidbody>()->AddExplosionForce(50.0f, Vec3(0), 10.0f, 1.0f,
                                                                ForceMode::Impulse);
        h.step(150);
        std::vector<Vec3> at;
        for (SceneObject* c : crates) {
            at.push_back(c->transform().position());
        }
        return at;
    };
    // No tolerance: any difference in value fails, so a result that depends on addresses or on
    // state left from the first run can show up.
    EXPECT_EQ(run(), run());
}

TEST_F(PhysicsScene, MovingTheObjectTeleportsItsBody) {
    SceneObject& box = crate("Crate", Vec3(0, 10, 0));
    box.getComponent<Rigidbody>()->setUseGravity(false);
    box.getComponent<Rigidbody>()->setVelocity(Vec3(1, 0, 0));
    h.step(1);
    box.transform().setPosition(Vec3(50, 10, 0));
    h.step(1);
    // The step after the move adds 1 m/s * 0.02 s to the new place: the position is taken over,
    // the velocity kept.
    EXPECT_NEAR(box.transform().position().x, 50.02f, 1e-4f);
    EXPECT_NEAR(box.getComponent<Rigidbody>()->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsScene, KinematicBodyStaysWhereItsObjectIsPut) {
    ground();
    SceneObject& box = crate("Crate", Vec3(0, 3, 0));
    auto& body = *box.getComponent<Rigidbody>();
    body.setKinematic(true);
    // A kinematic body must drop this push and not save it: released later at 500 m/s, the 1 kg
    // crate would not be back on the ground within 2 s.
    body.addForce(Vec3(0, 500, 0), ForceMode::Impulse);
    h.step(20);
    EXPECT_EQ(box.transform().position(), Vec3(0, 3, 0));
    box.transform().setPosition(Vec3(4, 2, 0));
    h.step(5);
    EXPECT_EQ(box.transform().position(), Vec3(4, 2, 0));
    body.setKinematic(false);
    h.step(100);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsScene, TriggerNotificationsReachBothSidesAndTheBodyObject) {
    h->part<PhysicsSystem>().world().setGravity(Vec3(0.0f));
    SceneObject& gate = zone("Gate", Vec3(0, 0, 0), Vec3(2));
    listen(gate);
    SceneObject& car = h.create("Car");
    car.transform().setPosition(Vec3(-3, 0, 0));
    car.addComponent<Rigidbody>();
    listen(car);
    SceneObject& sensor = h.create("Sensor", &car);
    // The collider is on a child with no body of its own, so the contact concerns three objects:
    // the gate, the sensor with the collider, and the car with the body.
    sensor.addComponent<SphereCollider>().setRadius(0.25f);
    listen(sensor);
    car.getComponent<Rigidbody>()->setVelocity(Vec3(10, 0, 0)); // 0.2 per step
    h.step(60);
    EXPECT_EQ(count("Gate:enter Sensor"), 1);
    EXPECT_EQ(count("Sensor:enter Gate"), 1);
    EXPECT_EQ(count("Car:enter Gate"), 1);
    EXPECT_EQ(count("Car:exit Gate"), 1);
    const int stays = count("Gate:stay Sensor");
    // The sphere touches the gate from x = -1.25 to 1.25, 2.5 m at 0.2 m a step: about 12 steps,
    // one of them the enter. The bound of 10 leaves room for rounding at the edges.
    EXPECT_GE(stays, 10);
    EXPECT_EQ(count("Sensor:stay Gate"), stays);
    EXPECT_EQ(count("Car:stay Gate"), stays);
    // In order for the gate: enter, the stays, exit.
    std::vector<std::string> gateLog;
    for (const auto& entry : log) {
        if (entry.starts_with("Gate:")) {
            gateLog.push_back(entry);
        }
    }
    EXPECT_EQ(gateLog.front(), "Gate:enter Sensor");
    EXPECT_EQ(gateLog.back(), "Gate:exit Sensor");
}

TEST_F(PhysicsScene, DisabledTriggerSendsNoExitAndEntersAgainWhenEnabled) {
    SceneObject& pick = zone("Pick", Vec3(0, 0, 0), Vec3(6));
    listen(pick);
    // The car has no ContactLog, so the lines come from the zone alone and the whole log can be
    // compared.
    SceneObject& car = crate("Car", Vec3(0, 0, 0));
    car.getComponent<Rigidbody>()->setUseGravity(false);
    h.step(3);
    pick.getComponent<BoxCollider>()->setEnabled(false);
    // Three steps with the trigger off add nothing: the overlap is forgotten quietly, which is why
    // enabling it counts as a new enter.
    h.step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Pick:enter Car", "Pick:stay Car", "Pick:stay Car"}));
    log.clear();
    pick.getComponent<BoxCollider>()->setEnabled(true);
    h.step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Pick:enter Car", "Pick:stay Car"}));
    // Deactivating the object works the same way.
    log.clear();
    pick.setActive(false);
    h.step(2);
    pick.setActive(true);
    h.step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Pick:enter Car"}));
}

struct HandlerCase {
    const char* name;
    ContactLog::OnEnter action;
};

// PhysicsScene is already a test class, so just the parameter half is added; TestWithParam would
// bring in a second Test base.
class HandlerActions : public PhysicsScene, public ::testing::WithParamInterface<HandlerCase> {};

// The coin, made first, hears of the car before the car hears of it, and acts on an object.
TEST_P(HandlerActions, AreSafeAndEndTheirObjectsNotifications) {
    // The zone spans -0.3 to 0.7 in x and the car's box -0.5 to 0.5, so they overlap from the
    // first step.
    SceneObject& coin = zone("Coin", Vec3(0.2f, 0, 0), Vec3(1));
    listen(coin, GetParam().action);
    SceneObject& car = crate("Car", Vec3(0, 0, 0));
    car.getComponent<Rigidbody>()->setUseGravity(false);
    listen(car);
    h.step(3);
    const int carHeard = count("Car:enter Coin");
    switch (GetParam().action) {
    case ContactLog::OnEnter::Nothing:
        EXPECT_EQ(carHeard, 1);
        // Enter on the first of the three steps, stay on the other two.
        EXPECT_EQ(count("Coin:stay Car"), 2);
        break;
    case ContactLog::OnEnter::DestroySelf:
        EXPECT_EQ(h.find("Coin"), nullptr);
        EXPECT_EQ(count("Coin:stay Car"), 0);
        // The car's notice of the same contact was still to be delivered when the coin acted, and
        // is dropped with it.
        EXPECT_EQ(carHeard, 0);
        break;
    case ContactLog::OnEnter::DeactivateSelf:
    case ContactLog::OnEnter::DeactivateOther:
        EXPECT_EQ(count("Coin:stay Car"), 0);
        EXPECT_EQ(carHeard, 0);
        // As with a disabled trigger, an object going inactive ends the contact with no exit to
        // either side.
        EXPECT_EQ(count("Coin:exit Car") + count("Car:exit Coin"), 0);
        break;
    case ContactLog::OnEnter::CopySelf:
        // The copy's trigger joins the world at once and enters on the next step.
        EXPECT_EQ(carHeard, 1);
        // Made in step 1, the copy enters in step 2 and stays in step 3. A copy that took over the
        // CopySelf action would make another Copy and raise the enter count.
        EXPECT_EQ(count("Copy:enter Car"), 1);
        EXPECT_EQ(count("Copy:stay Car"), 1);
        EXPECT_EQ(count("Car:enter Copy"), 1);
        break;
    }
    EXPECT_EQ(count("Coin:enter Car"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, HandlerActions,
    ::testing::Values(HandlerCase{"Nothing", ContactLog::OnEnter::Nothing},
                      HandlerCase{"DestroySelf", ContactLog::OnEnter::DestroySelf},
                      HandlerCase{"DeactivateSelf", ContactLog::OnEnter::DeactivateSelf},
                      HandlerCase{"DeactivateOther", ContactLog::OnEnter::DeactivateOther},
                      HandlerCase{"CopySelf", ContactLog::OnEnter::CopySelf}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsScene, CollisionEnterNamesTheOtherSideWithItsBodyAndVelocity) {
    SceneObject& g = ground();
    auto& groundLog = listen(g);
    SceneObject& box = crate("Crate", Vec3(0, 5.5f, 0), 2.0f);
    auto& boxLog = listen(box);
    h.step(150);
    // The whole log is compared, so a bounce that broke the contact and hit again would fail.
    EXPECT_EQ(log, (std::vector<std::string>{"Ground:hit Crate", "Crate:hit Ground"}));
    const Collision& seenByBox = boxLog.lastCollision;
    EXPECT_EQ(seenByBox.object, &g);
    EXPECT_EQ(seenByBox.rigidbody, nullptr);
    EXPECT_EQ(seenByBox.collider, g.getComponent<BoxCollider>());
    // The ground, seen from the falling crate, came up at it at about 9.9 m/s.
    EXPECT_NEAR(seenByBox.relativeVelocity.y, 9.9f, 0.3f);
    ASSERT_FALSE(seenByBox.contacts.empty());
    // The normal points from the other side towards the listener, so the crate sees it up and the
    // ground, below, sees it down.
    EXPECT_NEAR(seenByBox.contacts.front().normal.y, 1.0f, 1e-3f);

    const Collision& seenByGround = groundLog.lastCollision;
    EXPECT_EQ(seenByGround.rigidbody, box.getComponent<Rigidbody>());
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -9.9f, 0.3f);
    ASSERT_FALSE(seenByGround.contacts.empty());
    EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1.0f, 1e-3f);
}

TEST_F(PhysicsScene, ColliderOnAChildMovesWithTheBodyAndFollowsItsParent) {
    ground();
    SceneObject& truck = crate("Truck", Vec3(0, 2, 0), 10.0f);
    SceneObject& cargo = h.create("Cargo", &truck);
    cargo.transform().setLocalPosition(Vec3(0, 1, 0));
    cargo.addComponent<BoxCollider>();
    ASSERT_EQ(cargo.getComponent<BoxCollider>()->attachedRigidbody(),
              truck.getComponent<Rigidbody>());
    h.step(100);
    EXPECT_NEAR(truck.transform().position().y, 0.5f, 0.03f);
    // Taken off the truck, the cargo box stays behind as a static collider.
    cargo.transform().setParent(nullptr);
    h.step(1);
    EXPECT_EQ(cargo.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    // The truck is moved aside so that the ray down at x = 0 can meet just the cargo or the
    // ground.
    truck.transform().setPosition(Vec3(10, 0.5f, 0));
    h.step(1);
    const auto hit = h->part<PhysicsSystem>().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cargo.getComponent<BoxCollider>());
    // Cargo was left 1 m above the truck's 0.5, at 1.5, and half its height puts the top at 2.
    EXPECT_NEAR(hit->point.y, 2.0f, 0.05f);
}

TEST_F(PhysicsScene, AChildColliderMovedOnItsMovingBodyIsFoundWhereItWasPut) {
    SceneObject& truck = crate("Truck", Vec3(0, 2, 0), 10.0f);
    truck.getComponent<Rigidbody>()->setUseGravity(false);
    SceneObject& cargo = h.create("Cargo", &truck);
    cargo.transform().setLocalPosition(Vec3(0, 1, 0));
    cargo.addComponent<BoxCollider>();
    h.step(5);
    // The body moves every step; the cargo slides along it once, and only its own move counts.
    truck.getComponent<Rigidbody>()->setVelocity(Vec3(1, 0, 0));
    h.step(5);
    // 4 m along z is clear of the truck's own box, which reaches 0.5, so the ray below cannot hit
    // the truck in place of the cargo.
    cargo.transform().setLocalPosition(Vec3(0, 1, 4));
    h.step(5);
    const Vec3 expected = cargo.transform().position();
    const auto hit = h->part<PhysicsSystem>().raycast(expected + Vec3(0, 5, 0), Vec3(0, -1, 0),
                                                      PhysicsSystem::kUnbounded);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cargo.getComponent<BoxCollider>());
    EXPECT_NEAR(hit->point.x, expected.x, 0.05f);
    EXPECT_NEAR(hit->point.y, expected.y + 0.5f, 0.05f);
}

TEST_F(PhysicsScene, DestroyingTheBodyLeavesItsCollidersStatic) {
    SceneObject& box = crate("Crate", Vec3(0, 2, 0));
    h->destroy(*box.getComponent<Rigidbody>());
    h.step(1); // the body goes at the end of the frame
    // Taken after the step, because the body may still have fallen during that frame.
    const Vec3 left = box.transform().position();
    h.step(50);
    EXPECT_EQ(box.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(box.transform().position(), left);
    EXPECT_TRUE(h->part<PhysicsSystem>().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
}

TEST_F(PhysicsScene, QueriesAnswerWithComponents) {
    SceneObject& target = h.create("Enemy");
    target.setLayer(12);
    target.transform().setPosition(Vec3(0, 0, 15));
    auto& box = target.addComponent<BoxCollider>();
    SceneObject& other = h.create("Other");
    other.transform().setPosition(Vec3(0, 0, 8));
    other.addComponent<SphereCollider>();
    h.step(1);
    PhysicsSystem& physics = h->part<PhysicsSystem>();
    // Other stands nearer on the same line but on a different layer, so the mask with bit 12 set
    // leaves one hit.
    const auto hits =
        physics.sphereCastAll(Vec3(0), 2.0f, Vec3(0, 0, 1), PhysicsSystem::kUnbounded, 1u << 12);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &box);
    // No mask here: the sphere spans z = 12 to 16, which takes in the box's near face at 14.5 and
    // stays clear of Other at 8.
    EXPECT_EQ(physics.overlapSphere(Vec3(0, 0, 14), 2.0f).size(), 1u);
    EXPECT_EQ(physics.linecast(Vec3(0), Vec3(0, 0, 20))->collider,
              other.getComponent<SphereCollider>());
}

TEST_F(PhysicsScene, LayerChangeOfAnObjectTakesEffect) {
    PhysicsSystem& physics = h->part<PhysicsSystem>();
    SceneObject& wall = h.create("Wall");
    wall.transform().setPosition(Vec3(0, 0, 5));
    wall.addComponent<BoxCollider>();
    h.step(1);
    EXPECT_TRUE(physics.raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, 1u << 0));
    wall.setLayer(7);
    h.step(1);
    EXPECT_FALSE(physics.raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, 1u << 0));
    EXPECT_TRUE(physics.raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, 1u << 7));
}

TEST_F(PhysicsScene, ComponentsComeFromSceneData) {
    h.writeScene("Yard", R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
      {"name": "Terrain", "position": [200, 0, 0],
       "components": [{"type": "TerrainCollider", "fields": {
          "columns": 2, "rows": 2, "cellSize": [10, 10], "heights": [1, 1, 1, 1]}}]},
      {"name": "Ramp", "position": [-200, 0, 0],
       "components": [{"type": "MeshCollider", "fields": {
          "vertices": [[0, 0, 0], [0, 0, 10], [10, 5, 0]], "triangles": [0, 1, 2]}}]},
      {"name": "Zone", "position": [0, 1, 10],
       "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 2}}]},
      {"name": "Truck", "position": [0, 1, 0],
       "components": [
         {"type": "Rigidbody", "fields": {"mass": 1200, "drag": 0.1, "angularDrag": 0.5,
                                          "useGravity": true, "isKinematic": false,
                                          "constraints": 26}},
         {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": 2,
                                                "center": [0, 0.2, 0]}}],
       "children": [
         {"name": "Wheel", "position": [0.9, -0.8, 1.4],
          "components": [{"type": "WheelCollider", "fields": {
             "radius": 0.4, "mass": 25, "suspensionDistance": 0.25,
             "suspensionSpring": {"spring": 30000, "damper": 4000, "targetPosition": 0.4},
             "forwardFriction": {"peak": 1.2, "sliding": 0.6, "stiffness": 1.5},
             "sidewaysFriction": {"stiffness": 0.8}}}]}]},
      {"name": "Soldier", "position": [5, 0, 0],
       "components": [{"type": "CharacterController", "fields": {
          "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0], "slopeLimit": 40,
          "stepOffset": 0.25, "skinWidth": 0.01}}]}
    ]})");
    ASSERT_TRUE(h.loadScene("Yard")) << h.log().back().text;
    auto* body = h.component<Rigidbody>("Truck");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 1200.0f);
    EXPECT_EQ(body->constraints(), 26);
    // The component's value must also have reached the body in the simulation.
    EXPECT_EQ(body->physicsBody()->constraints(), 26);
    auto* wheel = h.component<WheelCollider>("Truck/Wheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(wheel->physicsWheel(), nullptr);
    const WheelSettings& s = wheel->physicsWheel()->settings();
    EXPECT_EQ(s.spring, 30000.0f);
    EXPECT_EQ(s.targetPosition, 0.4f);
    EXPECT_EQ(s.forwardFriction.stiffness, 1.5f);
    EXPECT_EQ(s.sidewaysFriction.stiffness, 0.8f);
    // The scene gives stiffness alone, so peak keeps its default.
    EXPECT_EQ(s.sidewaysFriction.peak, 1.0f);
    // The wheel's place is stored relative to the truck, so the truck's own height of 1 does not
    // appear.
    EXPECT_NEAR(s.centre.x, 0.9f, 1e-5f);
    EXPECT_NEAR(s.centre.y, -0.8f, 1e-5f);
    EXPECT_EQ(h.component<CharacterController>("Soldier")->stepOffset(), 0.25f);
    EXPECT_TRUE(h.component<SphereCollider>("Zone")->isTrigger());

    PhysicsSystem& physics = h->part<PhysicsSystem>();
    // Two by two heights with cells of 10 m cover x 200 to 210 and z 0 to 10; the ray comes down
    // in the middle.
    EXPECT_NEAR(physics.raycast(Vec3(205, 10, 5), Vec3(0, -1, 0))->point.y, 1.0f, 1e-3f);
    // The ramp rises 5 m over 10 m of x, and the ray lands 2 m in: 2 * 0.5 = 1.
    EXPECT_NEAR(physics.raycast(Vec3(-198, 10, 2), Vec3(0, -1, 0))->point.y, 1.0f, 1e-3f);
    h.step(1);
    // The wheel's centre starts at 1 - 0.8 = 0.2, less than its radius of 0.4 above the ground, so
    // contact is certain.
    EXPECT_TRUE(wheel->isGrounded());
}

TEST_F(PhysicsScene, ShapesGivenAfterAddingTakeEffect) {
    PhysicsSystem& physics = h->part<PhysicsSystem>();
    SceneObject& field = h.create("Field");
    auto& terrain = field.addComponent<TerrainCollider>();
    EXPECT_EQ(h.logged("Field"), 0); // no heights yet is not an error
    terrain.setHeights(2, 2, Vec2(10), {3, 3, 3, 3});
    auto hit = physics.raycast(Vec3(5, 10, 5), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.0f, 1e-3f);

    SceneObject& wall = h.create("Wall");
    wall.transform().setPosition(Vec3(0, 0, 20));
    auto& box = wall.addComponent<BoxCollider>();
    box.setSize(Vec3(1, 1, 4));
    hit = physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 18.0f, 1e-3f);
    // Disabled, a change waits for the collider to come back.
    box.setEnabled(false);
    box.setSize(Vec3(1, 1, 8));
    // The range of 30 would reach the wall in either size, so no hit means that it is really out
    // of the world.
    EXPECT_FALSE(physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 30.0f, 1u));
    box.setEnabled(true);
    // The size set while disabled is now in use: half of 8 lies before the centre, 20 - 4 = 16.
    EXPECT_NEAR(physics.raycast(Vec3(0, 0, 0), Vec3(0, 0, 1))->distance, 16.0f, 1e-3f);
}

TEST_F(PhysicsScene, UnusableShapeIsLoggedAndLeftOut) {
    SceneObject& o = h.create("Broken");
    // Two by two needs four heights, and three are given.
    o.addComponent<TerrainCollider>().setHeights(2, 2, Vec2(1), {0, 0, 0});
    EXPECT_EQ(o.getComponent<TerrainCollider>()->physicsCollider(), nullptr);
    EXPECT_GE(h.logged("Broken"), 1);
    h.step(2);
}

TEST_F(PhysicsScene, WheelCollidersDriveAVehicle) {
    ground();
    SceneObject& truck = h.create("Truck");
    truck.transform().setPosition(Vec3(0, 1, 0));
    auto& body = truck.addComponent<Rigidbody>();
    body.setMass(1200.0f);
    truck.addComponent<BoxCollider>().setSize(Vec3(2, 0.6f, 4));
    body.setCenterOfMass(Vec3(0, -0.3f, 0));
    std::vector<WheelCollider*> wheels;
    // Front pair first, so wheels[0] is at x = -0.9, z = 1.4, which the later checks rely on.
    for (const Vec3& at : {Vec3(-0.9f, -0.3f, 1.4f), Vec3(0.9f, -0.3f, 1.4f),
                           Vec3(-0.9f, -0.3f, -1.4f), Vec3(0.9f, -0.3f, -1.4f)}) {
        SceneObject& w = h.create("Wheel", &truck);
        w.transform().setLocalPosition(at);
        auto& wheel = w.addComponent<WheelCollider>();
        wheel.setRadius(0.4f);
        wheels.push_back(&wheel);
    }
    h.step(50);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->groundContact(hit));
    EXPECT_EQ(hit.collider, h.find("Ground")->getComponent<BoxCollider>());
    for (WheelCollider* w : wheels) {
        w->setMotorTorque(400.0f);
    }
    h.step(100);
    // Four wheels at 400 N m and a radius of 0.4 m push with 4000 N; on 1200 kg that is 3.3 m/s²,
    // about 6.7 m in 2 s before losses.
    EXPECT_GT(truck.transform().position().z, 5.0f);
    EXPECT_GT(wheels[0]->rpm(), 100.0f);
    Vec3 position;
    Quat rotation;
    wheels[0]->getWorldPose(position, rotation);
    EXPECT_NEAR(position.y, 0.4f, 0.03f);
    EXPECT_NEAR(position.z, truck.transform().position().z + 1.4f, 0.05f);
    // Lifted off the ground, the wheels report no contact.
    truck.transform().setPosition(Vec3(0, 50, 0));
    h.step(1);
    EXPECT_FALSE(wheels[0]->groundContact(hit));
    // A failed call also clears the collider left in hit by the earlier one.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsScene, CharacterControllerMovesItsObject) {
    ground();
    SceneObject& soldier = h.create("Soldier");
    auto& cc = soldier.addComponent<CharacterController>();
    cc.setRadius(0.3f);
    cc.setHeight(1.8f);
    // Half of the height, so the object's origin is at the feet.
    cc.setCenter(Vec3(0, 0.9f, 0));
    SceneObject& wall = h.create("Wall");
    wall.transform().setPosition(Vec3(0, 1, 3));
    wall.addComponent<BoxCollider>().setSize(Vec3(4, 2, 1));
    // Move() acts at once, with no engine step in this test. The calls ask for 100 * 0.05 = 5 m
    // forward, more than the wall allows, and the downward part presses the controller onto the
    // ground each time.
    for (int i = 0; i < 100; ++i) {
        cc.Move(Vec3(0, -0.05f, 0.05f));
    }
    EXPECT_TRUE(cc.isGrounded());
    // Wall centre at 3, less half its depth of 1 and the controller's radius: 2.2.
    EXPECT_NEAR(soldier.transform().position().z, 3.0f - 0.5f - 0.3f, 0.05f);
    // Put elsewhere by hand, it walks on from there.
    soldier.transform().setPosition(Vec3(10, 0, 0));
    cc.Move(Vec3(0, -0.05f, 0.5f));
    // The start is z = 0, and x = 10 is beside the wall, which ends at x = 2, so the full 0.5 m is
    // covered.
    EXPECT_NEAR(soldier.transform().position().z, 0.5f, 1e-3f);
    EXPECT_NEAR(soldier.transform().position().x, 10.0f, 1e-3f);
}

} // namespace
} // namespace tw
