/*
 * Serves clips from a cache keyed by the name exactly as given and reads the file on a miss.
 * Failures are not cached, so a later call tries the disk again.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/WavReader.h"

namespace tw::audio {

ClipLibrary::ClipLibrary(std::filesystem::path assetsFolder) : folder_(std::move(assetsFolder)) {}

ClipLibrary::Result ClipLibrary::load(std::string_view name) {
    if (auto found = clips_.find(name); found != clips_.end()) {
        return {found->second, {}};
    }
    // Normalizing first brings hidden climbs to the front: "a/../../x.wav" becomes "../x.wav" and
    // is refused, while "a/../x.wav" becomes "x.wav" and passes.
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    const bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name() ||
                         *relative.begin() == "..";
    if (escapes || name.find('\0') != std::string_view::npos) {
        return {nullptr, "sound clip name outside the assets folder: " + std::string(name)};
    }
    WavResult read = readWavFile(folder_ / relative);
    if (!read.clip) {
        return {nullptr, std::move(read.error)};
    }
    read.clip->name = std::string(name);
    std::shared_ptr<const AudioClip> clip = std::move(read.clip);
    clips_.emplace(std::string(name), clip);
    return {std::move(clip), {}};
}

} // namespace tw::audio
