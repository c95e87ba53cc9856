#include "engine/analytics/Analytics.h"

#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

namespace tw {

Analytics::Analytics(Engine& engine)
    : engine_(engine), file_(engine.dataFolder() / kFileName, engine.log()) {}

AnalyticsResult Analytics::customEvent(std::string_view name, AnalyticsParams params) {
    AnalyticsEvent& event = events_.emplace_back(
        AnalyticsEvent{std::string(name), std::move(params), engine_.time().unscaledTime()});

    // Ordered, so the file lists the parameters as the sender added them.
    nlohmann::ordered_json line;
    line["event"] = event.name;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.params) {
        line["params"][key] = value;
    }
    line["time"] = JsonLinesFile::stamp(event.time);
    // Texts that are not UTF-8 are written with replacement characters rather than refused.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return file_.append(text) ? AnalyticsResult::Ok : AnalyticsResult::NotWritten;
}

} // namespace tw
