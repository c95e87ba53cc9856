#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tw::audio {

// Loads sound clips by their name under the assets folder ("sounds/coin.wav") and keeps each
// loaded once. Names come from scene data, so a name that is absolute or climbs out of the
// folder is refused rather than read.
class ClipLibrary {
public:
    explicit ClipLibrary(std::filesystem::path assetsFolder);

    struct Result {
        std::shared_ptr<const AudioClip> clip; // null on failure
        std::string error;
    };
    Result load(std::string_view name);

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

} // namespace tw::audio
