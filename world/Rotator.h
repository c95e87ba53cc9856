#pragma once

#include "engine/core/Component.h"

namespace tw {

// A swinging ornament: rocks about its local Z between -_Angle and +_Angle degrees, a full
// swing taking 2π × _Period seconds.
class Rotator : public Component {
    TW_COMPONENT(Rotator)
public:
    static void describe(TypeBuilder<Rotator>& t);

    float _Angle = 0.0f;
    float _Period = 1.0f;
    float _Time = 0.0f;

protected:
    void update() override;
};

} // namespace tw
