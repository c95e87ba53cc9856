/*
 * Answers the hazard components' questions from plain arguments, keeping no state of its own; only
 * the drop delay depends on something else, the random source passed in.
 */
#include "world/rules/HazardRules.h"

#include "engine/core/Random.h"

namespace tw::world::rules {

namespace {
constexpr float kSoldierGameOverAfter = 1.0f;
constexpr int kFirstDropSecond = 10;
constexpr int kLastDropSecond = 14;
} // namespace

SoldierHit soldierHit(bool levelMode) {
    if (!levelMode) {
        return {};
    }
    // The flag and the delay are set together; free mode returns neither.
    return {true, kSoldierGameOverAfter};
}

bool waterEndsRun(bool levelMode) {
    return levelMode;
}

bool crateBlowsUpOn(std::string_view otherTag) {
    return otherTag == "Land" || otherTag == "Water";
}

int bufferAmount(const std::vector<int>& amountToBuffer, int defaultBufferAmount,
                 std::size_t index) {
    // With amounts {5, 0} and a default of 3, index 1 gives 0, since a listed zero counts, and
    // index 2 gives 3.
    return index < amountToBuffer.size() ? amountToBuffer[index] : defaultBufferAmount;
}

int nextDropSeconds(Random& random) {
    // The + 1 makes 14 itself a possible result, as the range's upper end is left out.
    return random.rangeInt(kFirstDropSecond, kLastDropSecond + 1);
}

bool missileThrowsBodies(int hitLayer) {
    return hitLayer == kMissileTargetLayer;
}

float hurdlePushRadius(std::optional<float> launcherExplosionForce) {
    return launcherExplosionForce.value_or(kLauncherExplosionForce);
}

std::optional<std::size_t> firstEnemy(const std::vector<std::string_view>& hitTags) {
    for (std::size_t i = 0; i < hitTags.size(); ++i) {
        if (hitTags[i] == "AICarCollider") {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace tw::world::rules
