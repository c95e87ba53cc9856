#pragma once

namespace tw {

class Collider;
class ExplosionController;
class SceneObject;

namespace world {

// Whether the game is in level mode (free mode has no mission to lose).
bool levelMode();

// Ends the run as lost: the outcome flag first, then the HUD's game over.
void loseRun();

// A collider of a vehicle: its top-most object carries the car controller (the player's
// vehicle, or an enemy the computer drives).
bool isVehicleCollider(Collider& collider);

// The break-apart effect among the children of an object, if any.
ExplosionController* explosionBelow(SceneObject& root);

} // namespace world
} // namespace tw
