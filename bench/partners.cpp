// The caller-side cost of one tracked event (the pay start) with every partner switch on, over
// the attribution and analytics clients posting to publisher-server's partner endpoints on
// loopback. The sends run on each client's own queue, so the figure is what the game's thread
// pays. Goal: under 2 µs per event.
#include <benchmark/benchmark.h>

#include "foundation/config/SDKConfig.h"
#include "tests/adapters/AdapterTestSupport.h"

namespace {

struct Setup {
    Setup() {
        sdk::SharedBundleEnvironment{}.SetUp();
        server.start();
        partners = std::make_unique<adaptertests::PartnerSetup>(server);
        sdk::FeatureSwitches switches;
        switches.facebookEnabled = true;
        switches.appsFlyerEnabled = true;
        switches.firebaseEnabled = true;
        sdk::SDKConfig::shared().setFeatureSwitches(switches);
        sdk::ServerStrings strings;
        strings.facebookPayStartEvent = "fb_pay_start";
        strings.appsFlyerPayStartEvent = "af_pay_start";
        strings.firebasePayStartEvent = "begin_checkout";
        sdk::SDKConfig::shared().setServerStrings(strings);
        partners->storeUser("42", false, sdk::LoginTypes::kAccount);
    }
    testsupport::PublisherServerProcess server;
    std::unique_ptr<adaptertests::PartnerSetup> partners;
};

Setup& setup() {
    static Setup shared;
    return shared;
}

void BM_TrackedEventCallerSide(benchmark::State& state) {
    Setup& s = setup();
    s.server.control("DELETE", "partners");
    for (auto _ : state) {
        sdk::TrackingHub::trackPayStart();
    }
    // Outside the timing: every event reached both endpoints.
    s.partners->drain();
    const auto delivered = adaptertests::received(s.server, "attribution").size() +
                           adaptertests::received(s.server, "analytics").size();
    state.counters["delivered_per_event"] =
        static_cast<double>(delivered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrackedEventCallerSide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
