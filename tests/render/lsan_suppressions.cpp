// The GL driver stack, fontconfig and SDL keep some allocations for the life
// of the process (caches, the driver's compiler, thread-local state); the
// sanitizer build's leak check would otherwise report them after every
// screenshot test. Our own code is still checked.

#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libglapi\n"
           "leak:libOpenGL\n"
           "leak:libEGL\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libSDL2\n"
           "leak:libSDL2_ttf\n"
           "leak:libdbus\n"
           "leak:libopenal\n";
}

namespace {

// The driver is unloaded when the last context goes, and the leak check runs
// at exit: by then its allocations name no module and no suppression can
// match them. Pinning the driver's libraries keeps their names.
struct PinDriver {
    PinDriver() {
        const char* libs[] = {
            // Their own dependencies (the driver's LLVM among them) stay with them.
            "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
            "/usr/lib/dri/swrast_dri.so",
        };
        for (const char* lib : libs) dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
};
const PinDriver pinDriver;

}  // namespace
