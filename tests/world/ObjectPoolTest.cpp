/*
 * Checks a pool that keeps switched-off copies of scene templates and lends them out by name.
 * makePool writes the templates, fills the pool's lists and steps once, which makes the copies.
 * GetObjectForType then takes a parked copy or makes a new one, and PoolObject switches a copy off
 * and parks it again. The tests follow single objects by pointer to see which copy comes back, and
 * the last lets SelfDeactivator do the returning.
 */
#include "world/ObjectPool.h"

#include "HazardScene.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

class ObjectPoolTest : public test::HazardScene {
protected:
    // Templates "Missile" (with a child), "AirMissile" and "Explosion"; three made in advance
    // of each unless the list says otherwise.
    ObjectPool& makePool(std::vector<int> amounts) {
        // Each template is written before the lookup below asks for it by name. Position (1, 2, 3)
        // marks an object that still stands as its template made it.
        for (const char* name : {"Missile", "AirMissile", "Explosion"}) {
            h.writeTemplate(name,
                            std::string(R"({"root": {"name": ")") + name +
                                R"(", "position": [1, 2, 3], "children": [{"name": "Flame"}]}})");
        }
        auto& pool = h.add<ObjectPool>("Pool");
        for (const char* name : {"Missile", "AirMissile", "Explosion"}) {
            // The order here fixes the index in pooledObjects: 0 is Missile, 1 AirMissile, 2
            // Explosion.
            pool.objectPrefabs.emplace_back(h->scenes().findTemplate(name));
        }
        pool.amountToBuffer = std::move(amounts);
        // The copies are made in this step from the two lists, so both must be filled before it.
        h.step();
        return pool;
    }
};

TEST_F(ObjectPoolTest, MakesTheAdvanceBuffersParkedUnderItsContainer) {
    ObjectPool& pool = makePool({2});
    EXPECT_EQ(ObjectPool::instance.get(), &pool);
    ASSERT_TRUE(pool.containerObject);
    EXPECT_EQ(pool.containerObject->name(), "ObjectPool");
    ASSERT_EQ(pool.pooledObjects.size(), 3u);
    // The list is shorter than the templates: the others get the default 3.
    EXPECT_EQ(pool.pooledObjects[0].size(), 2u);
    EXPECT_EQ(pool.pooledObjects[1].size(), 3u);
    EXPECT_EQ(pool.pooledObjects[2].size(), 3u);
    for (const auto& parked : pool.pooledObjects) {
        for (const auto& object : parked) {
            EXPECT_FALSE(object->activeSelf());
            // The child is switched off itself, not only hidden through its parent, so handing an
            // object out has to switch its children on again.
            EXPECT_FALSE(object->transform().children()[0]->object().activeSelf());
            EXPECT_EQ(object->transform().parent(), &pool.containerObject->transform());
        }
    }
    EXPECT_EQ(pool.pooledObjects[1][0]->name(), "AirMissile");
}

TEST_F(ObjectPoolTest, HandsOutTheLongestParkedFirstAndGrowsOnDemand) {
    ObjectPool& pool = makePool({3});
    // Index 0 is the longest parked, and the next request must return this very object.
    SceneObject* first = pool.pooledObjects[0][0].get();
    SceneObject* a = pool.GetObjectForType("Missile", false);
    EXPECT_EQ(a, first);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(a->transform().children()[0]->object().activeSelf());
    EXPECT_EQ(a->transform().parent(), nullptr);
    SceneObject* b = pool.GetObjectForType("Missile", false);
    SceneObject* c = pool.GetObjectForType("Missile", false);
    // A fourth with none parked: only-pooled gets none, otherwise a new one as made.
    EXPECT_EQ(pool.GetObjectForType("Missile", true), nullptr);
    SceneObject* d = pool.GetObjectForType("Missile", false);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, a);
    EXPECT_EQ(d->name(), "Missile");
    EXPECT_TRUE(d->activeSelf());
    // The new object keeps the template's own position, as no place was given.
    EXPECT_EQ(d->transform().position(), Vec3(1, 2, 3));
    // Parked in the order c, d, a: handed out again in that order.
    for (SceneObject* o : {c, d, a}) {
        pool.PoolObject(*o);
    }
    pool.PoolObject(*c); // twice: still parked once
    EXPECT_EQ(pool.pooledObjects[0].size(), 3u);
    EXPECT_FALSE(d->activeSelf());
    // Asking for parked objects only means none of these three can be a new one. The second
    // parking of c must not move it to the back, or d would come first.
    EXPECT_EQ(pool.GetObjectForType("Missile", true), c);
    EXPECT_EQ(pool.GetObjectForType("Missile", true), d);
    EXPECT_EQ(pool.GetObjectForType("Missile", true), a);
    // b was never given back, so parking the others must leave it switched on.
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(ObjectPoolTest, TheSecondFormPlacesOnlyAParkedObject) {
    ObjectPool& pool = makePool({1});
    SceneObject& place = h.create("Gun");
    place.transform().setPositionAndRotation(Vec3(7, 8, 9), quatFromEuler(Vec3(0, 90, 0)));
    // One copy is parked, so this call takes it and moves it to the place; a turn of 90 degrees
    // about y makes it face +x. The next call finds none parked and its new object stays at (1, 2,
    // 3).
    SceneObject* parked = pool.GetObjectForType("Missile", false, &place.transform());
    EXPECT_EQ(parked->transform().position(), Vec3(7, 8, 9));
    EXPECT_NEAR(parked->transform().forward().x, 1.0f, 1e-5f);
    SceneObject* made = pool.GetObjectForType("Missile", false, &place.transform());
    EXPECT_EQ(made->transform().position(), Vec3(1, 2, 3));
}

TEST_F(ObjectPoolTest, UnknownNamesGetNothingAndAreLeftAlone) {
    // An empty list gives each template the default three copies, so the nulls below come from the
    // names and not from an empty pool.
    ObjectPool& pool = makePool({});
    EXPECT_EQ(pool.GetObjectForType("missile", false), nullptr); // names are case-sensitive
    EXPECT_EQ(pool.GetObjectForType("Rocket", false), nullptr);
    SceneObject& stranger = h.create("Rocket");
    pool.PoolObject(stranger);
    EXPECT_TRUE(stranger.activeSelf());
    EXPECT_EQ(stranger.transform().parent(), nullptr);
}

TEST_F(ObjectPoolTest, ASpentEffectGoesBackToThePoolOnlyWhenSetToPooling) {
    // Both effects switch themselves off after 1 s; the only difference is whether they do it
    // through the pool.
    for (const bool pooling : {true, false}) {
        const std::string name = pooling ? "Explosion" : "Smoke";
        h.writeTemplate(name, R"({"root": {"name": ")" + name + R"(", "components": [
            {"type": "SelfDeactivator", "fields": {"timeToDecative": 1, "isDeactiveByPooling": )" +
                                  (pooling ? "true" : "false") + "}}]}}");
    }
    auto& pool = h.add<ObjectPool>("Pool");
    pool.objectPrefabs = {h->scenes().findTemplate("Explosion"), h->scenes().findTemplate("Smoke")};
    pool.amountToBuffer = {1, 1};
    h.step();
    SceneObject* effect = pool.GetObjectForType("Explosion", true);
    SceneObject* smoke = pool.GetObjectForType("Smoke", true);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(smoke, nullptr);
    // A little longer than the 1 s, so both timers have run out.
    h.runFor(1.1);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_EQ(pool.GetObjectForType("Explosion", true), effect);
    // Smoke had one copy. It is switched off but was never parked again, so a request for parked
    // objects only gets nothing, while Explosion's copy is back.
    EXPECT_EQ(pool.GetObjectForType("Smoke", true), nullptr);
}

} // namespace
} // namespace tw
