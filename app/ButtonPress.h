#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {
class Engine;
}

namespace tw::app {

// Presses the active, interactable UI button (or toggle) at `path`; false when there is none.
bool clickAt(Engine& engine, std::string_view path);

// Presses the first active, interactable button in tree order whose click binding calls
// `component`.`method` (with `argument`, written as a script writes it, when one is given);
// false when no such button is on screen. Scripts name operations rather than layout paths.
bool pressBound(Engine& engine, std::string_view component, std::string_view method,
                const std::optional<std::string>& argument);

} // namespace tw::app
