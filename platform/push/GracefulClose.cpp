#include "platform/push/GracefulClose.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>

namespace platform {
namespace {

struct Closing {
    FdWatch watch;
    Timer deadline;
};

// The sockets being closed, by descriptor. Kept here rather than by their own callbacks, so
// that none is left unowned when the process ends before its peer answers.
std::map<int, Closing>& closingSockets() {
    MainLoop::shared();  // built first, so it is destroyed after this map
    static std::map<int, Closing> sockets;
    return sockets;
}

void finish(int fd) {
    auto& sockets = closingSockets();
    const auto closing = sockets.find(fd);
    if (closing == sockets.end()) {
        return;
    }
    // The watch and the timer may be the caller; MainLoop keeps them alive until they return.
    sockets.erase(closing);
    close(fd);
}

void drain(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            finish(fd);
        }
        return;
    }
}

}  // namespace

void closeGracefully(int fd, Duration limit) {
    if (fd < 0) {
        return;
    }
    shutdown(fd, SHUT_WR);
    auto& closing = closingSockets()[fd];
    closing.watch = MainLoop::shared().watch(fd, FdWatch::Readable, [fd](unsigned) { drain(fd); });
    closing.deadline = MainLoop::shared().schedule(limit, [fd] { finish(fd); });
    drain(fd);
}

}  // namespace platform
