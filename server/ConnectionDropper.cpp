#include "server/ConnectionDropper.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "server/TcpCounters.h"

namespace server {
namespace {

struct Address {
    std::string host;
    int port = -1;
};

Address addressOf(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
        return {text, ntohs(ipv4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text);
        return {text, ntohs(ipv6.sin6_port)};
    }
    return {};
}

// The local and peer address of a connected socket; nothing for any other descriptor.
std::optional<std::pair<Address, Address>> endsOf(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return std::nullopt;
    }
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
        return std::nullopt;
    }
    return std::pair{addressOf(local), addressOf(peer)};
}

}  // namespace

std::vector<ConnectionDropper::Connection> ConnectionDropper::accepted(int localPort) {
    std::vector<Connection> connections;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        const auto ends = endsOf(fd);
        if (ends && ends->first.port == localPort) {
            connections.push_back(
                {fd, ends->second.host, ends->second.port, TcpCounters::bytesReceived(fd)});
        }
    }
    return connections;
}

bool ConnectionDropper::drop(const Connection& connection) {
    // The descriptor may have been closed and reused since it was listed.
    const auto ends = endsOf(connection.fd);
    if (!ends || ends->second.port != connection.peerPort ||
        ends->second.host != connection.peerAddress) {
        return false;
    }
    shutdown(connection.fd, SHUT_RDWR);
    return true;
}

bool ConnectionDropper::drop(const httplib::Request& request) {
    for (const auto& connection : accepted(request.local_port)) {
        if (connection.peerPort == request.remote_port) {
            return drop(connection);
        }
    }
    return false;
}

}  // namespace server
