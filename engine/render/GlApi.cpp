/*
 * Holds the one global table of GL functions, fills it through a loader the caller supplies, and
 * tells ES contexts from desktop ones.
 */
#include "engine/render/GlApi.h"

#include <cstring>

namespace tw::render {

GlApi gl;

bool loadGl(GlProcLoader loader, std::string& error) {
    // Filled aside and copied to `gl` only when every function was found, so a failed load leaves
    // the earlier table untouched.
    GlApi loaded;
#define TW_GL_LOAD(type, name)                                                                     \
    loaded.name = reinterpret_cast<type>(loader("gl" #name));                                      \
    if (loaded.name == nullptr) {                                                                  \
        error = "missing GL function gl" #name;                                                    \
        return false;                                                                              \
    }
    TW_GL_FUNCTIONS(TW_GL_LOAD)
#undef TW_GL_LOAD
    gl = loaded;
    return true;
}

bool glIsEs() {
    // This itself calls through `gl`, so loadGl must have succeeded first.
    const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    return version != nullptr && std::strstr(version, "OpenGL ES") != nullptr;
}

} // namespace tw::render
