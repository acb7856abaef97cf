#include "foundation/device/NetworkMonitor.h"

#include "platform/net/FakePathSource.h"
#include "platform/runtime/MainLoop.h"

#include <gtest/gtest.h>

using platform::FakePathSource;
using platform::InterfaceType;
using platform::MainLoop;
using platform::NetworkPath;
using sdk::NetworkMonitor;

namespace {

NetworkPath satisfied(std::vector<platform::NetworkInterface> interfaces) {
    return {NetworkPath::Status::satisfied, std::move(interfaces)};
}
const NetworkPath unsatisfied{};
const NetworkPath needsConnection{NetworkPath::Status::requiresConnection, {}};

// A monitor whose path sources are fakes the test holds, in the order made.
class FakeNetwork {
  public:
    explicit FakeNetwork(NetworkPath initial) : initial_(std::move(initial)) {}

    NetworkMonitor::SourceFactory factory() {
        return [this] {
            sources_.push_back(std::make_shared<FakePathSource>(initial_));
            return sources_.back();
        };
    }
    FakePathSource& source(std::size_t index) { return *sources_.at(index); }

  private:
    NetworkPath initial_;
    std::vector<std::shared_ptr<FakePathSource>> sources_;
};

}  // namespace

TEST(NetworkMonitor, nothingIsRecordedBeforeMonitoring) {
    const NetworkMonitor monitor([] { return std::make_shared<FakePathSource>(); });
    EXPECT_FALSE(monitor.isReachable());
    EXPECT_EQ(monitor.networkType(), "none");
}

TEST(NetworkMonitor, reportsUntilTheFirstSatisfiedPathThenStops) {
    struct Case {
        const char* name;
        NetworkPath atStart;
        std::vector<NetworkPath> later;
        std::vector<bool> heard;
        std::string type;
    };
    const std::vector<Case> cases = {
        {"wifi at start", satisfied({{"wlan0", InterfaceType::wifi}}), {}, {true}, "wifi"},
        {"cellular at start",
         satisfied({{"wwan0", InterfaceType::cellular}}),
         {},
         {true},
         "cellular"},
        {"wired is other", satisfied({{"eth0", InterfaceType::wired}}), {}, {true}, "other"},
        {"wifi wins over cellular",
         satisfied({{"wwan0", InterfaceType::cellular}, {"wlan0", InterfaceType::wifi}}),
         {},
         {true},
         "wifi"},
        {"unreachable then reachable",
         unsatisfied,
         {needsConnection, satisfied({{"wlan0", InterfaceType::wifi}}),
          satisfied({{"wwan0", InterfaceType::cellular}}), unsatisfied},
         {false, false, true},
         "wifi"},
        {"never reachable",
         unsatisfied,
         {needsConnection, unsatisfied},
         {false, false, false},
         "none"},
    };
    for (const auto& testCase : cases) {
        FakeNetwork network(testCase.atStart);
        NetworkMonitor monitor(network.factory());
        std::vector<bool> heard;
        monitor.startMonitoring([&](bool reachable) { heard.push_back(reachable); });
        EXPECT_TRUE(heard.empty()) << testCase.name << ": reports come from the main loop";
        MainLoop::shared().runUntilIdle();
        for (const auto& path : testCase.later) {
            network.source(0).setPath(path);
            MainLoop::shared().runUntilIdle();
        }
        EXPECT_EQ(heard, testCase.heard) << testCase.name;
        EXPECT_EQ(monitor.networkType(), testCase.type) << testCase.name;
        EXPECT_EQ(monitor.isReachable(), testCase.type != "none") << testCase.name;
        EXPECT_EQ(network.source(0).isCancelled(), testCase.type != "none") << testCase.name;
    }
}

TEST(NetworkMonitor, aRestartSilencesTheFirstMonitor) {
    FakeNetwork network(unsatisfied);
    NetworkMonitor monitor(network.factory());
    std::vector<bool> first, second;
    monitor.startMonitoring([&](bool reachable) { first.push_back(reachable); });
    MainLoop::shared().runUntilIdle();
    // A report of the first source already on its way when the restart comes.
    network.source(0).setPath(satisfied({{"eth0", InterfaceType::wired}}));
    monitor.startMonitoring([&](bool reachable) { second.push_back(reachable); });
    MainLoop::shared().runUntilIdle();
    EXPECT_TRUE(network.source(0).isCancelled());
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{false});
    EXPECT_FALSE(monitor.isReachable());

    network.source(1).setPath(satisfied({{"wlan0", InterfaceType::wifi}}));
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(second, (std::vector<bool>{false, true}));
    EXPECT_EQ(monitor.networkType(), "wifi");
}

TEST(NetworkMonitor, aSourceThatKeepsReportingAfterARestartChangesNothing) {
    // A source that ignores cancel(), as a misbehaving one might.
    class StubbornSource : public platform::PathSource {
      public:
        void start(Handler handler) override { handler_ = std::move(handler); }
        void cancel() override {}
        void report(const NetworkPath& path) { handler_(path); }

      private:
        Handler handler_;
    };
    std::vector<std::shared_ptr<StubbornSource>> sources;
    NetworkMonitor monitor([&] {
        sources.push_back(std::make_shared<StubbornSource>());
        return sources.back();
    });
    int firstCalls = 0;
    monitor.startMonitoring([&](bool) { ++firstCalls; });
    const auto first = sources.at(0);  // kept alive here, as a queued report would keep it
    monitor.startMonitoring(nullptr);
    sources.at(1)->report(satisfied({{"wlan0", InterfaceType::wifi}}));
    ASSERT_EQ(monitor.networkType(), "wifi");

    first->report(unsatisfied);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(monitor.networkType(), "wifi");
}
