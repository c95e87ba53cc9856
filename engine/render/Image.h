#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::render {

// An RGBA8 picture in memory, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    std::array<std::uint8_t, 4> pixel(int x, int y) const;
};

bool loadPng(const std::string& path, Image& image, std::string& error);
bool writePng(const std::string& path, const Image& image, std::string& error);

} // namespace tw::render
