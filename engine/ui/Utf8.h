#pragma once

#include <string>
#include <string_view>

namespace tw::ui {

// Decodes UTF-8 text for layout. Malformed, overlong or surrogate sequences become U+FFFD one
// byte at a time, so text from scene data can never make layout skip or read past the end.
std::u32string decodeUtf8(std::string_view text);

} // namespace tw::ui
