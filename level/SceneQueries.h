#pragma once

#include <string_view>

namespace tw {
class Component;
class Engine;
} // namespace tw

namespace tw::level {

// The first enabled component of the class registered as `typeName` on an active object, in
// tree order; for classes of parts that build on this one and so cannot be named in code.
Component* findComponentByTypeName(Engine& engine, std::string_view typeName);

} // namespace tw::level
