#pragma once

#include "engine/analytics/Analytics.h"
#include "engine/core/Component.h"

#include <string_view>

namespace tw {

struct GameEvent;

// Passes the game's events to the engine's analytics service unchanged, adding nothing of its
// own. One sender serves every scene for the whole process.
class AnalyticsScript : public Component {
    TW_COMPONENT(AnalyticsScript)
public:
    static inline Handle<AnalyticsScript> instance;

    // The service's answer is ignored: an event that could not be written is not retried.
    void AddAnalyticsEvent(std::string_view EventName, AnalyticsParams dictionary);
    void AddAnalyticsEvent(GameEvent event);

    // Sends through the live sender; without one the event is skipped.
    static void send(GameEvent event);

protected:
    void awake() override { instance = this; }
    void start() override;
};

} // namespace tw
