/*
 * Moves pictures between PNG files and memory through stb, with four bytes a pixel on both paths.
 * Failures come back as false with a message in `error`, which success leaves alone.
 */
#include "engine/render/Image.h"

#include <cerrno>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>

namespace tw::render {

// Nothing checks the range: x and y must lie inside the picture. In one 10 wide, (3, 2) starts at
// byte 92.
std::array<std::uint8_t, 4> Image::pixel(int x, int y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool loadPng(const std::string& path, Image& image, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, which the byte count below
    // relies on.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = path + ": " + stbi_failure_reason();
        return false;
    }
    image.width = width;
    image.height = height;
    const std::size_t bytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Copied out because the decoded buffer belongs to stb and has to go back through its own
    // free.
    image.rgba.assign(pixels, pixels + bytes);
    stbi_image_free(pixels);
    return true;
}

bool writePng(const std::string& path, const Image& image, std::string& error) {
    const std::size_t bytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != bytes) {
        error = "cannot write an empty or malformed image to " + path;
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace tw::render
