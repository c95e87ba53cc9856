#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tw::level {

// Composite formatting of numbers in the way the game's texts were written: "{0:00} : {1:00}"
// places argument 0 and 1, each through a custom numeric format of digit placeholders, where '0'
// is a digit always shown and '#' a digit shown only when significant. The values are rounded to
// whole numbers (halves away from zero), since none of the game's formats has a decimal point.
// "{{" and "}}" stand for braces. An index without an argument, or a format with anything but
// '0' and '#' (or none at all), is a fault in the caller's text and gives an empty string.
std::string formatComposite(std::string_view format, std::initializer_list<double> args);

// One value through a custom numeric format such as "#00".
std::string formatNumber(double value, std::string_view pattern);

} // namespace tw::level
