/*
 * Hands events to the engine's Analytics part: the static send finds the live component, which
 * splits the event into name and parameters and passes both on.
 */
#include "services/AnalyticsScript.h"

#include "engine/core/Engine.h"
#include "services/AnalyticsEvents.h"

namespace tw {

void AnalyticsScript::start() {
    engine().keepAcrossLoads(object());
}

void AnalyticsScript::AddAnalyticsEvent(std::string_view EventName, AnalyticsParams dictionary) {
    engine().part<Analytics>().customEvent(EventName, std::move(dictionary));
}

void AnalyticsScript::AddAnalyticsEvent(GameEvent event) {
    AddAnalyticsEvent(event.name, std::move(event.params));
}

void AnalyticsScript::send(GameEvent event) {
    // Events sent before a sender has woken are dropped, not queued.
    if (AnalyticsScript* sender = instance.get()) {
        sender->AddAnalyticsEvent(std::move(event));
    }
}

} // namespace tw
