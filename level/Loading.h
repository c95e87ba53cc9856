#pragma once

#include "engine/core/Component.h"

namespace tw {

// Marks the loading overlay; it has no behaviour of its own.
class Loading : public Component {
    TW_COMPONENT(Loading)
};

} // namespace tw
