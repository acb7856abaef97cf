// Push on a real window (GTK on the display; needs one, such as Xvfb): a marquee message
// published to a mosquitto broker on loopback until the marquee is on screen, median and 99th
// percentile over runs (goal: median under 5 ms); then the process's CPU while a marquee scrolls
// for 10 s (goal under 5% of one core) and over 5 s idle with the push session connected (goal
// under 0.5%). The CPU figures run the main loop as the game does, without the wake-ups of a
// test's runUntil.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/interfaces/MarqueePresenter.h"
#include "core/push/PushMessageManager.h"
#include "platform/ui/gtk/GtkWindowBackend.h"
#include "platform/web/GtkEnvironment.h"
#include "tests/core/LoginServerFixture.h"
#include "tests/support/MosquittoBroker.h"
#include "tests/support/SharedBundle.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/marquee/PushMarqueePresenter.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using sdk::testing::key;
using sdk::testing::wire;

constexpr auto kMarqueeCpuWindow = std::chrono::seconds(10);
constexpr auto kIdleCpuWindow = std::chrono::seconds(5);

// The push test set-up: a broker, the server handing out its address, a logged-in manager
// and a push manager connected and subscribed, on the real clock.
class PushSession : public sdk::testing::LoginServerFixture {
  public:
    PushSession() {
        sdk::SharedBundleEnvironment{}.SetUp();
        broker.addUser("alice", "alice-secret", {"push/alice/#"});
        broker.start();
        server.addArguments({"--mqtt-host", "127.0.0.1", "--mqtt-port",
                             std::to_string(broker.port()), "--mqtt-user",
                             testsupport::MosquittoBroker::kPublisher, "--mqtt-password",
                             testsupport::MosquittoBroker::publisherPassword()});
        SetUp();
        loop.useRealClock();
        startManager(false);
        sdk::MarqueePresenter::install(sdk::PushMarqueePresenter::shared());
        const json topic{{key("pushTopicNameKey"), "push/alice/all"},
                         {key("pushTopicQosKey"), 1},
                         {key("pushTopicTypeKey"), key("pushOtherKind")}};
        server.control("POST", "push-connection",
                       {{field("user"), "alice"},
                        {field("password"), "alice-secret"},
                        {field("clientId"), "alice-device"},
                        {field("keepalive"), 30},
                        {field("topics"), json::array({topic})}});
        push = std::make_unique<sdk::PushMessageManager>(sdk::SDKConfig::shared(), harness->api());
        push->fetchConnectionInfo();
        connected = loop.runUntil([&] {
            return push->session() &&
                   push->session()->state() == platform::MqttSessionState::connected &&
                   broker.log().find("Sending SUBACK to alice-device") != std::string::npos;
        });
    }
    ~PushSession() override {
        push.reset();
        TearDown();
    }
    void TestBody() override {}
    using LoginServerFixture::loop;

    static std::string field(const char* property) {
        return wire()["pushConnectionInfoKeyMap"][property];
    }
    static std::string marquee(const std::string& text, double seconds, long repeat) {
        const json keys = wire()["pushMessageKeyMap"];
        return json{{keys["type"], key("pushTypeMarquee")},
                    {keys["text"], text},
                    {keys["scrollDuration"], seconds},
                    {keys["repeatCount"], repeat}}
            .dump();
    }
    static const auto& marquees() { return sdk::PushMarqueePresenter::shared()->marquees(); }

    testsupport::MosquittoBroker broker;
    std::unique_ptr<sdk::PushMessageManager> push;
    bool connected = false;
};

// The display, the game's window on it, and the push session.
struct Scene {
    Scene()
        : display(platform::GtkEnvironment::ensure() ? new platform::ui::GtkWindowBackend
                                                     : nullptr) {}
    std::unique_ptr<platform::ui::GtkWindowBackend> display;
    sdk::uitest::GameWindow game;
    PushSession session;
};

Scene& scene() {
    static Scene shared;
    return shared;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The share of one core the process used while the loop ran for the window.
double cpuShareWhileRunning(PushSession& session, platform::Duration window) {
    const double before = cpuSeconds();
    const auto start = Clock::now();
    const platform::Timer stop = session.loop.schedule(window, [&] { session.loop.quit(); });
    session.loop.run();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return (cpuSeconds() - before) / wall * 100;
}

bool ready(benchmark::State& state, Scene& s) {
    if (!s.display || !s.display->isOpen()) {
        state.SkipWithError("needs a display (DISPLAY)");
        return false;
    }
    if (!s.session.connected) {
        state.SkipWithError("the push session did not connect");
        return false;
    }
    return true;
}

void BM_PublishToMarqueeOnScreen(benchmark::State& state) {
    Scene& s = scene();
    if (!ready(state, s)) {
        return;
    }
    std::vector<double> latencies;
    int failures = 0;
    for (auto _ : state) {
        for (int run = 0; run < 30; ++run) {
            // One marquee at a time, so each message makes its own.
            s.session.loop.runUntil([&] { return PushSession::marquees().empty(); });
            const auto start = Clock::now();
            s.session.broker.publish("push/alice/all", PushSession::marquee("News", 0.1, 1));
            if (!s.session.loop.runUntil([&] { return !PushSession::marquees().empty(); })) {
                ++failures;
                continue;
            }
            s.display->sync();
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    state.counters["failed"] = failures;
    if (latencies.empty()) {
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
}
BENCHMARK(BM_PublishToMarqueeOnScreen)->Iterations(1)->UseRealTime();

void BM_CpuWhileMarqueeScrolls(benchmark::State& state) {
    Scene& s = scene();
    if (!ready(state, s)) {
        return;
    }
    s.session.loop.runUntil([&] { return PushSession::marquees().empty(); });
    // Three items of 6 s each, one after another in its lane: longer than the window.
    s.session.broker.publish("push/alice/all",
                             PushSession::marquee("A long line of news that scrolls by", 6, 3));
    s.session.loop.runUntil([&] { return !PushSession::marquees().empty(); });
    for (auto _ : state) {
        state.counters["cpu_percent"] = cpuShareWhileRunning(s.session, kMarqueeCpuWindow);
    }
    state.counters["still_scrolling"] = PushSession::marquees().empty() ? 0 : 1;
}
BENCHMARK(BM_CpuWhileMarqueeScrolls)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_CpuIdleConnected(benchmark::State& state) {
    Scene& s = scene();
    if (!ready(state, s)) {
        return;
    }
    s.session.loop.runUntil([&] { return PushSession::marquees().empty(); },
                            std::chrono::seconds(60));
    for (auto _ : state) {
        state.counters["cpu_percent"] = cpuShareWhileRunning(s.session, kIdleCpuWindow);
    }
    state.counters["connected"] =
        s.session.push->session()->state() == platform::MqttSessionState::connected;
}
BENCHMARK(BM_CpuIdleConnected)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
