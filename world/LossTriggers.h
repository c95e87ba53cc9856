#pragma once

#include "engine/core/Component.h"

namespace tw {

// A soldier standing in the level. A vehicle that runs into him leaves a limp figure in his
// place and him gone; in level mode the run is lost a second later, naming the soldier.
class SoliderCollider : public Component {
    TW_COMPONENT(SoliderCollider)
public:
    static void describe(TypeBuilder<SoliderCollider>& t);

    // The limp figure's template; after the hit, the copy that was made.
    Handle<SceneObject> soldierRagdol;

    void gameOver();
    void onCollisionEnter(const Collision& collision) override;
};

// A water volume: a vehicle driving in loses a level run at once (free mode: nothing). The
// vehicle reports water tagged "Water" itself too, so such a volume reports the loss twice.
class WaterCollider : public Component {
    TW_COMPONENT(WaterCollider)
public:
    static void describe(TypeBuilder<WaterCollider>& t);

    void gameOver();
    void onTriggerEnter(Collider& other) override;
};

// A land mine: the player's vehicle driving onto it breaks apart in slow motion and the run is
// lost 2 s of game time later, in either mode. It stays armed and goes off on every contact.
class MineExplosion : public Component {
    TW_COMPONENT(MineExplosion)
public:
    static void describe(TypeBuilder<MineExplosion>& t);

    void stopBlast();
    void onTriggerEnter(Collider& other) override;
};

// A cargo crate on the vehicle, tagged "Goods" so the vehicle's crash response ignores it. When
// it touches the ground or water, on the vehicle or fallen off, it blows up: the vehicle breaks
// apart in slow motion and the run is lost 2 s of game time later, in either mode.
class CrateController : public Component {
    TW_COMPONENT(CrateController)
public:
    static void describe(TypeBuilder<CrateController>& t);

    // The vehicle: the top-most object above the crate when it started, kept after a fall.
    Handle<SceneObject> rootParent;

    void blast();
    void stopBlast();
    void onCollisionEnter(const Collision& collision) override;

protected:
    void start() override;
};

// A marker that disappears the first time the player's vehicle touches it.
class StartHider : public Component {
    TW_COMPONENT(StartHider)
public:
    static void describe(TypeBuilder<StartHider>& t);

    void onTriggerEnter(Collider& other) override;
};

} // namespace tw
