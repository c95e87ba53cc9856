#pragma once

#include "engine/analytics/JsonLinesFile.h"
#include "engine/core/EnginePart.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

class Engine;

// An event's parameters, in the order the sender added them.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
    // Real seconds since the engine started.
    double time = 0.0;
};

enum class AnalyticsResult { Ok, NotWritten };

// The engine's analytics service. Every custom event is kept in memory and appended to
// analytics.ndjson in the data folder as {"event":NAME,"params":{KEY:VALUE,...},"time":SECONDS};
// a later equal key replaces an earlier one, keeping its place.
class Analytics final : public EnginePart {
public:
    static constexpr std::string_view kFileName = "analytics.ndjson";

    explicit Analytics(Engine& engine);

    // NotWritten when the event stayed in memory only.
    AnalyticsResult customEvent(std::string_view name, AnalyticsParams params);
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    const std::filesystem::path& filePath() const { return file_.path(); }

private:
    Engine& engine_;
    JsonLinesFile file_;
    std::vector<AnalyticsEvent> events_;
};

} // namespace tw
