#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/partners/PartnerLog.h"
#include "platform/partners/PartnerService.h"
#include "platform/partners/PartnerUrlOpener.h"
#include "platform/runtime/MainLoop.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/WireConfig.h"

namespace partnertests {

// The configuration entry that names each partner's path on the server.
inline std::string pathEntryOf(const std::string& partner) {
    if (partner == "attribution")
        return "partnerAttributionPath";
    if (partner == "analytics")
        return "partnerAnalyticsPath";
    if (partner == "social")
        return "partnerSocialPath";
    if (partner == "community")
        return "partnerCommunityPath";
    return "partnerAdsPath";
}

inline std::string partnerPath(const std::string& partner) {
    return testsupport::WireConfig::text(pathEntryOf(partner).c_str());
}

inline platform::partners::PartnerService::Settings settingsFor(
    const testsupport::PublisherServerProcess& server, const std::string& partner) {
    return {partner, server.baseUrl() + partnerPath(partner), {}, {}};
}

// What the server's endpoint of the partner received, oldest first.
inline nlohmann::json receivedBy(const testsupport::PublisherServerProcess& server,
                                 const std::string& partner) {
    return server.control("GET", "partners?partner=" + partner)["calls"];
}

// The calls of that name the partner received.
inline std::vector<nlohmann::json> callsNamed(const testsupport::PublisherServerProcess& server,
                                              const std::string& partner, const std::string& call) {
    std::vector<nlohmann::json> calls;
    for (const auto& record : receivedBy(server, partner)) {
        if (record["call"] == call) {
            calls.push_back(record);
        }
    }
    return calls;
}

// An address on 127.0.0.1 where nothing listens: a port the system handed out and that was
// closed again at once.
inline std::string closedPortAddress(const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

// Keeps the partner log lines while it lives.
class CapturedLog {
  public:
    CapturedLog() {
        platform::partners::PartnerLog::setSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~CapturedLog() { platform::partners::PartnerLog::setSink({}); }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::string all() const {
        std::string text;
        for (const auto& line : lines()) {
            text += line + "\n";
        }
        return text;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

// No address opener exists below the device layer's, which the app wires in: this one opens
// what it is told to and says which schemes have an app.
class RecordingOpener : public platform::partners::PartnerUrlOpener {
  public:
    std::vector<std::string> installedSchemes;
    std::vector<std::string> opened;
    bool opens = true;

    bool canOpen(const std::string& url) const override {
        for (const auto& scheme : installedSchemes) {
            if (url.rfind(scheme + ":", 0) == 0) {
                return true;
            }
        }
        return url.rfind("http", 0) == 0;
    }
    void open(const std::string& url, std::function<void(bool)> completion) override {
        opened.push_back(url);
        platform::MainLoop::shared().post([completion, done = opens] { completion(done); });
    }
};

}  // namespace partnertests
