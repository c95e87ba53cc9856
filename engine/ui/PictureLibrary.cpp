/*
 * Turns a picture name into RGBA pixels or an error text. A name seen before is answered from the
 * map; a new one is checked, read whole into memory and decoded, and its outcome is stored either
 * way. Map entries don't move, so a returned reference stays valid while other pictures load.
 */
#include "engine/ui/PictureLibrary.h"

#include "engine/ui/UiImageId.h"

#include <fstream>
#include <stb_image.h>
#include <vector>

namespace tw::ui {

namespace {

// 32 MiB, which also keeps the byte count within the int that stb_image takes.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
constexpr int kMaxSide = 8192;

PictureLibrary::Result decode(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return {nullptr, path.string() + ": cannot read: " + ec.message()};
    }
    if (size > kMaxFileBytes) {
        return {nullptr, path.string() + ": file too large for a picture"};
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return {nullptr, path.string() + ": cannot read"};
    }
    int width = 0, height = 0, channels = 0;
    // The header first: a picture claiming a huge size is refused before any pixel is decoded.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                               &channels) ||
        width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return {nullptr, path.string() + ": not a picture of a usable size"};
    }
    // The final 4 makes stb_image convert to RGBA whatever the file holds, matching UiImage's
    // default channels; `channels` still reports the file's own count and is not used.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                  &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return {nullptr, path.string() + ": " + stbi_failure_reason()};
    }
    auto picture = std::make_shared<UiImage>();
    picture->id = newUiImageId();
    picture->version = 1;
    picture->width = width;
    picture->height = height;
    picture->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return {std::move(picture), {}};
}

} // namespace

PictureLibrary::PictureLibrary(std::filesystem::path assetsFolder)
    : folder_(std::move(assetsFolder)) {}

const PictureLibrary::Result& PictureLibrary::load(std::string_view name) {
    if (auto found = pictures_.find(name); found != pictures_.end()) {
        return found->second;
    }
    // Normalising first lets "ui/../lock.png" through as "lock.png", while "ui/../../lock.png"
    // becomes "../lock.png" and is refused. The empty test must precede the look at the first
    // element, which an empty path lacks.
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    const bool escapes = relative.empty() || relative.is_absolute() || relative.has_root_name() ||
                         *relative.begin() == ".." || name.find('\0') != std::string_view::npos;
    Result result =
        escapes ? Result{nullptr, "picture name outside the assets folder: " + std::string(name)}
                : decode(folder_ / relative);
    // Keyed by the name as given, so two spellings of one path are decoded separately.
    return pictures_.emplace(std::string(name), std::move(result)).first->second;
}

} // namespace tw::ui
