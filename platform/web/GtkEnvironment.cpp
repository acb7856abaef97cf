#include "platform/web/GtkEnvironment.h"

#include <gtk/gtk.h>

namespace platform {

bool GtkEnvironment::ensure() {
    static const bool ready = [] {
        // Without an accessibility bus every process start would print a warning.
        g_setenv("NO_AT_BRIDGE", "1", FALSE);
        return gtk_init_check(nullptr, nullptr) == TRUE;
    }();
    return ready;
}

}  // namespace platform
