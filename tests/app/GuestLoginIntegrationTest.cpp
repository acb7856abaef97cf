/*
 * Plays scripts in the real game process against a real publisher server process and compares what
 * both sides recorded. The fixture starts the server, binds a copy of the bundle to it and
 * prepares a container folder; play() then runs the game once and returns the callbacks it wrote,
 * one JSON value per line. The server's list of received requests supplies the other half of each
 * check. Two plays within one test share the container and the server, which is how a second start
 * can find the user stored by the first.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameProcess.h"
#include "tests/support/OpenSslDigest.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ServerBoundBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextLines.h"
#include "tests/support/WireConfig.h"

namespace {

using nlohmann::json;

// The lower-case hex SHA-256 the game's journal keeps of a token.
std::string sha256Hex(const std::string& text) {
    return testsupport::opensslHexDigest(text, EVP_sha256());
}
using testsupport::GameProcess;
using testsupport::GameRun;

std::vector<json> callbacksIn(const std::filesystem::path& path) {
    std::vector<json> records;
    for (const std::string& line : testsupport::linesOf(path)) {
        // Parsing without exceptions turns a malformed line into a discarded value, so reading the
        // file does not stop halfway.
        records.push_back(json::parse(line, nullptr, false));
    }
    return records;
}

std::vector<std::string> callbackNames(const std::vector<json>& records) {
    std::vector<std::string> names;
    for (const json& record : records) {
        // A record without a name shows up as "?", which makes the comparison fail with a readable
        // list.
        names.push_back(record.value("callback", "?"));
    }
    return names;
}

// The built game, headless, against a publisher server of its own: what a player's first
// session does, from the game's script to the server's records.
class GuestLoginIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.start();
        // The scripts have no step that answers a login screen, so the login call must complete as
        // a guest by itself. The switch is set before the game starts and asks for it.
        server.patchFeatures({{config["featureSwitchesKeyMap"]["autoGuestLogin"], true}});
        // The bundle is bound to the address of the server started above, so the order of these
        // steps matters.
        bundle = std::make_unique<testsupport::ServerBoundBundle>(
            GameProcess::defaultExecutable().parent_path(), server.baseUrl(), server.configPath());
        // The player answered the tracking question before: init need not wait for it.
        const auto device = container / "Library" / "Device";
        std::filesystem::create_directories(device);
        std::ofstream(device / "tracking.json") << R"({"status": "denied"})";
    }

    // Plays the script once in the shared container; the callbacks it got, in order.
    std::vector<json> play(const std::string& script) {
        const auto scriptPath = folder.path() / "script.json";
        const auto callbacksPath = folder.path() / "callbacks.jsonl";
        std::ofstream(scriptPath) << script;
        GameProcess::Options options;
        options.arguments = {"--headless", "--script", scriptPath.string(), "--callbacks-out",
                             callbacksPath.string()};
        options.environment = {{"APP_BUNDLE", bundle->path().string()},
                               {"APP_CONTAINER", container.string()}};
        // This caps the whole run, while the timeouts in the script each cover a single wait.
        options.limit = std::chrono::milliseconds(20000);
        const GameRun run = GameProcess::run(options);
        EXPECT_EQ(run.exitCode, 0) << run.standardError << "\nserver log:\n" << server.log();
        EXPECT_FALSE(run.timedOut);
        // The callbacks are returned even after a failed expectation above, so callers check the
        // list of names before they index into it.
        return callbacksIn(callbacksPath);
    }

    std::string endpoint(const char* pathEntry) const {
        // The lookup takes two steps: the readable entry name gives the key used in the
        // configuration, and that key gives the path.
        return config["serverEndpointPaths"][config["endpointPathsKeyMap"][pathEntry]];
    }
    std::string initPath() const {
        const std::string format = config["hostURLFormat"];
        return format.substr(format.find("%@") + 2);
    }
    // The paths of the requests the server received, oldest first; each must have been accepted.
    std::vector<std::string> receivedPaths() const {
        std::vector<std::string> paths;
        for (const json& request : server.received()) {
            // A refused request fails the test but is still listed, so the comparison of paths
            // shows the full sequence.
            EXPECT_EQ(request["outcome"], "accepted") << request.dump();
            paths.push_back(request["path"]);
        }
        return paths;
    }

    const json& config = testsupport::WireConfig::file();
    testsupport::PublisherServerProcess server;
    testsupport::TempDir folder;
    // Members are initialized in the order they are declared, so this has to stay below the folder
    // it is built from.
    const std::filesystem::path container = folder.path() / "container";
    std::unique_ptr<testsupport::ServerBoundBundle> bundle;
};

constexpr const char* guestSessionScript = R"([
    {"call": "init"},
    {"wait": "initResult", "timeout_ms": 10000},
    {"call": "login"},
    {"wait": "login", "timeout_ms": 10000},
    {"call": "logout", "value": "bye"},
    {"wait": "logoutResult", "timeout_ms": 10000}
])";

TEST_F(GuestLoginIntegrationTest, AGuestLogsInThroughTheServerAndOut) {
    const std::vector<json> callbacks = play(guestSessionScript);
    ASSERT_EQ(callbackNames(callbacks),
              (std::vector<std::string>{"initResult", "login", "logoutResult"}));
    EXPECT_EQ(callbacks[0]["value"], true);
    // The script logged out with "bye", and the game is answered with an empty text.
    EXPECT_EQ(callbacks[2]["value"], "");

    // The game gets the user as a JSON text of exactly three keys.
    const json login = json::parse(callbacks[1]["value"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(login.is_object()) << callbacks[1].dump();
    ASSERT_EQ(login.size(), 3u) << login.dump();
    for (const char* key : {"uid", "name", "token"}) {
        ASSERT_TRUE(login[key].is_string()) << key << " in " << login.dump();
        EXPECT_FALSE(login[key].get<std::string>().empty()) << key;
    }
    EXPECT_EQ(login["token"], "***") << "the game's screen and journal never show the token";
    // The journal keeps the token's SHA-256 beside the masked text: 256 bits at four bits per hex
    // digit make 64 characters.
    EXPECT_EQ(callbacks[1].value("token_sha256", "").size(), 64u) << callbacks[1].dump();

    // Init, then one guest login from this device; a logout never calls the server.
    EXPECT_EQ(receivedPaths(), (std::vector<std::string>{initPath(), endpoint("guestLoginPath")}));
    const json guest = server.received(endpoint("guestLoginPath")).at(0)["params"];
    // The parameter's name on the wire comes from the configuration, so the test does not repeat
    // it.
    const std::string deviceKey = config["commonParametersKeyMap"]["deviceIdentifier"];
    EXPECT_FALSE(guest.value(deviceKey, "").empty()) << guest.dump();
}

TEST_F(GuestLoginIntegrationTest, TheNextStartLogsTheStoredUserInByToken) {
    const std::vector<json> first = play(guestSessionScript);
    ASSERT_EQ(callbackNames(first),
              (std::vector<std::string>{"initResult", "login", "logoutResult"}));
    const json user = json::parse(first[1]["value"].get<std::string>());

    // The game's own logout left the SDK's user logged in; the next start uses its token.
    server.control("DELETE", "received");
    // This script has no init call, yet the server is expected to see the init request before the
    // token login.
    const std::vector<json> second = play(R"([
        {"call": "login"},
        {"wait": "login", "timeout_ms": 10000}
    ])");
    ASSERT_EQ(callbackNames(second), (std::vector<std::string>{"login"}));
    const json again = json::parse(second[0]["value"].get<std::string>());
    EXPECT_EQ(again["uid"], user["uid"]);
    EXPECT_EQ(again["name"], user["name"]);
    EXPECT_EQ(again.value("token", ""), "***") << again.dump();

    // The received list was emptied after the first play, so these two requests belong to the
    // second start alone. A guest login here would mean that the stored user was not used.
    EXPECT_EQ(receivedPaths(), (std::vector<std::string>{initPath(), endpoint("tokenLoginPath")}));
    const json sent = server.received(endpoint("tokenLoginPath")).at(0)["params"];
    const json& session = sent[config["userKey"].get<std::string>()];
    EXPECT_EQ(session[config["idKey"].get<std::string>()], user["uid"]) << sent.dump();
    // The first start's journal masks the token, so the comparison goes through the hash: the
    // token the server received now is hashed and must equal the hash recorded then.
    EXPECT_EQ(sha256Hex(session[config["tokenKey"].get<std::string>()].get<std::string>()),
              first[1]["token_sha256"])
        << "the token the first start received logs the second in";
}

}  // namespace
