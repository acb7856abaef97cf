/*
 * Holds the single pasteboard, constructed on the first general() call.
 */
#include "platform/device/Pasteboard.h"

namespace platform {

Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

}  // namespace platform
