/*
 * Checks the reports of NetlinkPathSource against the machine's routes as /proc and /sys show
 * them, and against routes that the test makes in a network namespace of its own. Reports starts a
 * source, stores what it sends and hands the reports out one by one while running the main loop.
 * The namespace has to be entered before a source is started, because a socket belongs to the
 * namespace its thread was in when it was opened. Links are then brought up and routes added with
 * ioctl calls, and a virtual pair is made with a hand-built netlink request. Where the system
 * refuses the namespace or the pair, the test is skipped.
 */
#include "platform/net/NetlinkPathSource.h"

// net/if.h must come before the kernel headers that pull in linux/if.h.
#include <net/if.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/route.h>
#include <linux/rtnetlink.h>
#include <linux/veth.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

using platform::InterfaceType;
using platform::MainLoop;
using platform::NetlinkPathSource;
using platform::NetworkPath;

namespace {

// Stops at the first white space, which drops the newline that ends a sysfs value. A file that
// cannot be read gives an empty string.
std::string readWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

// An interface that is up, running and not loopback, judged from /sys/class/net.
bool isUsable(const std::string& name) {
    const auto device = std::filesystem::path("/sys/class/net") / name;
    // The flags are written in hexadecimal with a prefix, which base 16 accepts: "0x1003" has the
    // lowest bit set, so the interface is up.
    const unsigned flags = std::stoul(readWord(device / "flags"), nullptr, 16);
    // Some virtual devices never set an operational state and stay "unknown" while they carry
    // traffic, so that state counts as usable too.
    const auto state = readWord(device / "operstate");
    return (flags & IFF_UP) && !(flags & IFF_LOOPBACK) && (state == "up" || state == "unknown");
}

// The interfaces that carry a usable default route, read from /proc rather than netlink.
std::set<std::string> interfacesWithDefaultRoute() {
    std::set<std::string> names;
    std::ifstream ipv4("/proc/net/route");
    std::string line;
    std::getline(ipv4, line);  // header
    while (std::getline(ipv4, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refs, use, metric, mask;
        fields >> name >> destination >> gateway >> flags >> refs >> use >> metric >> mask;
        // Hexadecimal without a prefix: "0003" is RTF_UP together with RTF_GATEWAY.
        const unsigned routeFlags = std::stoul(flags, nullptr, 16);
        // Destination and mask must both be zero, as a zero destination with a longer mask covers
        // just part of the addresses. Reject routes are left out because they turn traffic away.
        if (destination == "00000000" && mask == "00000000" && (routeFlags & RTF_UP) &&
            !(routeFlags & RTF_REJECT) && isUsable(name)) {
            names.insert(name);
        }
    }
    std::ifstream ipv6("/proc/net/ipv6_route");
    while (std::getline(ipv6, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, next, metric, refs, use, flags, name;
        fields >> destination >> prefix >> source >> sourcePrefix >> next >> metric >> refs >>
            use >> flags >> name;
        const unsigned routeFlags = std::stoul(flags, nullptr, 16);
        // The address is written as 32 hexadecimal digits and the prefix length as two, so this
        // matches ::/0. The kernel can list a reject entry of that form on loopback, which the
        // flag and isUsable() both keep out.
        if (destination == std::string(32, '0') && prefix == "00" && (routeFlags & RTF_UP) &&
            !(routeFlags & RTF_REJECT) && isUsable(name)) {
            names.insert(name);
        }
    }
    return names;
}

// Collects a source's reports and runs the loop until the next one arrives.
class Reports {
  public:
    // The callback keeps a pointer to this object, which therefore must stay in place while the
    // source reports.
    explicit Reports(NetlinkPathSource& source) {
        source.start([this](const NetworkPath& path) { paths_.push_back(path); });
    }
    // The next report, waiting up to 10 s for the kernel.
    std::optional<NetworkPath> next() {
        // Counts from the reports already handed out, so one that came in earlier is returned at
        // once: with two stored and one taken, the second is given without waiting.
        const auto wanted = taken_ + 1;
        if (!MainLoop::shared().runUntil([&] { return paths_.size() >= wanted; })) {
            return std::nullopt;
        }
        return paths_[taken_++];
    }
    // Includes reports not yet taken by next(), which is how a test notices one too many.
    std::size_t count() const { return paths_.size(); }

  private:
    std::vector<NetworkPath> paths_;
    std::size_t taken_ = 0;
};

// Moves this thread into a fresh network namespace (only a loopback link, down)
// and back again when it goes away.
class FreshNetworkNamespace {
  public:
    // Network namespaces belong to threads, hence thread-self; the open descriptor is the way back
    // for the destructor.
    FreshNetworkNamespace() : original_(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
        // unshare() fails without the needed privilege; entered() then stays false and the thread
        // is where it was.
        entered_ = original_ >= 0 && ::unshare(CLONE_NEWNET) == 0;
    }
    ~FreshNetworkNamespace() {
        if (entered_) {
            ::setns(original_, CLONE_NEWNET);
        }
        if (original_ >= 0) {
            ::close(original_);
        }
    }
    bool entered() const { return entered_; }

  private:
    int original_;
    bool entered_ = false;
};

// Reads the present flags first, so that IFF_UP is added and the others are kept. Answers false if
// either ioctl fails, for example for an unknown name.
bool setUp(const char* name) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    // The request starts out zeroed and the last byte is never written, so the name is terminated
    // even if it had to be cut.
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    bool done = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    done = done && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return done;
}

bool addIpv4DefaultRoute(const char* device) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    rtentry route{};
    route.rt_dst.sa_family = AF_INET;
    route.rt_genmask.sa_family = AF_INET;
    route.rt_flags = RTF_UP;
    // rt_dev wants a writable pointer, so the name is copied into a string that lives until the
    // ioctl is done.
    std::string name = device;
    route.rt_dev = name.data();
    const bool done = ::ioctl(fd, SIOCADDRT, &route) == 0;
    ::close(fd);
    return done;
}

// A netlink request built attribute by attribute.
class LinkRequest {
  public:
    // nlmsg_len is also the write position: it starts behind the two headers at 32 bytes and grows
    // with each part added.
    LinkRequest() {
        header()->nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
        header()->nlmsg_type = RTM_NEWLINK;
        // NLM_F_EXCL makes an existing name an error, and NLM_F_ACK asks for an answer on success
        // too, which send() waits for.
        header()->nlmsg_flags = NLM_F_REQUEST | NLM_F_CREATE | NLM_F_EXCL | NLM_F_ACK;
        header()->nlmsg_seq = 1;
    }
    // Appends one attribute and returns it, so that it can serve as the start of a nest.
    // "sdkwire0" with its zero is 9 bytes: rta_len becomes 13, padded to 16, and the message grows
    // from 32 to 48. Callers have to keep the total within the 512 bytes of buffer_.
    rtattr* add(unsigned short type, const void* data, std::size_t length) {
        auto* attribute = reinterpret_cast<rtattr*>(buffer_ + NLMSG_ALIGN(header()->nlmsg_len));
        attribute->rta_type = type;
        attribute->rta_len = RTA_LENGTH(length);
        // A nest starts with a null pointer and no data, and memcpy must not be given a null
        // pointer even for zero bytes.
        if (length > 0) {
            std::memcpy(RTA_DATA(attribute), data, length);
        }
        header()->nlmsg_len = NLMSG_ALIGN(header()->nlmsg_len) + RTA_ALIGN(attribute->rta_len);
        return attribute;
    }
    void addText(unsigned short type, const char* text) { add(type, text, std::strlen(text) + 1); }
    // Stretches a nest over what was added since it was opened, so it is called after the last
    // inner attribute.
    void end(rtattr* nest) {
        nest->rta_len = static_cast<unsigned short>(buffer_ + header()->nlmsg_len -
                                                    reinterpret_cast<char*>(nest));
    }
    // Writes plain bytes without an attribute header, for a structure that sits directly inside a
    // nest.
    void addRaw(const void* data, std::size_t length) {
        std::memcpy(buffer_ + header()->nlmsg_len, data, length);
        header()->nlmsg_len += NLMSG_ALIGN(length);
    }
    // Sends the request and answers whether the kernel acknowledged it.
    bool send() {
        const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        // A zero port id in this address means the kernel itself.
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        bool acknowledged = false;
        if (::sendto(fd, buffer_, header()->nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
                     sizeof(kernel)) >= 0) {
            alignas(nlmsghdr) char answer[1024];
            const auto length = ::recv(fd, answer, sizeof(answer), 0);
            const auto* reply = reinterpret_cast<const nlmsghdr*>(answer);
            // An acknowledgement is an NLMSG_ERROR message whose error is 0. The length comes
            // first, so that a failed or short read is not taken for an answer.
            acknowledged = length >= static_cast<long>(NLMSG_LENGTH(sizeof(nlmsgerr))) &&
                           reply->nlmsg_type == NLMSG_ERROR &&
                           static_cast<const nlmsgerr*>(NLMSG_DATA(reply))->error == 0;
        }
        ::close(fd);
        return acknowledged;
    }

  private:
    nlmsghdr* header() { return reinterpret_cast<nlmsghdr*>(buffer_); }
    // Zeroed, so padding and the ifinfomsg fields that nobody sets go out as zero.
    alignas(nlmsghdr) char buffer_[512] = {};
};

// A pair of virtual Ethernet links joined back to back; answers false when the
// kernel offers none.
bool createVethPair(const char* name, const char* peer) {
    LinkRequest request;
    request.addText(IFLA_IFNAME, name);
    auto* linkInfo = request.add(IFLA_LINKINFO, nullptr, 0);
    request.addText(IFLA_INFO_KIND, "veth");
    auto* data = request.add(IFLA_INFO_DATA, nullptr, 0);
    auto* peerInfo = request.add(VETH_INFO_PEER, nullptr, 0);
    // The kernel expects a link header at the start of the peer's nest, before the peer's own
    // attributes.
    const ifinfomsg peerHeader{};
    request.addRaw(&peerHeader, sizeof(peerHeader));
    request.addText(IFLA_IFNAME, peer);
    // Nests are closed from the inside out, though all three end at the same place. For the names
    // used below that is byte 104, which gives lengths of 36, 40 and 56.
    request.end(peerInfo);
    request.end(data);
    request.end(linkInfo);
    return request.send();
}

}  // namespace

TEST(NetlinkPathSource, firstReportMatchesThisMachinesRoutes) {
    const auto expected = interfacesWithDefaultRoute();
    NetlinkPathSource source;
    Reports reports(source);
    const auto path = reports.next();
    ASSERT_TRUE(path.has_value()) << "no report from the kernel";
    // A set, because /proc gives no order to compare the reported one with.
    std::set<std::string> reported;
    for (const auto& interface : path->interfaces) {
        reported.insert(interface.name);
    }
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(path->status,
              expected.empty() ? NetworkPath::Status::unsatisfied : NetworkPath::Status::satisfied);
}

TEST(NetlinkPathSource, loopbackOnlyIsUnsatisfiedAndAWiredRouteSatisfies) {
    // Declared first and so destroyed last: the sources are gone before the thread returns to its
    // old namespace.
    FreshNetworkNamespace network;
    if (!network.entered()) {
        GTEST_SKIP() << "cannot create a network namespace here";
    }
    NetlinkPathSource watching;
    Reports reports(watching);
    const auto atStart = reports.next();
    ASSERT_TRUE(atStart.has_value());
    EXPECT_EQ(*atStart, NetworkPath{});

    // A default route over loopback leads nowhere.
    ASSERT_TRUE(setUp("lo"));
    ASSERT_TRUE(addIpv4DefaultRoute("lo"));
    {
        // A source that is already running stays silent when nothing changes, so waiting on it
        // would prove nothing. A new one has to make a first report, which shows how the loopback
        // route is judged.
        NetlinkPathSource fresh;
        Reports freshReports(fresh);
        const auto path = freshReports.next();
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(*path, NetworkPath{});
    }
    EXPECT_EQ(reports.count(), 1u) << "an unchanged path is not reported again";

    if (!createVethPair("sdkwire0", "sdkwire1")) {
        GTEST_SKIP() << "virtual Ethernet links are not available here";
    }
    // A virtual Ethernet end has carrier only while its peer is up too, so both are brought up
    // although the route uses one.
    ASSERT_TRUE(setUp("sdkwire1"));
    ASSERT_TRUE(setUp("sdkwire0"));
    ASSERT_TRUE(addIpv4DefaultRoute("sdkwire0"));
    std::optional<NetworkPath> path;
    // The link may first show up without carrier; the path is satisfied once it runs.
    do {
        path = reports.next();
    } while (path && path->status != NetworkPath::Status::satisfied);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->interfaces,
              (std::vector<platform::NetworkInterface>{{"sdkwire0", InterfaceType::wired}}));
}
