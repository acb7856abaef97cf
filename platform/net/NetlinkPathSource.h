#pragma once

#include "platform/net/InterfaceClassifier.h"
#include "platform/net/PathSource.h"
#include "platform/net/RoutingSnapshot.h"
#include "platform/runtime/MainLoop.h"

#include <cstdint>
#include <memory>
#include <optional>

struct nlmsghdr;

namespace platform {

// The path as the kernel's routing tables give it, over an rtnetlink socket
// watched on the main loop. At start and after every link or route change it
// lists the links and the routes afresh and reports the path if it changed.
// Without a usable socket it reports an unsatisfied path once.
class NetlinkPathSource : public PathSource {
  public:
    explicit NetlinkPathSource(InterfaceClassifier classifier = InterfaceClassifier());
    ~NetlinkPathSource() override;
    NetlinkPathSource(const NetlinkPathSource&) = delete;
    NetlinkPathSource& operator=(const NetlinkPathSource&) = delete;

    void start(Handler handler) override;
    void cancel() override;

  private:
    enum class Phase { idle, links, routes };

    bool openSocket();
    void closeSocket();
    void beginListing();
    bool requestDump(std::uint16_t messageType);
    void readAvailable();
    void handleMessage(const nlmsghdr& message);
    void handleListingEnd();
    void addLink(const nlmsghdr& message);
    void addRoute(const nlmsghdr& message);
    void noteChange();
    void fail();
    void report(const NetworkPath& path);

    InterfaceClassifier classifier_;
    Handler handler_;
    int fd_ = -1;
    std::uint32_t portId_ = 0;
    std::uint32_t sequence_ = 0;
    FdWatch watch_;
    Timer failureReport_;
    Phase phase_ = Phase::idle;
    bool changedDuringListing_ = false;
    bool listingInterrupted_ = false;
    RoutingSnapshot listing_;
    // The source's own, from its first start: a thread-local one would sit in the TLS block that
    // every thread of the process gets, zeroed, at its start.
    std::unique_ptr<char[]> receiveBuffer_;
    std::optional<NetworkPath> lastReported_;
    // Cleared on destruction: a handler may destroy this source while it reads.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
