#pragma once

#include "platform/runtime/MainLoop.h"

namespace platform {

// Closes a TCP socket whose last packet has been written without cutting the peer off:
// writing is shut down at once, and what the peer still sends is read and discarded until it
// closes too or the limit passes. A socket closed with unread input would answer with a reset,
// and the peer might lose the last packet. Takes ownership of the descriptor; main thread.
void closeGracefully(int fd, Duration limit);

}  // namespace platform
