#pragma once

#include "engine/ui/UiDrawList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tw::ui {

// Decodes PNG pictures under the assets folder into UiImages, each once. A name that is
// absolute or climbs out of the folder is refused, as names come from scene data.
class PictureLibrary {
public:
    explicit PictureLibrary(std::filesystem::path assetsFolder);

    struct Result {
        std::shared_ptr<const UiImage> picture; // null on failure
        std::string error;
    };
    // Failures are remembered too, so a missing picture costs one attempt, not one a frame.
    const Result& load(std::string_view name);
    bool contains(std::string_view name) const { return pictures_.find(name) != pictures_.end(); }

private:
    std::filesystem::path folder_;
    std::map<std::string, Result, std::less<>> pictures_;
};

} // namespace tw::ui
