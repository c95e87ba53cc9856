/*
 * Keeps the graphics choices as JSON in the data folder and moves them into and out of the
 * engine's QualitySettings. Reading and saving both start from readObject, which gives a JSON
 * object in every case, so they can look up or set keys without checking its type.
 */
#include "menus/GraphicsSettingsFile.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/serial/FileIo.h"

#include <nlohmann/json.hpp>
#include <span>
#include <string>

namespace tw::menus {

namespace {

// Far more than the few settings it holds.
constexpr std::size_t kMaxSettingsBytes = 64 * 1024;

// A failed read, text that is not JSON and a top-level array all come back as an empty object.
nlohmann::json readObject(Engine& engine) {
    const serial::FileRead read =
        serial::readRegularFile(engine.dataFolder() / kSettingsFileName, kMaxSettingsBytes);
    if (read.outcome != serial::FileRead::Outcome::Read) {
        return nlohmann::json::object();
    }
    // The final false turns parse exceptions off: bad text yields a discarded value, for which
    // is_object() is false.
    auto json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, false);
    return json.is_object() ? json : nlohmann::json::object();
}

} // namespace

SavedGraphics readGraphicsSettings(Engine& engine) {
    const nlohmann::json json = readObject(engine);
    SavedGraphics saved;
    if (const auto quality = json.find("quality"); quality != json.end() && quality->is_string()) {
        saved.quality = render::qualityFromName(quality->get<std::string>());
    }
    if (const auto scale = json.find("renderScale"); scale != json.end() && scale->is_number()) {
        const float value = scale->get<float>();
        // A scale outside the range is dropped, not clamped, and the quality read above still
        // counts.
        if (value >= render::kMinRenderScale && value <= render::kMaxRenderScale) {
            saved.renderScale = value;
        }
    }
    return saved;
}

void applyGraphicsSettings(Engine& engine, std::optional<render::QualityPreset> chosen,
                           render::QualityPreset fallback) {
    const SavedGraphics saved = readGraphicsSettings(engine);
    auto& settings = engine.part<render::QualitySettings>();
    // The preset is set first because the scale test below compares against it. If the file holds
    // low with 0.7 and the caller chose high, the 0.7 is ignored; had the caller chosen low, it
    // would apply.
    settings.choose(chosen.value_or(saved.quality.value_or(fallback)));
    if (saved.renderScale.has_value() && saved.quality.has_value() &&
        settings.preset() == *saved.quality) {
        settings.setRenderScale(*saved.renderScale);
    }
}

void saveGraphicsSettings(Engine& engine) {
    const auto& settings = engine.part<render::QualitySettings>();
    // Starting from the file's present content is what preserves other keys. If that content is
    // unreadable, the new file holds just the two set here.
    nlohmann::json json = readObject(engine);
    json["quality"] = std::string(render::qualityName(settings.preset()));
    json["renderScale"] = settings.renderScale();
    // The text stays in a local because the byte span below only points into it.
    const std::string text = json.dump() + "\n";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const serial::Status written = serial::writeFileAtomically(
        engine.dataFolder() / kSettingsFileName, std::span(bytes, text.size()));
    if (!written) {
        engine.log().error("settings not saved: " + written.error());
    }
}

} // namespace tw::menus
