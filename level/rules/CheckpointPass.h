#pragma once

namespace tw::level::rules {

// What a checkpoint is, as its scene fields say.
struct CheckpointKind {
    bool isFinishPoint = false;
    bool isAIFinishPoint = false;
    bool isPickPoint = false;
    bool isResetPoint = false;
    bool hasNextPoint = false;
};

// What passing a checkpoint does to the chain. The component carries it out and adds the
// effects (sound, route marker, camera).
struct CheckpointPass {
    // Nothing happens: not the player, or a checkpoint only computer cars count.
    bool ignored = true;
    // The finish: the run is complete and what it shows at the finish appears.
    bool completesRun = false;
    // The successor's trigger is switched on and becomes the direction target.
    bool armsNext = false;
    bool recordsResetPoint = false;
    // Passed checkpoints disappear, except the pick-up points.
    bool staysInPlace = false;

    bool operator==(const CheckpointPass&) const = default;
};

CheckpointPass passCheckpoint(const CheckpointKind& kind, bool byPlayer);

} // namespace tw::level::rules
