/*
 * Defines the shared pointers as null and fills them through the caller's lookup, one list entry
 * after another, stopping at the first that is missing. The flag behind loaded() is set only once
 * the whole list has resolved.
 */
#include "render/Gl.h"

#include <cctype>

namespace fg::gl {

#define FG_GL_DEFINE(name, upper) PFNGL##upper##PROC name = nullptr;
FG_GL_FUNCTIONS(FG_GL_DEFINE)
#undef FG_GL_DEFINE

namespace {
bool gLoaded = false;
}

bool load(ProcLookup lookup, std::string* err) {
    // Cleared first, so a reload that fails halfway leaves loaded() false even though earlier
    // pointers in the list already hold new values.
    gLoaded = false;
#define FG_GL_LOAD(name, upper)                                      \
    name = reinterpret_cast<PFNGL##upper##PROC>(lookup("gl" #name)); \
    if (!name) {                                                     \
        if (err) {                                                   \
            *err = "the OpenGL driver lacks gl" #name;               \
        }                                                            \
        return false;                                                \
    }
    FG_GL_FUNCTIONS(FG_GL_LOAD)
#undef FG_GL_LOAD
    gLoaded = true;
    return true;
}

bool loaded() {
    return gLoaded;
}

bool drawsOnCpu(const char* rendererName) {
    if (!rendererName) {
        return false;
    }
    std::string name(rendererName);
    for (char& c : name) {
        // tolower() is undefined for negative values, which a plain char can hold, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader"}) {
        if (name.find(cpu) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace fg::gl
