#pragma once

#include <string>
#include <string_view>

namespace tw::level {

// The level clock: whole minutes and whole seconds, "{0:00} : {1:00}" (125.7 s is "02 : 05").
std::string clockText(float seconds);

// A time in seconds through one of the result screen's named formats ("#0:00.00" gives
// "1:15.25" for 75.25); "error" for a format it does not know. Keys match exactly.
std::string floatToTime(float seconds, std::string_view format);

} // namespace tw::level
