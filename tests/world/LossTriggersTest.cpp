/*
 * Puts the hazards that can end a run into small physics scenes: a soldier run over, water, mines
 * and dropped crates, along with hurdles and the start marker. A test builds its actors, lets the
 * harness run frames until something happens, then reads the clock, the time scale, the result
 * screen and the static flags in MConstants. Those flags are shared state, so the game mode has to
 * be set before the frames that depend on it. Delays are measured in game time, which runs at half
 * speed during a blast.
 */
#include "world/LossTriggers.h"

#include "HazardScene.h"
#include "core/MConstants.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeColliders.h"
#include "world/ExplosionController.h"
#include "world/Hurdles.h"
#include "world/Missiles.h"
#include "world/ObjectPool.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class LossTriggers : public test::HazardScene {
protected:
    // A soldier standing on the road 10 m ahead of a vehicle that rolls into him at 8 m/s.
    SceneObject& soldierAhead(SceneObject& car) {
        // The centre at y 1 and the height of 2 put his feet at y 0. At a steady 8 m/s the 10 m
        // take at most 1.25 s, well inside the 3 s the callers allow.
        SceneObject& soldier = box("Soldier", Vec3(0.0f, 1.0f, 10.0f), Vec3(0.6f, 2.0f, 0.6f));
        h.writeTemplate("Ragdoll", R"({"root": {"name": "Ragdoll", "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider", "fields": {"size": [0.6, 2, 0.6]}}]}})");
        // The field starts out holding the template and is overwritten with the spawned copy on a
        // hit, so callers can tell from isTemplate() whether he has fallen.
        soldier.addComponent<SoliderCollider>().soldierRagdol = h->scenes().findTemplate("Ragdoll");
        bodyOf(car).setVelocity(Vec3(0.0f, 0.0f, 8.0f));
        return soldier;
    }
    // Returns the inactive template, not a pooled copy. A caller can then find the copy by the
    // shared name and tell the two apart by their active state.
    SceneObject* explosionEffectsPool() {
        SceneObject& pool = h.create("Pool");
        SceneObject& effect = h.create("Explosion");
        effect.setActive(false);
        auto& component = pool.addComponent<ObjectPool>();
        // The two lists run in parallel: entry 0 of one names the effect, entry 0 of the other
        // asks for a single buffered copy of it.
        component.objectPrefabs = {effect};
        component.amountToBuffer = {1};
        return &effect;
    }
};

TEST_F(LossTriggers, AHitSoldierFallsAndTheRunIsLostASecondLaterNamingHim) {
    SceneObject& car = vehicle(Vec3(0.0f, 0.6f, 0.0f));
    SceneObject& soldier = soldierAhead(car);
    ASSERT_TRUE(h.runUntil([&] { return !soldier.activeSelf(); }, 3.0));
    // Taken as soon as the soldier disappears, because the delay counts from the hit and not from
    // the start of the drive.
    const double hitAt = h->time().time();
    const auto* collider = soldier.getComponent<SoliderCollider>();
    // The field now holds the copy, lying where he stood.
    ASSERT_TRUE(collider->soldierRagdol);
    EXPECT_FALSE(collider->soldierRagdol->isTemplate());
    EXPECT_TRUE(collider->soldierRagdol->activeInHierarchy());
    EXPECT_LT(glm::length(collider->soldierRagdol->transform().position() - Vec3(0, 1, 10)), 1.0f);
    // The two flags change at different moments: isArmyKilled goes up with the hit, while
    // isPlayerWin stays true until the run ends a second later.
    EXPECT_TRUE(MConstants::isArmyKilled);
    EXPECT_TRUE(MConstants::isPlayerWin);
    ASSERT_GT(secondsUntilGameOver(2.0), 0.0);
    // secondsUntilGameOver has moved the clock on, so this difference is the delay itself. The
    // 0.03 s leave room for the frames in which hit and loss are noticed.
    EXPECT_NEAR(h->time().time() - hitAt, 1.0, 0.03);
    EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(LossTriggers, InFreeModeASoldierOnlyFalls) {
    MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
    SceneObject& car = vehicle(Vec3(0.0f, 0.6f, 0.0f));
    SceneObject& soldier = soldierAhead(car);
    ASSERT_TRUE(h.runUntil([&] { return !soldier.activeSelf(); }, 3.0));
    // Three seconds outlast the one-second delay of level mode, so a loss that merely came later
    // would still show.
    h.runFor(3.0);
    EXPECT_FALSE(resultScreen->activeSelf());
    EXPECT_FALSE(MConstants::isArmyKilled);
}

TEST_F(LossTriggers, ASoldierIgnoresWhatIsNotAVehicle) {
    SceneObject& crate = box("Crate", Vec3(0.0f, 0.6f, 0.0f), Vec3(1.0f));
    // The same 8 m/s as the vehicle in soldierAhead, so that the outcome depends on what is moving
    // and not on its speed.
    crate.addComponent<Rigidbody>().setVelocity(Vec3(0.0f, 0.0f, 8.0f));
    SceneObject& soldier = box("Soldier", Vec3(0.0f, 1.0f, 6.0f), Vec3(0.6f, 2.0f, 0.6f));
    soldier.addComponent<SoliderCollider>();
    h.runFor(3.0);
    EXPECT_TRUE(soldier.activeSelf());
    EXPECT_FALSE(MConstants::isArmyKilled);
}

struct WaterCase {
    const char* what;
    bool levelMode;
    bool vehicle;
    // The expected outcome: true means the result screen is up and isPlayerWin is false after two
    // frames.
    bool lost;
};

class WaterTrigger : public LossTriggers, public testing::WithParamInterface<WaterCase> {};

TEST_P(WaterTrigger, AVehicleInWaterLosesALevelRunAtOnce) {
    // The fixture starts in level mode, so the switch is needed for the free case alone.
    if (!GetParam().levelMode) {
        MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
    }
    // Untagged, so that only the volume's own component reports.
    SceneObject& water = box("Pond", Vec3(0.0f, 0.5f, 30.0f), Vec3(20.0f, 2.0f, 10.0f), true);
    water.addComponent<WaterCollider>();
    // Both movers start inside the pond, which spans y -0.5 to 1.5 and z 25 to 35. The overlap
    // exists from the first frame, so nothing has to be driven in.
    SceneObject& mover = GetParam().vehicle ? vehicle(Vec3(0.0f, 0.6f, 30.0f))
                                            : box("Barrel", Vec3(0.0f, 0.6f, 30.0f), Vec3(1.0f));
    if (!GetParam().vehicle) {
        // Gives the barrel a body as the vehicle has one, so that it is told apart by what it is
        // and not by a lack of physics.
        mover.addComponent<Rigidbody>();
    }
    h.step(2);
    EXPECT_EQ(resultScreen->activeSelf(), GetParam().lost) << GetParam().what;
    EXPECT_EQ(MConstants::isPlayerWin, !GetParam().lost) << GetParam().what;
}

// The text in what becomes the suffix of the test name, so it must be unique within the suite and
// keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WaterTrigger,
                         testing::Values(WaterCase{"vehicle", true, true, true},
                                         WaterCase{"free_mode", false, true, false},
                                         WaterCase{"barrel", true, false, false}),
                         [](const auto& c) { return std::string(c.param.what); });

struct BlastCase {
    const char* what;
    bool levelMode;
};

// Both modes go through the same checks with the same expectations: a blast costs the run in free
// mode too, unlike water or a hit soldier.
class MineAndCrate : public LossTriggers, public testing::WithParamInterface<BlastCase> {
protected:
    // Runs after the fixture is constructed and before the test body, so the mode is in force
    // before a vehicle, mine or crate exists.
    void SetUp() override {
        if (!GetParam().levelMode) {
            MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
        }
    }
    // The blast has begun: slow motion, the vehicle broken apart; 2 s of game time later (not
    // 1.9) the run is lost, with the time scale back to exactly 1.
    void expectBlastSequence(SceneObject& car) {
        EXPECT_EQ(h->time().timeScale(), 0.5f);
        auto* wreck = car.getComponentInChildren<ExplosionController>();
        ASSERT_NE(wreck, nullptr);
        EXPECT_TRUE(wreck->particle->activeSelf());
        // Particle and door have to leave the vehicle's hierarchy, or they would keep moving with
        // it. The door must also stop being kinematic, since forces do not move a kinematic body.
        EXPECT_EQ(wreck->particle->transform().parent(), nullptr);
        EXPECT_FALSE(wreck->partsToDeactive[0]->activeSelf());
        SceneObject& door = *wreck->partsToExplode[0];
        EXPECT_EQ(door.transform().parent(), nullptr);
        EXPECT_FALSE(bodyOf(door).isKinematic());
        // Measured on the game clock: at a scale of 0.5 the 2 s of delay last 4 s outside the
        // game. Callers must come here right after the blast begins, or the 0.05 s tolerance below
        // is used up.
        const double from = h->time().time();
        h.runUntil([&] { return h->time().time() - from >= 1.9; }, 10.0);
        EXPECT_FALSE(resultScreen->activeSelf());
        // Thrown outwards and upwards.
        EXPECT_GT(bodyOf(door).velocity().y + door.transform().position().y, 0.5f);
        h.runUntil([&] { return resultScreen->activeSelf(); }, 1.0);
        // Also catches a screen that stays away: the wait above would then run out its limit and
        // leave the clock well past 2.05 s.
        EXPECT_NEAR(h->time().time() - from, 2.0, 0.05);
        EXPECT_EQ(h->time().timeScale(), 1.0f);
        EXPECT_FALSE(MConstants::isPlayerWin);
        // Tells this loss from that of a hit soldier, which sets the flag.
        EXPECT_FALSE(MConstants::isArmyKilled);
    }
};

TEST_P(MineAndCrate, AMineBreaksThePlayersVehicleApart) {
    SceneObject& car = vehicle(Vec3(0.0f, 0.6f, 0.0f));
    SceneObject& mine = box("Mine", Vec3(0.0f, 0.2f, 0.0f), Vec3(1.0f, 0.4f, 1.0f), true);
    mine.addComponent<MineExplosion>();
    h.step(2);
    expectBlastSequence(car);
}

TEST_P(MineAndCrate, ACrateOnTheGroundBlowsUpWithThePoolsEffect) {
    SceneObject* effectTemplate = explosionEffectsPool();
    SceneObject& car = vehicle(Vec3(0.0f, 0.6f, 0.0f));
    // Riding on the vehicle, then knocked off onto the ground.
    SceneObject& crate = box("Crate", Vec3(0.0f, 1.6f, 0.0f), Vec3(0.8f), false);
    crate.transform().setParent(&car.transform(), true);
    crate.addComponent<Rigidbody>().setMass(20.0f);
    crate.addComponent<CrateController>();
    // This frame has to run while the crate still hangs under the vehicle, because that is when
    // the controller tags it and records its root. Detached earlier, it would have no vehicle to
    // record.
    h.step();
    EXPECT_EQ(crate.tag(), "Goods");
    EXPECT_EQ(crate.getComponent<CrateController>()->rootParent.get(), &car);
    crate.transform().setParent(nullptr, true);
    crate.transform().setPosition(Vec3(5.0f, 1.0f, 0.0f));
    // The drop in time scale marks the start of the blast. No frames may run between here and
    // expectBlastSequence, which starts its clock on entry.
    ASSERT_TRUE(h.runUntil([&] { return h->time().timeScale() < 1.0f; }, 3.0));
    EXPECT_EQ(crate.getComponent<CrateController>()->rootParent.get(), &car);
    // The pool's effect came out at the crate.
    bool effectShown = false;
    for (SceneObject* root : h->roots()) {
        // The template bears the same name but is inactive, so activeSelf() keeps it from counting
        // as the shown effect.
        effectShown |=
            root->name() == effectTemplate->name() && root->activeSelf() &&
            glm::length(root->transform().position() - crate.transform().position()) < 1.5f;
    }
    EXPECT_TRUE(effectShown);
    // The car stands about 5 m from the crate and breaks apart all the same: the remembered
    // rootParent links the two, not contact.
    expectBlastSequence(car);
}

INSTANTIATE_TEST_SUITE_P(Modes, MineAndCrate,
                         testing::Values(BlastCase{"level", true}, BlastCase{"free", false}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST_F(LossTriggers, AMineIgnoresAnyColliderButThePlayers) {
    vehicle(Vec3(0.0f, 0.6f, 0.0f), "AICarCollider");
    SceneObject& part = box("Part", Vec3(6.0f, 0.6f, 0.0f), Vec3(1.0f));
    part.addComponent<Rigidbody>();
    // At 14 m wide the trigger reaches from x -7 to 7, under both the AI vehicle at 0 and the
    // loose part at 6, so one mine tests both.
    box("Mine", Vec3(0.0f, 0.2f, 0.0f), Vec3(14.0f, 0.4f, 4.0f), true)
        .addComponent<MineExplosion>();
    h.runFor(3.0);
    EXPECT_EQ(h->time().timeScale(), 1.0f);
    EXPECT_FALSE(resultScreen->activeSelf());
}

TEST_F(LossTriggers, ACrateOnUntaggedGroundStaysWhole) {
    SceneObject& slab = box("Slab", Vec3(30.0f, 0.5f, 0.0f), Vec3(6.0f, 1.0f, 6.0f));
    ASSERT_EQ(slab.tag(), "Untagged");
    SceneObject& crate = box("Crate", Vec3(30.0f, 2.0f, 0.0f), Vec3(0.8f));
    crate.addComponent<Rigidbody>();
    crate.addComponent<CrateController>();
    h.runFor(2.0);
    // The slab's top is at y 1, so the 0.8 m crate comes to rest with its centre near 1.4. The 0.6
    // m fall takes about 0.35 s, so a blast set off by landing would still hold the time scale at
    // 0.5 when the 2 s are over.
    EXPECT_LT(crate.transform().position().y, 1.5f); // it landed
    EXPECT_EQ(h->time().timeScale(), 1.0f);
    EXPECT_FALSE(resultScreen->activeSelf());
}

TEST_F(LossTriggers, WithoutABreakApartOrAnEffectACrateStillLoses) {
    // No vehicle to break apart and no ObjectPool to supply an effect: the loss must not depend on
    // finding either.
    SceneObject& crate = box("Crate", Vec3(0.0f, 2.0f, 0.0f), Vec3(0.8f));
    crate.addComponent<Rigidbody>();
    crate.addComponent<CrateController>();
    EXPECT_GT(secondsUntilGameOver(6.0), 0.0);
    EXPECT_FALSE(MConstants::isPlayerWin);
}

TEST_F(LossTriggers, HurdlesStayPutUntilAVehicleReachesTheirExploder) {
    SceneObject& near = box("NearHurdle", Vec3(-3.0f, 1.0f, 40.0f), Vec3(2.0f));
    SceneObject& far = box("FarHurdle", Vec3(3.0f, 1.0f, 90.0f), Vec3(2.0f));
    for (SceneObject* hurdle : {&near, &far}) {
        auto& body = hurdle->addComponent<Rigidbody>();
        // Equal masses, so that a difference in speed can come from distance alone. Kinematic
        // bodies hold still until the exploder releases them.
        body.setMass(100.0f);
        body.setKinematic(true);
    }
    auto& exploder = box("Exploder", Vec3(0.0f, 1.0f, 30.0f), Vec3(12.0f, 2.0f, 2.0f), true)
                         .addComponent<HurdleExploder>();
    exploder.explosionForce = 50000.0f;
    exploder.hurdlesList = {bodyOf(near), bodyOf(far)};
    // Something that is not a vehicle passes first.
    SceneObject& barrel = box("Barrel", Vec3(0.0f, 1.0f, 30.0f), Vec3(1.0f));
    barrel.addComponent<Rigidbody>();
    h.runFor(1.0);
    EXPECT_TRUE(bodyOf(near).isKinematic());
    // No launcher in this level: the radius is the launcher's default, so the far hurdle flies
    // nearly as fast as the near one.
    vehicle(Vec3(0.0f, 0.6f, 30.0f));
    h.step(2);
    EXPECT_FALSE(bodyOf(near).isKinematic());
    EXPECT_FALSE(bodyOf(far).isKinematic());
    const float nearSpeed = glm::length(bodyOf(near).velocity());
    const float farSpeed = glm::length(bodyOf(far).velocity());
    EXPECT_GT(nearSpeed, 3.0f);
    // The hurdles are about 10.4 m and 60.1 m from the exploder. A radius of similar size would
    // leave the far one clearly slower, so 5 percent is met only if the radius is much larger than
    // both distances.
    EXPECT_NEAR(farSpeed, nearSpeed, 0.05f * nearSpeed);
    // Pushed away from the exploder: the near one on, the far one beyond.
    EXPECT_GT(bodyOf(far).velocity().z, 0.0f);
}

TEST_F(LossTriggers, TheStartMarkerHidesForThePlayerOnly) {
    SceneObject& marker = box("Marker", Vec3(0.0f, 1.0f, 0.0f), Vec3(4.0f), true);
    marker.addComponent<StartHider>();
    vehicle(Vec3(0.0f, 0.6f, 0.0f), "AICarCollider");
    h.step(2);
    EXPECT_TRUE(marker.activeSelf());
    // The AI vehicle is still inside the marker, so the hiding that follows must come from this
    // second vehicle entering.
    vehicle(Vec3(0.0f, 0.6f, 0.5f));
    h.step(2);
    EXPECT_FALSE(marker.activeSelf());
}

} // namespace
} // namespace tw
