#pragma once

#include <string>
#include <string_view>

namespace tw::serial {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// `text` fit for a one-line message: control characters (a class name from a damaged file may hold
// any) become \xNN, so they cannot break the line or drive the terminal.
std::string escapeControls(std::string_view text);

} // namespace tw::serial
