/*
 * Fills an Api table by looking up each listed function by name in the current GL context.
 */
#include "engine/render/GlApi.h"

#include <SDL2/SDL_video.h>

namespace engine::gl {

bool Load(Api& api, const char** missing) {
#define NIVALOR_GL_LOAD(type, name)                                                      \
    api.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                \
    if (!api.name) {                                                                     \
        if (missing) *missing = "gl" #name;                                              \
        return false;                                                                    \
    }
    // Pointers loaded before a failure stay set, so after false the table is only partly filled.
    NIVALOR_GL_FUNCTIONS(NIVALOR_GL_LOAD)
#undef NIVALOR_GL_LOAD
    return true;
}

}  // namespace engine::gl
