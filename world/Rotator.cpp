#include "world/Rotator.h"

#include "engine/core/Engine.h"

#include <cmath>

namespace tw {

void Rotator::describe(TypeBuilder<Rotator>& t) {
    t.field("_Angle", &Rotator::_Angle)
        .field("_Period", &Rotator::_Period)
        .field("_Time", &Rotator::_Time);
}

void Rotator::update() {
    _Time += time().deltaTime();
    if (_Period == 0.0f) {
        return; // no swing rather than a rotation that is not a number
    }
    transform().setLocalEulerAngles(Vec3(0.0f, 0.0f, std::sin(_Time / _Period) * _Angle));
}

} // namespace tw
