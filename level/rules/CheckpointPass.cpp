/*
 * Maps a checkpoint's kind to its effects; a finish point never arms a successor, even if it has
 * one, but may still record a reset point.
 */
#include "level/rules/CheckpointPass.h"

namespace tw::level::rules {

CheckpointPass passCheckpoint(const CheckpointKind& kind, bool byPlayer) {
    CheckpointPass pass;
    if (!byPlayer || kind.isAIFinishPoint) {
        return pass;
    }
    pass.ignored = false;
    pass.completesRun = kind.isFinishPoint;
    pass.armsNext = !kind.isFinishPoint && kind.hasNextPoint;
    pass.recordsResetPoint = kind.isResetPoint;
    pass.staysInPlace = kind.isPickPoint;
    return pass;
}

} // namespace tw::level::rules
