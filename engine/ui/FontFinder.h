#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tw::ui {

// A font file and the face inside it (collections such as .ttc hold several faces).
struct FontFile {
    std::filesystem::path path;
    int faceIndex = 0;
};

// Asks fontconfig for an installed font of the language (an fontconfig language tag such as
// "zh-cn") that has a glyph for every character of `sample`. Nothing when none qualifies.
std::optional<FontFile> findFontFor(std::string_view language, std::u32string_view sample);

// The font the UI draws with: Simplified Chinese that also covers the Latin letters and digits.
std::optional<FontFile> findUiFont();

} // namespace tw::ui
