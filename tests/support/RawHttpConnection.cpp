#include "tests/support/RawHttpConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace testsupport {
namespace {

using Clock = std::chrono::steady_clock;

int millisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

RawHttpConnection::RawHttpConnection(int port, const std::string& fromAddress, int receiveBuffer) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    if (receiveBuffer > 0) {
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, fromAddress.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        close(fd);
        return;
    }
    fd_ = fd;
}

RawHttpConnection::~RawHttpConnection() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool RawHttpConnection::send(std::string_view bytes, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (fd_ >= 0 && !bytes.empty()) {
        pollfd writable{fd_, POLLOUT, 0};
        if (poll(&writable, 1, millisecondsLeft(deadline)) <= 0) {
            return false;
        }
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return fd_ >= 0;
}

bool RawHttpConnection::receive(std::chrono::milliseconds timeout) {
    if (fd_ < 0 || ended_) {
        return false;
    }
    pollfd readable{fd_, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    char buffer[16384];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    if (got <= 0) {
        ended_ = true;
        return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::optional<RawHttpConnection::Answer> RawHttpConnection::readAnswer(
    std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const auto headerEnd = pending_.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            Answer answer;
            const std::string head = pending_.substr(0, headerEnd);
            const auto firstSpace = head.find(' ');
            if (firstSpace == std::string::npos) {
                return std::nullopt;
            }
            answer.status = std::atoi(head.c_str() + firstSpace + 1);
            for (std::size_t at = head.find("\r\n"); at != std::string::npos;) {
                const std::size_t next = head.find("\r\n", at + 2);
                const std::string line = head.substr(
                    at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
                const auto colon = line.find(':');
                if (colon != std::string::npos) {
                    const auto value = line.find_first_not_of(' ', colon + 1);
                    answer.headers[lowerCase(line.substr(0, colon))] =
                        value == std::string::npos ? std::string() : line.substr(value);
                }
                at = next;
            }
            const auto length = answer.headers.find("content-length");
            const std::size_t bodySize =
                length == answer.headers.end() ? 0 : std::stoul(length->second);
            if (pending_.size() >= headerEnd + 4 + bodySize) {
                answer.body = pending_.substr(headerEnd + 4, bodySize);
                pending_.erase(0, headerEnd + 4 + bodySize);
                return answer;
            }
        }
        if (!receive(std::chrono::milliseconds(millisecondsLeft(deadline)))) {
            return std::nullopt;
        }
    }
}

bool RawHttpConnection::closedWithin(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        receive(std::chrono::milliseconds(millisecondsLeft(deadline)));
        pending_.clear();
    } while (!ended_ && millisecondsLeft(deadline) > 0);
    return ended_;
}

}  // namespace testsupport
