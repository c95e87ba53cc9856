/*
 * Turns an argument kind into a phrase with its article, such as "an int"; a value outside the
 * enumerators gives "?".
 */
#include "engine/core/Argument.h"

namespace tw {

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::String:
        return "a string";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::Object:
        return "an object";
    }
    return "?";
}

} // namespace tw
