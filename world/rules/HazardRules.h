#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tw {

class Random;

namespace world::rules {

// What hitting a standing soldier does. The figure always falls (a limp copy replaces it, once);
// only a level run is lost for it, a second later, naming the soldier.
struct SoldierHit {
    bool killsArmy = false;
    std::optional<float> gameOverAfter; // seconds of game time; none in free mode
};
SoldierHit soldierHit(bool levelMode);

// Driving into water ends a level run at once and does nothing in free mode.
bool waterEndsRun(bool levelMode);

// A mine or a cargo crate on the ground: slow motion at this time scale, the run lost this many
// seconds of game time later, in either mode, and the time scale put back to exactly 1 then.
inline constexpr float kBlastTimeScale = 0.5f;
inline constexpr float kBlastGameOverAfter = 2.0f;

// A crate blows up on touching the ground or water, whatever else it knocks against.
bool crateBlowsUpOn(std::string_view otherTag);

// How many of pooled type `index` are made in advance: its entry of `amountToBuffer`, or the
// default beyond its end.
int bufferAmount(const std::vector<int>& amountToBuffer, int defaultBufferAmount,
                 std::size_t index);

// Seconds until a drop point's next falling missile: a whole number from 10 to 14.
int nextDropSeconds(Random& random);

// Only a missile that hits physics layer 12 throws the bodies around it; any other hit only
// shows the explosion.
inline constexpr int kMissileTargetLayer = 12;
bool missileThrowsBodies(int hitLayer);

// The launcher's defaults: its `explosionForce` is also the radius of the missile and hurdle
// explosion pushes, so that in practice they do not fall off.
inline constexpr float kLauncherExplosionForce = 300000.0f;
inline constexpr float kLauncherExplosionRadius = 5.0f;
inline constexpr float kLauncherBulletVelocity = 50.0f;
// A hurdle exploder reads the radius from the level's launcher; without one it uses the
// launcher's default.
float hurdlePushRadius(std::optional<float> launcherExplosionForce);

// The first of the targeting sweep's hits, in the order the physics engine gives them, that is
// tagged as an enemy vehicle; none when there is none.
std::optional<std::size_t> firstEnemy(const std::vector<std::string_view>& hitTags);

} // namespace world::rules
} // namespace tw
