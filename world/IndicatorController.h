#pragma once

#include "engine/core/Component.h"

namespace tw {

// An on-screen indicator that hides itself for the whole level when the saved mode is 1.
class IndicatorController : public Component {
    TW_COMPONENT(IndicatorController)
public:
    static void describe(TypeBuilder<IndicatorController>& t);

    static constexpr int kHiddenMode = 1;

protected:
    void start() override;
};

} // namespace tw
