// The caller-side cost of one tracked event (the pay start) with every partner switch on, over
// the attribution, analytics and social clients posting to publisher-server's partner endpoints
// on loopback. The journal lines and the sends are made on worker threads, so the figure is what
// the game's thread pays. Every few hundred events the timing pauses until the partners have
// caught up, so no send is dropped for a backlog. Goal: under 2 µs per event.
#include <benchmark/benchmark.h>

#include "adapters/DeviceUrlOpener.h"
#include "adapters/SocialAdapter.h"
#include "foundation/config/SDKConfig.h"
#include "platform/partners/SocialClient.h"
#include "tests/adapters/AdapterTestSupport.h"

namespace {

constexpr std::int64_t kEventsBetweenCatchUps = 500;

struct Setup {
    Setup() {
        sdk::SharedBundleEnvironment{}.SetUp();
        server.start();
        partners = std::make_unique<adaptertests::PartnerSetup>(server);
        const auto opener = std::make_shared<sdk::DeviceUrlOpener>();
        social = std::make_shared<platform::partners::SocialClient>(
            platform::partners::SocialClient::Settings{
                partnertests::settingsFor(server, "social"), "Friendly", "friendly",
                "https://friendly.test/share", "https://friendly.test/friends"},
            opener);
        sdk::SocialAdapter::registerAs(
            sdk::entryText(adaptertests::strings().facebookAdapterClassName), social, opener);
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
    // Waits until every send has reached the server.
    void catchUp() {
        partners->drain();
        social->service().channel().drain();
        platform::MainLoop::shared().runUntilIdle();
    }
    testsupport::PublisherServerProcess server;
    std::unique_ptr<adaptertests::PartnerSetup> partners;
    std::shared_ptr<platform::partners::SocialClient> social;
};

Setup& setup() {
    static Setup shared;
    return shared;
}

void BM_TrackedEventCallerSide(benchmark::State& state) {
    Setup& s = setup();
    s.catchUp();
    s.server.control("DELETE", "partners");
    std::int64_t sinceCatchUp = 0;
    std::size_t delivered = 0;
    // Outside the timing: what reached the three endpoints (the server keeps only its latest
    // records, so they are counted and cleared at each catch-up).
    const auto countDelivered = [&] {
        s.catchUp();
        delivered += adaptertests::received(s.server, "attribution").size() +
                     adaptertests::received(s.server, "analytics").size() +
                     partnertests::callsNamed(s.server, "social", "event").size();
        s.server.control("DELETE", "partners");
    };
    for (auto _ : state) {
        sdk::TrackingHub::trackPayStart();
        if (++sinceCatchUp == kEventsBetweenCatchUps) {
            state.PauseTiming();
            countDelivered();
            sinceCatchUp = 0;
            state.ResumeTiming();
        }
    }
    countDelivered();
    state.counters["delivered_per_event"] =
        static_cast<double>(delivered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrackedEventCallerSide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
