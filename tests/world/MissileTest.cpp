/*
 * Fires pooled missiles from a small tank and follows them from aiming through impact to their
 * return to the pool, then covers timed air drops and the spawning of enemies. The tests mostly
 * judge by the pool's stock: a count that falls means a missile went out, one that rises means it
 * came back. The pool's lists are addressed by index, so the order in which the fixture registers
 * its templates matters to the tests. Target finding happens as frames run, which makes the number
 * of steps before a shot significant.
 */
#include "HazardScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "kits/vehicle/AIDriver.h"
#include "kits/vehicle/WaypointsContainer.h"
#include "level/HudMenuManager.h"
#include "world/Missiles.h"
#include "world/ObjectPool.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tw {
namespace {

class MissileTest : public test::HazardScene {
protected:
    // Builds the stock first and the launcher second, then runs one frame so that the new
    // components have started before a test body fires or counts.
    MissileTest() {
        h.writeTemplate("Missile", R"({"root": {"name": "Missile", "components": [
            {"type": "Rigidbody", "fields": {"useGravity": false}},
            {"type": "CapsuleCollider", "fields": {"radius": 0.2, "height": 1.5, "direction": 2}},
            {"type": "MissileExploder", "fields": {"explosionForce": 2000}}]}})");
        h.writeTemplate("AirMissile", R"({"root": {"name": "AirMissile", "components": [
            {"type": "Rigidbody"}, {"type": "SphereCollider"}, {"type": "MissileExploder"}]}})");
        h.writeTemplate("Explosion", R"({"root": {"name": "Explosion"}})");
        pool = &h.add<ObjectPool>("Pool");
        // This order fixes the indexes used with pooledObjects: 0 for Missile, 1 for AirMissile, 2
        // for Explosion. A new template belongs at the end, or the counts read the wrong list.
        for (const char* name : {"Missile", "AirMissile", "Explosion"}) {
            pool->objectPrefabs.emplace_back(h->scenes().findTemplate(name));
        }
        SceneObject& tank = h.create("Tank");
        tank.transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
        barrel = &h.create("Gun", &tank);
        // With the tank at y 2 this puts the muzzle at (0, 2, 3) in the world, the point from
        // which the shots and aim directions below are reckoned.
        barrel->transform().setLocalPosition(Vec3(0.0f, 0.0f, 3.0f));
        launcher = &tank.addComponent<MissileShoot>();
        launcher->gun = *barrel;
        launcher->RayPoint = tank;
        h.step();
    }

    // An enemy on layer 12 straight ahead, tagged as the launcher looks for.
    SceneObject& enemy(const Vec3& at, const std::string& tag = "AICarCollider") {
        SceneObject& e = box("Enemy", at, Vec3(2.0f, 1.5f, 4.0f));
        e.setTag(tag);
        e.setLayer(12);
        auto& body = e.addComponent<Rigidbody>();
        body.setMass(50.0f);
        // Kinematic, so it neither falls nor drifts before the shot. The impact tests also read
        // the flag: a body that is no longer kinematic has been thrown.
        body.setKinematic(true);
        return e;
    }
    int parkedMissiles() const { return static_cast<int>(pool->pooledObjects[0].size()); }

    ObjectPool* pool = nullptr;
    MissileShoot* launcher = nullptr;
    SceneObject* barrel = nullptr;
};

TEST_F(MissileTest, WithoutATargetFireShootsStraightAlongTheBarrel) {
    // Turns the barrel away on purpose, as if left over from an earlier aim. Fire() must reset it:
    // a shot along the old direction would have an x speed of about 50 * sin(40°) = 32 instead of
    // 0.
    barrel->transform().setLocalRotation(quatFromEuler(Vec3(0, 40, 0)));
    launcher->Fire();
    EXPECT_EQ(barrel->transform().localRotation(), Quat(1, 0, 0, 0));
    // The launcher's own forward is +Z; the third advance missile went out first.
    EXPECT_EQ(parkedMissiles(), 2);
    h.step();
    const SceneObject* flying = nullptr;
    for (SceneObject* root : h->roots()) {
        // Parked copies share the name, so the active state is what picks out the one in flight.
        flying = root->name() == "Missile" && root->activeSelf() ? root : flying;
    }
    ASSERT_NE(flying, nullptr);
    const Vec3 v = flying->getComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, 50.0f, 0.5f);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
}

TEST_F(MissileTest, TheSweepAimsAtTheFirstEnemyAheadAndOnlyAtEnemies) {
    // On the layer of the enemies and nearer than the real one, but with the wrong tag. It stays
    // in place while the foe is found, which shows that the sweep looks past it.
    SceneObject& rock = enemy(Vec3(0.0f, 2.0f, 25.0f), "Untagged");
    h.step();
    EXPECT_FALSE(launcher->Target);
    SceneObject& foe = enemy(Vec3(1.0f, 2.0f, 40.0f));
    h.step();
    EXPECT_EQ(launcher->Target.get(), &foe);
    // The key M fires, aimed 1.5 above the target.
    h.tapKey("m");
    h.step();
    const Vec3 aim = glm::normalize(foe.transform().position() + Vec3(0, 1.5f, 0) -
                                    barrel->transform().position());
    // The aim runs along (1, 1.5, 37). A barrel left pointing straight ahead would score 37 /
    // 37.044 = 0.9988 and one aimed at the target's centre 0.9992, so the limit rejects both.
    EXPECT_GT(glm::dot(barrel->transform().forward(), aim), 0.9999f);
    EXPECT_EQ(parkedMissiles(), 2);
    rock.setActive(false);
    foe.setActive(false);
    h.step();
    // A target that has gone inactive must be let go, or later shots would keep turning towards
    // it.
    EXPECT_FALSE(launcher->Target);
}

TEST_F(MissileTest, TheHudsFireButtonReachesTheLauncher) {
    // The launcher has registered itself in this static by the end of the fixture's first frame;
    // the button has no other way to find it.
    EXPECT_EQ(HudMenuManager::missileLauncher.get(), launcher);
    HudMenuManager::instance->shootMissile();
    EXPECT_EQ(parkedMissiles(), 2);
}

struct ImpactCase {
    const char* what;
    int layer;
    bool thrown;
};

class MissileImpact : public MissileTest, public testing::WithParamInterface<ImpactCase> {};

TEST_P(MissileImpact, ShowsTheEffectAndGoesBackToThePool) {
    SceneObject& target = enemy(Vec3(0.0f, 2.0f, 20.0f));
    target.setLayer(GetParam().layer);
    // A bystander within the launcher's explosion radius of the impact.
    SceneObject& crate = box("Crate", Vec3(2.5f, 2.0f, 17.0f), Vec3(1.0f));
    crate.addComponent<Rigidbody>().setKinematic(true);
    // No frame runs between placing the target and firing, so the frame's sweep has not picked it
    // yet. A straight shot at y 2 meets its front face at z 18, while one aimed 1.5 above its
    // centre would pass over the top.
    launcher->Fire();
    // Fire() has just taken the stock from 3 to 2, so the condition is false at first and the
    // return to 3 marks the impact.
    ASSERT_TRUE(h.runUntil([&] { return parkedMissiles() == 3; }, 3.0)) << GetParam().what;
    // Parked again, not destroyed, and usable: it goes out on the next shot.
    const SceneObject* missile = pool->pooledObjects[0].back().get();
    ASSERT_NE(missile, nullptr);
    EXPECT_FALSE(missile->activeSelf());
    h.step();
    // Checked again a frame later, because a destruction put off until the end of the frame would
    // show only now.
    ASSERT_NE(pool->pooledObjects[0].back().get(), nullptr);
    // The effect came out of the pool at the impact.
    EXPECT_EQ(pool->pooledObjects[2].size(), 2u);
    // The layer of what was hit decides for both bodies: the crate's own layer is the same in the
    // three cases, yet it is expected to fly only along with the target.
    EXPECT_EQ(!crate.getComponent<Rigidbody>()->isKinematic(), GetParam().thrown);
    EXPECT_EQ(!target.getComponent<Rigidbody>()->isKinematic(), GetParam().thrown);
}

INSTANTIATE_TEST_SUITE_P(Layers, MissileImpact,
                         testing::Values(ImpactCase{"layer_12", 12, true},
                                         ImpactCase{"layer_0", 0, false},
                                         ImpactCase{"layer_11", 11, false}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST_F(MissileTest, DropPointsReleaseOnWholeSecondsTenToFourteenApart) {
    auto& drop = h.add<MissileCreator>("DropPoint");
    drop.transform().setPosition(Vec3(0.0f, 300.0f, 0.0f));
    const double started = h->time().time();
    std::vector<double> drops;
    std::size_t parked = pool->pooledObjects[1].size();
    // Three gaps of at most 14 s add up to 42 s, so the 60 s limit ends the loop only when drops
    // fail to come.
    while (drops.size() < 3 && h->time().time() - started < 60.0) {
        h.step();
        if (pool->pooledObjects[1].size() < parked) {
            drops.push_back(h->time().time() - started);
        }
        // Read afresh each frame, since missiles that have landed may return and raise the stock;
        // the next release must be compared with that new level.
        parked = pool->pooledObjects[1].size();
    }
    ASSERT_EQ(drops.size(), 3u);
    // Starting from 0 makes the wait before the first drop obey the same 10 to 14 s rule as the
    // later ones.
    double previous = 0.0;
    for (double at : drops) {
        const double gap = at - previous;
        // A call made in a frame runs in the frame its due time falls in.
        EXPECT_NEAR(gap, std::round(gap), 0.03) << gap;
        EXPECT_GE(std::round(gap), 10.0);
        EXPECT_LE(std::round(gap), 14.0);
        previous = at;
    }
}

TEST_F(MissileTest, AnEnemyIsSpawnedFromASeededChoiceWithItsRoute) {
    h.writeTemplate("EnemyA",
                    R"({"root": {"name": "EnemyA", "components": [{"type": "AIDriver"}]}})");
    h.writeTemplate("EnemyB",
                    R"({"root": {"name": "EnemyB", "components": [{"type": "AIDriver"}]}})");
    auto& route = h.add<kits::WaypointsContainer>("Route");
    auto& spawner = h.add<EnemySelfCreater>("Spawner");
    spawner.transform().setPosition(Vec3(5.0f, 0.0f, 5.0f));
    spawner.eneyVehicle = {h->scenes().findTemplate("EnemyA"), h->scenes().findTemplate("EnemyB")};
    spawner.waypointsContainer = route;
    h.step();
    const auto drivers = h->findObjectsOfType<kits::AIDriver>();
    // One driver in all: the templates are not counted, and the spawner picks one of the two.
    // Which one is left open, so the test does not depend on the seed.
    ASSERT_EQ(drivers.size(), 1u);
    EXPECT_EQ(drivers[0]->waypointsContainer.get(), &route);
    // The spawner stands at y 0, so the enemy is expected one metre above it.
    EXPECT_EQ(drivers[0]->transform().position(), Vec3(5.0f, 1.0f, 5.0f));
}

} // namespace
} // namespace tw
