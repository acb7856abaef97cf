// What a player sees when the game cannot reach its server, cannot read its configuration or
// cannot write its data folder: the built game, headless, with a screenshot of each case kept in
// the build folder (tests/screenshots/player-failures/) for a person to look at.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ServerBoundBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextLines.h"
#include "tests/support/WireConfig.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::GameProcess;
using testsupport::GameRun;

const fs::path kScreenshots =
    fs::path(SDK_APP_BUNDLE_DIR).parent_path() / "tests/screenshots/player-failures";

// A screenshot's pixels.
class Shot {
  public:
    explicit Shot(const fs::path& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}

    bool loaded() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }

    // The share of pixels in the rows [top, bottom) (fractions of the height) that differ.
    double differenceIn(const Shot& other, double top, double bottom) const {
        const int first = static_cast<int>(top * height());
        const int last = static_cast<int>(bottom * height());
        long differing = 0;
        for (int y = first; y < last; ++y) {
            for (int x = 0; x < width(); ++x) {
                differing += pixel(x, y) != other.pixel(x, y);
            }
        }
        return static_cast<double>(differing) / (static_cast<double>(last - first) * width());
    }

  private:
    std::uint32_t pixel(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        const int stride = cairo_image_surface_get_stride(surface_.get());
        return reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
    }

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface_;
};

struct Played {
    GameRun run;
    std::vector<std::string> callbacks;  // their names, in order
};

class PlayerFailuresIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.start();
        server.patchFeatures({{config["featureSwitchesKeyMap"]["autoGuestLogin"], true}});
        fs::create_directories(kScreenshots);
    }

    std::unique_ptr<testsupport::ServerBoundBundle> bundleFor(const std::string& host) const {
        return std::make_unique<testsupport::ServerBoundBundle>(
            GameProcess::defaultExecutable().parent_path(), host, server.configPath());
    }
    static fs::path resourcesOf(const testsupport::ServerBoundBundle& bundle) {
        for (const auto& entry : fs::directory_iterator(bundle.path())) {
            if (entry.path().extension() == ".bundle") {
                return entry.path();
            }
        }
        return {};
    }
    // A container whose tracking question was answered before: init need not wait for it.
    fs::path answeredContainer(const std::string& name) const {
        const fs::path container = folder.path() / name;
        fs::create_directories(container / "Library" / "Device");
        std::ofstream(container / "Library" / "Device" / "tracking.json")
            << R"({"status": "denied"})";
        return container;
    }

    Played play(const testsupport::ServerBoundBundle& bundle, const fs::path& container,
                const std::string& script) {
        const auto scriptPath = folder.path() / "script.json";
        const auto callbacksPath = folder.path() / "callbacks.jsonl";
        fs::remove(callbacksPath);
        std::ofstream(scriptPath) << script;
        GameProcess::Options options;
        options.arguments = {
            "--headless",           "--script",      scriptPath.string(),  "--callbacks-out",
            callbacksPath.string(), "--screenshots", kScreenshots.string()};
        options.environment = {{"APP_BUNDLE", bundle.path().string()},
                               {"APP_CONTAINER", container.string()}};
        options.limit = std::chrono::milliseconds(60000);
        Played played{GameProcess::run(options), {}};
        EXPECT_EQ(played.run.exitCode, 0) << played.run.standardError;
        for (const std::string& line : testsupport::linesOf(callbacksPath)) {
            played.callbacks.push_back(json::parse(line, nullptr, false).value("callback", "?"));
        }
        return played;
    }

    // The game after a healthy start, before any login: what the failures are compared with.
    // Named after the case, since the cases may run at the same time.
    Shot healthyStart(const std::string& caseName) {
        const auto bundle = bundleFor(server.baseUrl());
        const std::string name = caseName + "-healthy-start";
        play(*bundle, answeredContainer("healthy"),
             R"([{"call": "init"}, {"wait": "initResult"}, {"pause_ms": 1500},
                 {"screenshot": ")" +
                 name + R"("}])");
        return Shot(kScreenshots / (name + ".png"));
    }

    const json& config = testsupport::WireConfig::file();
    testsupport::PublisherServerProcess server;
    testsupport::TempDir folder;
};

TEST_F(PlayerFailuresIntegrationTest, AnUnreachableServerIsShownAndALoginWaitsUnderItsMessage) {
    const Shot healthy = healthyStart("unreachable");
    // Nothing listens on the discard port of the loopback address.
    const auto bundle = bundleFor("http://127.0.0.1:9");
    // The first round ends after the transport's resends of the one host.
    const Played played = play(*bundle, answeredContainer("unreachable"), R"([
        {"call": "init"}, {"wait": "initResult"},
        {"call": "login"}, {"pause_ms": 1500}, {"screenshot": "unreachable-login-waits"},
        {"pause_ms": 15000}, {"screenshot": "unreachable-retrying"}
    ])");
    EXPECT_EQ(played.callbacks, (std::vector<std::string>{"initResult"}))
        << "the game's init answer stays yes; no login without the server";

    const Shot waiting(kScreenshots / "unreachable-login-waits.png");
    const Shot retrying(kScreenshots / "unreachable-retrying.png");
    ASSERT_TRUE(healthy.loaded() && waiting.loaded() && retrying.loaded());
    // The loading HUD in the middle from the tap on; the status message along the top once the
    // first round failed.
    EXPECT_GT(waiting.differenceIn(healthy, 0.4, 0.6), 0.01);
    EXPECT_EQ(waiting.differenceIn(healthy, 0.0, 0.12), 0.0);
    EXPECT_GT(retrying.differenceIn(healthy, 0.0, 0.12), 0.01);
}

TEST_F(PlayerFailuresIntegrationTest, ABrokenConfigurationIsNamedAndTheSDKStaysOff) {
    const Shot healthy = healthyStart("broken-configuration");
    const auto bundle = bundleFor(server.baseUrl());
    const fs::path configFile = resourcesOf(*bundle) / "sdk-config.json";
    fs::remove(configFile);
    std::ofstream(configFile) << R"({"textsFileName": )";
    server.control("DELETE", "received");

    const Played played = play(*bundle, answeredContainer("broken"), R"([
        {"call": "init"}, {"wait": "initResult"}, {"pause_ms": 1500},
        {"call": "login"},
        {"call": "roleReport", "type": 1, "json": {"ZoneID": "1", "RoleID": "r"}},
        {"pause_ms": 1500}, {"screenshot": "broken-configuration"}
    ])");
    EXPECT_EQ(played.callbacks, (std::vector<std::string>{"initResult"}));
    const std::string& log = played.run.standardError;
    EXPECT_NE(log.find("BundleResourceLoader: " + configFile.string() +
                       ": the 18 bytes are neither JSON nor key-prefixed XOR JSON"),
              std::string::npos)
        << log;
    // The role report got its failure answer from the switched-off SDK.
    EXPECT_NE(log.find("支付回调 0"), std::string::npos) << log;
    EXPECT_TRUE(server.received().empty()) << "the SDK sent nothing";

    const Shot shot(kScreenshots / "broken-configuration.png");
    ASSERT_TRUE(healthy.loaded() && shot.loaded());
    EXPECT_GT(shot.differenceIn(healthy, 0.35, 0.65), 0.05) << "the alert in the middle";
}

TEST_F(PlayerFailuresIntegrationTest, AnUnwritableContainerKeepsTheLoginForTheRun) {
    // A regular file where the container's parent should be: nothing can be created under it,
    // not even as root. The tracking question cannot be kept either, so init waits for it.
    std::ofstream(folder.path() / "blocker") << "not a folder";
    const fs::path container = folder.path() / "blocker" / "container";
    const auto bundle = bundleFor(server.baseUrl());
    const Played played = play(*bundle, container, R"([
        {"call": "init"}, {"wait": "initResult"},
        {"call": "login"}, {"wait": "login", "timeout_ms": 40000},
        {"pause_ms": 1500}, {"screenshot": "unwritable-container"}
    ])");
    EXPECT_EQ(played.callbacks, (std::vector<std::string>{"initResult", "login"}));
    const std::string& log = played.run.standardError;
    EXPECT_NE(log.find("AppContainer: cannot create " + container.string() + "/"),
              std::string::npos)
        << log;
    // The session's own line goes to the console on stdout; stderr names the failed write.
    EXPECT_NE(log.find("UserDefaults: cannot create folder " + container.string()),
              std::string::npos)
        << log;
    EXPECT_TRUE(Shot(kScreenshots / "unwritable-container.png").loaded());
}

}  // namespace
