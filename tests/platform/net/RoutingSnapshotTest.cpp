/*
 * Feeds hand-made links and default routes to RoutingSnapshot and compares the network path it
 * works out. machine() supplies links keyed by interface index, a test adds routes that name those
 * indexes, and DeviceFolder supplies the files by which the classifier tells radios from other
 * devices. Neither netlink nor a real device takes part.
 */
#include "platform/net/RoutingSnapshot.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <net/if.h>
#include <net/if_arp.h>

#include <fstream>

using platform::InterfaceClassifier;
using platform::InterfaceType;
using platform::NetworkInterface;
using platform::NetworkPath;
using platform::RoutingSnapshot;

namespace {

// A link needs both flags to count: eth1 below has IFF_UP alone and yields no path.
constexpr unsigned upRunning = IFF_UP | IFF_RUNNING;

// A device folder like /sys/class/net with one radio of each kind.
class DeviceFolder {
  public:
    // A radio shows either as a "wireless" subfolder or as DEVTYPE=wwan in uevent. The bridge has
    // a DEVTYPE that is no radio, and the two uevent files list their lines in different order.
    DeviceFolder() {
        std::filesystem::create_directories(dir_.path() / "wlan0" / "wireless");
        std::filesystem::create_directories(dir_.path() / "wwan0");
        std::ofstream(dir_.path() / "wwan0" / "uevent") << "INTERFACE=wwan0\nDEVTYPE=wwan\n";
        std::filesystem::create_directories(dir_.path() / "br0");
        std::ofstream(dir_.path() / "br0" / "uevent") << "DEVTYPE=bridge\nINTERFACE=br0\n";
    }
    // The classifier is given a path inside dir_, so it is to be used while this object lives.
    InterfaceClassifier classifier() const { return InterfaceClassifier(dir_.path()); }

  private:
    testsupport::TempDir dir_;
};

// wwan0 and tun0 have the same hardware type, so only the device folder tells them apart. eth0 and
// tun0 have no folder and are judged by hardware type.
RoutingSnapshot machine() {
    RoutingSnapshot snapshot;
    snapshot.links = {
        {1, {"lo", IFF_UP | IFF_RUNNING | IFF_LOOPBACK, ARPHRD_LOOPBACK}},
        {2, {"eth0", upRunning, ARPHRD_ETHER}},
        {3, {"wlan0", upRunning, ARPHRD_ETHER}},
        {4, {"wwan0", upRunning, ARPHRD_NONE}},
        {5, {"tun0", upRunning, ARPHRD_NONE}},
        {6, {"eth1", IFF_UP, ARPHRD_ETHER}},  // no carrier
        {7, {"eth2", 0, ARPHRD_ETHER}},       // down
        {8, {"br0", upRunning, ARPHRD_ETHER}},
    };
    return snapshot;
}

}  // namespace

TEST(RoutingSnapshot, pathFollowsUsableDefaultRoutes) {
    const DeviceFolder devices;
    struct Case {
        const char* name;
        std::vector<RoutingSnapshot::DefaultRoute> routes;
        NetworkPath expected;
    };
    const auto satisfied = [](std::vector<NetworkInterface> interfaces) {
        return NetworkPath{NetworkPath::Status::satisfied, std::move(interfaces)};
    };
    // A route is a link index and a metric. In the last case the order by metric is lo 0, eth0
    // 100, wlan0 600, eth0 1024; loopback is dropped and the second eth0 is a repeat, which leaves
    // eth0 and wlan0.
    const std::vector<Case> cases = {
        {"no default route", {}, {}},
        {"wired", {{2, 0}}, satisfied({{"eth0", InterfaceType::wired}})},
        {"wifi", {{3, 600}}, satisfied({{"wlan0", InterfaceType::wifi}})},
        {"cellular", {{4, 0}}, satisfied({{"wwan0", InterfaceType::cellular}})},
        {"tunnel is other", {{5, 0}}, satisfied({{"tun0", InterfaceType::other}})},
        {"bridge counts as wired", {{8, 0}}, satisfied({{"br0", InterfaceType::wired}})},
        {"loopback only", {{1, 0}}, {}},
        {"link without carrier", {{6, 0}}, {}},
        {"link down", {{7, 0}}, {}},
        {"unknown link", {{42, 0}}, {}},
        {"lowest metric first, each once",
         {{3, 600}, {2, 100}, {2, 1024}, {1, 0}},
         satisfied({{"eth0", InterfaceType::wired}, {"wlan0", InterfaceType::wifi}})},
    };
    for (const auto& testCase : cases) {
        auto snapshot = machine();
        snapshot.defaultRoutes = testCase.routes;
        EXPECT_EQ(snapshot.path(devices.classifier()), testCase.expected) << testCase.name;
    }
}

TEST(RoutingSnapshot, pathReportsEveryInterfaceType) {
    const DeviceFolder devices;
    auto snapshot = machine();
    // Two routes at once show that the question is put to more than the first interface. The wwan0
    // link is up but has no default route, so cellular stays unused.
    snapshot.defaultRoutes = {{2, 100}, {3, 600}};
    const auto path = snapshot.path(devices.classifier());
    EXPECT_TRUE(path.usesInterfaceType(InterfaceType::wired));
    EXPECT_TRUE(path.usesInterfaceType(InterfaceType::wifi));
    EXPECT_FALSE(path.usesInterfaceType(InterfaceType::cellular));
}
