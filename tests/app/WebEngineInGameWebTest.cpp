// The built game opens a web page through the web engine's module, loaded only then.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/support/ServerBoundBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextLines.h"
#include "tests/support/WireConfig.h"

namespace {

using nlohmann::json;
using testsupport::GameProcess;
using testsupport::ScriptedHttpListener;
using testsupport::WireConfig;

// Tells whether a line of the process's memory map holds the text. Linux lists mapped files there
// by path, so a loaded module shows up by its file name. The process must still be running when
// this is asked.
bool mapsName(pid_t pid, const std::string& text) {
    for (const std::string& line : testsupport::linesOf("/proc/" + std::to_string(pid) + "/maps")) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(WebEngineInGameWebTest, APageTheServerAsksForLoadsThroughTheModuleInTheGame) {
    // Skipping returns from the test here, before the server or the game is started.
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "web pages need a display";
    }
    ScriptedHttpListener pages([](const ScriptedHttpListener::Request&, std::size_t) {
        return ScriptedHttpListener::Reply(200, "<title>notice</title><p>maintenance</p>",
                                           {{"Content-Type", "text/html"}});
    });
    testsupport::PublisherServerProcess server;
    server.start();
    // The init answer asks the SDK to show a page.
    server.patchInit(
        {{WireConfig::file()["actionListKey"].get<std::string>(),
          json::array({{{"type", WireConfig::actionType(4)}, {"url", pages.url("/notice")}}})}});
    // Made from the running server's address, and before the game starts, which is told of this
    // bundle through its environment.
    const testsupport::ServerBoundBundle bundle(GameProcess::defaultExecutable().parent_path(),
                                                server.baseUrl(), server.configPath());
    testsupport::TempDir folder;
    const auto container = folder.path() / "container";
    std::filesystem::create_directories(container / "Library" / "Device");
    std::ofstream(container / "Library" / "Device" / "tracking.json") << R"({"status": "denied"})";
    const auto script = folder.path() / "script.json";
    // The pause of 60 seconds outlasts the 30-second wait below, so the script does not end while
    // the page is awaited.
    std::ofstream(script) << R"([{"call": "init"}, {"pause_ms": 60000}])";

    GameProcess::Options options;
    options.arguments = {"--headless", "--script", script.string()};
    options.environment = {{"APP_BUNDLE", bundle.path().string()},
                           {"APP_CONTAINER", container.string()}};
    GameProcess game(options);
    game.start();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Looks every 50 ms and leaves at the first request or at the limit, whichever comes first.
    while (pages.requestCount() == 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Has to stop the test on failure, since the first request is read by index below.
    ASSERT_GE(pages.requestCount(), 1u) << "the page was not requested\nserver log:\n"
                                        << server.log();
    EXPECT_EQ(pages.requests()[0].target, "/notice");
    // The request shows only that the page was fetched; the map shows that the module is in the
    // game's own process.
    EXPECT_TRUE(mapsName(game.pid(), "WebEngine.framework/WebEngine"));
    // Only the loading is looked at here; the game is stopped at once.
    kill(game.pid(), SIGKILL);
    // SIGKILL cannot be caught, so this wait does not sit out the script's pause.
    game.wait();
}

}  // namespace
