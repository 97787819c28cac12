// Linked into sanitizer builds of every program that opens a GL window (the game and
// the drawing tests); not part of any library.
// The GL driver (Mesa, its software rasteriser and LLVM) keeps allocations
// until the process ends, and SDL unloads it (and udev, which it opens for
// game controllers) before the leak check runs: the reports would lose their
// library names, and the checker trips over the thread-local storage of the
// unloaded libraries. So they stay loaded for the whole run, and the driver's
// own allocations are left out.
#include <dlfcn.h>

namespace {

struct PinDriver {
  PinDriver() {
    const char* libraries[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0", "libglapi.so.0",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                               "/usr/lib/dri/swrast_dri.so", "libudev.so.1", "libdbus-1.so.3"};
    for (const char* name : libraries) dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
} pinDriver;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\n"
         "leak:swrast_dri\n"
         "leak:libgallium\n"
         "leak:libGLX_mesa\n"
         "leak:libEGL_mesa\n"
         "leak:libglapi\n"
         "leak:libdbus\n";
}
