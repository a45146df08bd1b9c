// The window module's entry (zarva-window.so): the executable opens it only when a window is asked for.
#include "host/window.h"

#include <type_traits>

#include "host/modules.h"

extern "C" __attribute__((visibility("default"))) int zarva_window_run(const host::Options* options,
                                                                       const host::NativeEntries* entries) {
    return host::Window(*options, *entries).run();
}
static_assert(std::is_same_v<decltype(&zarva_window_run), host::WindowRun>);
