/*
 * Follows the kernel's links and default routes over a netlink socket and reports the resulting
 * network path when it differs from the last one. A listing runs in two steps, links then routes,
 * gathered into one snapshot that is turned into a path at the end. Change notifications arrive on
 * the same socket and serve only as a signal to list again. The main loop drives the reading, and
 * phase_ tells whether a listing is under way. A failure closes the socket and reports an empty
 * path.
 */
#include "platform/net/NetlinkPathSource.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr std::size_t receiveBufferSize = 64 * 1024;

}  // namespace

NetlinkPathSource::NetlinkPathSource(InterfaceClassifier classifier)
    : classifier_(std::move(classifier)) {}

NetlinkPathSource::~NetlinkPathSource() {
    *alive_ = false;
    cancel();
}

void NetlinkPathSource::start(Handler handler) {
    handler_ = std::move(handler);
    if (!receiveBuffer_) {
        // Not zeroed: only the pages the kernel writes into become resident.
        receiveBuffer_.reset(new char[receiveBufferSize]);
    }
    if (!openSocket()) {
        fail();
        return;
    }
    watch_ =
        MainLoop::shared().watch(fd_, FdWatch::Readable, [this](unsigned) { readAvailable(); });
    beginListing();
}

void NetlinkPathSource::cancel() {
    handler_ = nullptr;
    failureReport_.cancel();
    closeSocket();
}

bool NetlinkPathSource::openSocket() {
    // Non-blocking, because readAvailable() keeps reading until the socket has nothing left.
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd_ < 0) {
        return false;
    }
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    // Joined before the first listing is requested, so a change made while it runs is still
    // noticed.
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    socklen_t length = sizeof(local);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        closeSocket();
        return false;
    }
    // The kernel picks this number at bind, as none was given. Replies to our requests carry it,
    // which handleMessage() relies on.
    portId_ = local.nl_pid;
    return true;
}

void NetlinkPathSource::closeSocket() {
    // The watch goes before the descriptor, so the loop never polls a number that is closed or
    // already reused.
    watch_.cancel();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    phase_ = Phase::idle;
}

void NetlinkPathSource::beginListing() {
    listing_ = {};
    changedDuringListing_ = false;
    listingInterrupted_ = false;
    if (requestDump(RTM_GETLINK)) {
        phase_ = Phase::links;
    } else {
        fail();
    }
}

bool NetlinkPathSource::requestDump(std::uint16_t messageType) {
    struct {
        nlmsghdr header;
        rtgenmsg body;
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    request.header.nlmsg_type = messageType;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    // A new number for each request, so late replies to an earlier one are not taken for part of
    // this listing.
    request.header.nlmsg_seq = ++sequence_;
    request.body.rtgen_family = AF_UNSPEC;

    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    for (;;) {
        const auto sent = ::sendto(fd_, &request, request.header.nlmsg_len, 0,
                                   reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel));
        if (sent >= 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

void NetlinkPathSource::readAvailable() {
    char* const buffer = receiveBuffer_.get();
    // A shared copy of the flag outlives this object: a handler called from handleMessage() may
    // destroy the source, and the flag must be read before any member is touched.
    const auto alive = alive_;
    while (*alive && fd_ >= 0) {
        sockaddr_nl sender{};
        iovec vector{buffer, receiveBufferSize};
        msghdr header{};
        header.msg_name = &sender;
        header.msg_namelen = sizeof(sender);
        header.msg_iov = &vector;
        header.msg_iovlen = 1;
        const auto received = ::recvmsg(fd_, &header, 0);
        if (received < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return;
            }
            if (errno == ENOBUFS) {
                // Notifications were dropped: whatever we hold may be stale.
                noteChange();
                continue;
            }
            fail();
            return;
        }
        if (sender.nl_pid != 0 || (header.msg_flags & MSG_TRUNC)) {
            continue;  // only whole messages from the kernel count
        }
        auto remaining = static_cast<unsigned>(received);
        // One read can bring several messages. After each, the source may be gone or its socket
        // closed, and then the rest of the buffer is dropped.
        for (auto* message = reinterpret_cast<const nlmsghdr*>(buffer);
             NLMSG_OK(message, remaining); message = NLMSG_NEXT(message, remaining)) {
            handleMessage(*message);
            if (!*alive || fd_ < 0) {
                return;
            }
        }
    }
}

// RTM_NEWLINK and RTM_NEWROUTE come both as listing replies and as notifications. Only the port
// and sequence number tell them apart, and while idle everything counts as a notification.
void NetlinkPathSource::handleMessage(const nlmsghdr& message) {
    const bool partOfListing =
        phase_ != Phase::idle && message.nlmsg_pid == portId_ && message.nlmsg_seq == sequence_;
    if (!partOfListing) {
        switch (message.nlmsg_type) {
            case RTM_NEWLINK:
            case RTM_DELLINK:
            case RTM_NEWROUTE:
            case RTM_DELROUTE:
                noteChange();
                break;
            default:
                break;
        }
        return;
    }
    // The kernel sets this flag when its tables changed during the dump, so the entries may not
    // fit together. The dump is still read to its end and then repeated.
    if (message.nlmsg_flags & NLM_F_DUMP_INTR) {
        listingInterrupted_ = true;
    }
    switch (message.nlmsg_type) {
        case NLMSG_DONE:
            handleListingEnd();
            break;
        case NLMSG_ERROR:
            fail();
            break;
        case RTM_NEWLINK:
            addLink(message);
            break;
        case RTM_NEWROUTE:
            addRoute(message);
            break;
        default:
            break;
    }
}

// The end of the links starts the routes, since a netlink socket runs one dump at a time. The end
// of the routes completes the snapshot.
void NetlinkPathSource::handleListingEnd() {
    if (phase_ == Phase::links) {
        if (requestDump(RTM_GETROUTE)) {
            phase_ = Phase::routes;
        } else {
            fail();
        }
        return;
    }
    phase_ = Phase::idle;
    // However many changes came in meanwhile, they cost one new listing: three notifications
    // during the routes step set the same flag, and the mixed snapshot is thrown away unreported.
    if (changedDuringListing_ || listingInterrupted_) {
        beginListing();
        return;
    }
    report(listing_.path(classifier_));
}

void NetlinkPathSource::addLink(const nlmsghdr& message) {
    if (message.nlmsg_len < NLMSG_LENGTH(sizeof(ifinfomsg))) {
        return;
    }
    const auto* info = static_cast<const ifinfomsg*>(NLMSG_DATA(&message));
    RoutingSnapshot::Link link;
    link.flags = info->ifi_flags;
    link.linkType = info->ifi_type;
    int length = static_cast<int>(IFLA_PAYLOAD(&message));
    for (auto* attribute = IFLA_RTA(info); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == IFLA_IFNAME) {
            const auto* name = static_cast<const char*>(RTA_DATA(attribute));
            // Bounded by the attribute's size, so a name without a terminating zero is not read
            // past its end.
            link.name.assign(name, ::strnlen(name, RTA_PAYLOAD(attribute)));
        }
    }
    listing_.links[info->ifi_index] = std::move(link);
}

// Keeps unicast default routes of the main table, IPv4 or IPv6. A destination length of 0 is what
// marks a default route.
void NetlinkPathSource::addRoute(const nlmsghdr& message) {
    if (message.nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) {
        return;
    }
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(&message));
    if ((route->rtm_family != AF_INET && route->rtm_family != AF_INET6) ||
        route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST) {
        return;
    }
    // The header has only eight bits for the table; RTA_TABLE, when present, carries the full
    // number and replaces it. A route without RTA_PRIORITY keeps metric 0.
    unsigned table = route->rtm_table;
    unsigned metric = 0;
    std::vector<int> interfaces;
    int length = static_cast<int>(RTM_PAYLOAD(&message));
    for (auto* attribute = RTM_RTA(route); RTA_OK(attribute, length);
         attribute = RTA_NEXT(attribute, length)) {
        const auto payload = RTA_PAYLOAD(attribute);
        switch (attribute->rta_type) {
            case RTA_TABLE:
                if (payload >= sizeof(std::uint32_t)) {
                    std::memcpy(&table, RTA_DATA(attribute), sizeof(std::uint32_t));
                }
                break;
            case RTA_PRIORITY:
                if (payload >= sizeof(std::uint32_t)) {
                    std::memcpy(&metric, RTA_DATA(attribute), sizeof(std::uint32_t));
                }
                break;
            case RTA_OIF:
                if (payload >= sizeof(int)) {
                    int index = 0;
                    std::memcpy(&index, RTA_DATA(attribute), sizeof(int));
                    interfaces.push_back(index);
                }
                break;
            case RTA_MULTIPATH: {
                auto* hop = static_cast<const rtnexthop*>(RTA_DATA(attribute));
                auto left = static_cast<long>(payload);
                // Each hop's length covers its header and its own attributes. With a payload of 32
                // and two hops of 16 bytes, left goes 32, 16, 0 and two interfaces are added. A
                // length below the header size ends the walk, as a zero would never advance it.
                while (left >= static_cast<long>(sizeof(rtnexthop)) &&
                       hop->rtnh_len >= sizeof(*hop) && hop->rtnh_len <= left) {
                    interfaces.push_back(hop->rtnh_ifindex);
                    left -= RTNH_ALIGN(hop->rtnh_len);
                    hop = RTNH_NEXT(hop);
                }
                break;
            }
            default:
                break;
        }
    }
    // Decided after the loop, once RTA_TABLE has had its chance to replace the header's value.
    if (table != RT_TABLE_MAIN) {
        return;
    }
    // A multipath route gives one entry per hop, all with the route's metric; a route naming no
    // interface gives none.
    for (const int index : interfaces) {
        listing_.defaultRoutes.push_back({index, metric});
    }
}

void NetlinkPathSource::noteChange() {
    if (phase_ == Phase::idle) {
        beginListing();
    } else {
        changedDuringListing_ = true;
    }
}

// Closing sets fd_ to -1, which also stops a readAvailable() loop further up the stack. The report
// is kept in failureReport_ so that cancel() can withdraw it.
void NetlinkPathSource::fail() {
    closeSocket();
    // Reported from the loop, never from inside start().
    failureReport_ = MainLoop::shared().schedule(Duration(0), [this] { report({}); });
}

void NetlinkPathSource::report(const NetworkPath& path) {
    if (!handler_ || lastReported_ == path) {
        return;
    }
    // Stored before the call, because the handler may also destroy this source; no member is
    // touched afterwards.
    lastReported_ = path;
    auto handler = handler_;  // the handler may cancel this source
    handler(path);
}

}  // namespace platform
