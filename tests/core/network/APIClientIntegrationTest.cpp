// The API client against publisher-server, through the real transport: what arrives on the
// server (paths, keys, envelope), how answers are sorted, resends, expired sessions, and the
// init host rotation.

#include "core/network/APIClient.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/network/APIError.h"
#include "core/network/CurlHTTPTransport.h"
#include "core/network/HostRotation.h"
#include "core/session/SessionStore.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/NetworkMonitor.h"
#include "foundation/encoding/Digest.h"
#include "foundation/encoding/Gzip.h"
#include "foundation/logging/LogDestination.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/FakePathSource.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/WireConfig.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::MainLoop;
using Outcome = std::variant<json, platform::Error>;

// The configuration file as the server reads it: the names on the wire, independent of the
// client's tables.
const json& wire() {
    return testsupport::WireConfig::file();
}
std::string key(const char* entry) {
    return testsupport::WireConfig::text(entry);
}
std::string serverPath(const std::string& property) {
    return testsupport::WireConfig::serverPath(property);
}
std::string initPath() {
    return key("hostURLFormat").substr(2);
}
std::vector<std::string> commonKeys() {
    std::vector<std::string> keys;
    for (const auto& [field, name] : wire()["commonParametersKeyMap"].items()) {
        keys.push_back(name);
    }
    return keys;
}

platform::NetworkPath satisfiedPath() {
    platform::NetworkPath path;
    path.status = platform::NetworkPath::Status::satisfied;
    path.interfaces = {{"eth0", platform::InterfaceType::wired}};
    return path;
}

class APIClientIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.useTestClock();
        server.start();
        config.setEndpointPaths(std::nullopt);
        config.setBaseURLHash(Digest::md5HexOfText(config.baseURL()));
        monitor.startMonitoring(nullptr);
        ASSERT_TRUE(loop.runUntil([&] { return monitor.isReachable(); }));
        useHosts({server.baseUrl()});
    }
    void TearDown() override {
        client.reset();
        loop.runUntilIdle();
        loop.useRealClock();
    }

    void useHosts(std::vector<std::string> hosts) {
        client.reset();
        rotation = std::make_unique<HostRotation>(std::move(hosts), defaults);
        client = std::make_unique<APIClient>(config, sessions, transport, *rotation, monitor);
    }

    // Starts a call and runs the main loop, moving the test clock over resend and init-pass
    // delays, until the call ends; checks that it ended exactly once. A call still open after
    // kAwaitPatience of test time fails the test (an init refused by every host passes over them
    // for ever).
    static constexpr std::chrono::seconds kAwaitPatience = 15min;

    Outcome await(
        const std::function<void(RequestBuilder::Success, RequestBuilder::Failure)>& start) {
        auto outcome = std::make_shared<std::optional<Outcome>>();
        auto calls = std::make_shared<int>(0);
        start(
            [outcome, calls](json response) {
                ++*calls;
                *outcome = std::move(response);
            },
            [outcome, calls](platform::Error error) {
                ++*calls;
                *outcome = std::move(error);
            });
        for (auto waited = 0s; !*outcome; waited += 2s) {
            const bool moved = loop.runUntil([&] {
                return outcome->has_value() || transport.waitingRetries() > 0 ||
                       client->waitingInitRounds() > 0;
            });
            if (!moved) {
                ADD_FAILURE() << "the call never ended";
                return platform::Error{"test", 0, "no outcome"};
            }
            if (!*outcome && waited >= kAwaitPatience) {
                ADD_FAILURE() << "the call did not end within " << kAwaitPatience.count()
                              << " s of test time";
                return platform::Error{"test", 0, "no outcome"};
            }
            if (!*outcome) {
                loop.advance(2s);
            }
        }
        loop.runUntilIdle();
        EXPECT_EQ(*calls, 1) << "a call ends exactly once";
        return **outcome;
    }

    static json succeeded(const Outcome& outcome) {
        if (const auto* error = std::get_if<platform::Error>(&outcome)) {
            ADD_FAILURE() << "failed: " << error->domain << " " << error->code << " "
                          << error->message;
            return json();
        }
        return std::get<json>(outcome);
    }
    static platform::Error failed(const Outcome& outcome) {
        if (const auto* response = std::get_if<json>(&outcome)) {
            ADD_FAILURE() << "succeeded: " << response->dump();
            return {};
        }
        return std::get<platform::Error>(outcome);
    }

    void init() {
        succeeded(await([&](auto s, auto f) { client->requestInit(s, f); }));
    }
    void registerUser(const std::string& name, const std::string& password = "secret") {
        succeeded(await([&](auto s, auto f) {
            client->registerAccount(name, Digest::md5HexOfText(password), s, f);
        }));
    }
    json received(const std::string& path) const { return server.received(path); }
    json lastParams(const std::string& path) const {
        const json requests = received(path);
        return requests.empty() ? json() : requests.back()["params"];
    }

    MainLoop& loop = MainLoop::shared();
    SDKConfig& config = SDKConfig::shared();
    testsupport::TempDir container;
    testsupport::ScopedEnvironment containerEnvironment{"APP_CONTAINER", container.path().string()};
    testsupport::PublisherServerProcess server;
    platform::UserDefaults defaults{container.path() / "defaults.json"};
    NetworkMonitor monitor{
        [] { return std::make_shared<platform::FakePathSource>(satisfiedPath()); }};
    CurlHTTPTransport transport;
    SessionStore sessions{defaults, platform::Keychain::shared()};
    std::unique_ptr<HostRotation> rotation;
    std::unique_ptr<APIClient> client;
};

TEST_F(APIClientIntegrationTest, TheEnvelopeCarriesTheTimeStampAndTheLoggedInUser) {
    init();
    const json initParams = lastParams(initPath());
    ASSERT_TRUE(initParams.is_object());
    const long sent = std::stol(initParams.at(key("timestampKey")).get<std::string>());
    const long now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_LE(std::abs(now - sent), 5);
    EXPECT_FALSE(initParams.contains(key("userKey"))) << "nobody is logged in yet";
    EXPECT_TRUE(initParams[key("deviceKey")][key("initDeviceValueKey")].is_object());

    registerUser("envelope_user");
    const auto user = sessions.currentUser();
    ASSERT_TRUE(user);
    succeeded(await([&](auto s, auto f) { client->tokenLogin(s, f); }));
    const json tokenParams = lastParams(serverPath("tokenLoginPath"));
    EXPECT_EQ(tokenParams[key("userKey")],
              (json{{key("idKey"), *user->userId}, {key("tokenKey"), *user->token}}));

    UserAccount bare;
    bare.userId = "77";
    sessions.saveCurrentUser(bare);
    EXPECT_EQ(client->parametersWithSession(json{{"a", 1}})[key("userKey")],
              (json{{key("idKey"), "77"}, {key("tokenKey"), ""}}))
        << "a user without a token sends the empty text";
}

TEST_F(APIClientIntegrationTest, TwoSendsOfTheSameParametersDifferInBytesAndSignature) {
    const std::string text = R"({"same": "parameters"})";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto first = std::get<HTTPRequest>(client->requestWithURL("http://h/p", {bytes, text.size()}));
    auto second = std::get<HTTPRequest>(client->requestWithURL("http://h/p", {bytes, text.size()}));
    EXPECT_NE(first.body, second.body);
    EXPECT_NE(first.url, second.url);
    EXPECT_EQ(*Gzip::headerRestored(first.body), *Gzip::headerRestored(second.body));
    EXPECT_EQ(first.url,
              "http://h/p?sign=" + Digest::md5HexWithSalt(first.body, config.baseURLHash()));
    EXPECT_EQ(first.method, key("httpMethod"));
    EXPECT_EQ(first.headers, (std::vector<std::pair<std::string, std::string>>{
                                 {key("firstHeaderName"), key("firstHeaderValue")},
                                 {key("secondHeaderName"), key("secondHeaderValue")}}));
}

TEST_F(APIClientIntegrationTest, TheServerRefusesABadSignatureAndAStaleTimeStampOnceWithAMessage) {
    init();
    const std::string url = server.baseUrl() + serverPath("guestLoginPath");
    // With the retries the request builder gives the transport: a refusal must not be resent.
    auto sendRaw = [&](HTTPRequest request) {
        std::optional<Outcome> outcome;
        transport.sendRequest(
            std::move(request),
            [](std::span<const std::uint8_t> body) { return Gzip::headerRestored(body); },
            [&](json answer) { outcome = std::move(answer); },
            [&](platform::Error e) { outcome = std::move(e); }, 6);
        EXPECT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(platform::Error{"test", -1, "no answer"});
    };
    auto refusalMessage = [](const Outcome& outcome) {
        const json* answer = std::get_if<json>(&outcome);
        EXPECT_TRUE(answer) << "delivered as an answer, not a transport failure";
        if (!answer) {
            return std::string();
        }
        EXPECT_EQ(answer->value(key("statusKey"), ""), key("statusError")) << *answer;
        return answer->value(key("messageKey"), "");
    };
    auto bodyOf = [](const json& params) { return params.dump(2); };
    auto bytes = [](const std::string& text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    auto occurrences = [](const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    };

    const std::string fresh = bodyOf(client->parametersWithSession(json::object()));
    auto tampered = std::get<HTTPRequest>(client->requestWithURL(url, bytes(fresh)));
    tampered.url.back() = tampered.url.back() == '0' ? '1' : '0';
    EXPECT_NE(refusalMessage(sendRaw(tampered)).find("signature"), std::string::npos);

    json stale = client->parametersWithSession(json::object());
    stale[key("timestampKey")] =
        std::to_string(std::stol(stale[key("timestampKey")].get<std::string>()) - 3600);
    const std::string clock = refusalMessage(
        sendRaw(std::get<HTTPRequest>(client->requestWithURL(url, bytes(bodyOf(stale))))));
    EXPECT_NE(clock.find("device clock is 60 minutes behind"), std::string::npos) << clock;

    const std::string log = server.log();
    EXPECT_EQ(occurrences(log, "rejected: the signature does not match"), 1u) << log;
    EXPECT_EQ(occurrences(log, "rejected: The device clock"), 1u) << log;
    EXPECT_TRUE(received(serverPath("guestLoginPath")).empty()) << "refusals are not journaled";

    const Outcome accepted =
        sendRaw(std::get<HTTPRequest>(client->requestWithURL(url, bytes(fresh))));
    ASSERT_TRUE(std::holds_alternative<json>(accepted))
        << "the same body correctly signed is accepted";
    const json journal = received(serverPath("guestLoginPath"));
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0]["outcome"], "accepted");
}

TEST_F(APIClientIntegrationTest, AnswersAreSortedByTheirStatus) {
    init();
    std::vector<std::string> alerts;
    client->setServerAlertHandler([&alerts](const std::string& text) { alerts.push_back(text); });
    const std::string guestPath = serverPath("guestLoginPath");
    const std::string apiDomain = key("apiErrorDomain");
    const long retryCode = std::stol(key("retryErrorCode"));
    struct Case {
        std::string name;
        json fault;
        std::optional<platform::Error> error;  // nothing: success
        std::size_t sends;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"server error",
         {{"kind", "error"}, {"text", "nope"}},
         platform::Error{apiDomain, retryCode, "nope"},
         1,
         ""},
        {"unknown status",
         {{"kind", "unknown_status"}},
         platform::Error{apiDomain, APIError::kUnknownStatus, key("unknownStatusErrorText")},
         1,
         ""},
        {"JSON array", {{"kind", "array"}}, platform::Error{"NetworkCore", -30002, ""}, 1, ""},
        {"empty body", {{"kind", "empty"}}, platform::Error{"NetworkCore", -30001, ""}, 1, ""},
        {"not JSON", {{"kind", "non_json"}}, platform::Error{"NetworkCore", -30002, ""}, 1, ""},
        {"not gzip",
         {{"kind", "non_json"}, {"raw", true}},
         platform::Error{"NetworkCore", -30002, ""},
         1,
         ""},
        {"redirect",
         {{"kind", "redirect"}, {"text", server.baseUrl() + guestPath}},
         std::nullopt,
         2,
         ""},
        {"success with alert",
         {{"kind", "alert"}, {"text", "hello there"}},
         std::nullopt,
         1,
         "hello there"},
        {"login answer without user",
         {{"kind", "merge"}, {"body", {{key("userKey"), nullptr}}}},
         platform::Error{apiDomain, APIError::kInvalidLoginAnswer,
                         key("invalidLoginAnswerErrorText")},
         1,
         ""},
        {"login answer with empty token",
         {{"kind", "merge"}, {"body", {{key("userKey"), {{"token", ""}}}}}},
         platform::Error{apiDomain, APIError::kInvalidLoginAnswer,
                         key("invalidLoginAnswerErrorText")},
         1,
         ""},
        {"token expired without stored user",
         {{"kind", "token_expired"}},
         platform::Error{apiDomain, APIError::kSessionExpired, key("sessionExpiredErrorText")},
         1,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.control("DELETE", "received");
        sessions.clearCurrentUser();
        alerts.clear();
        server.queueFault(guestPath, c.fault);
        const Outcome outcome = await([&](auto s, auto f) { client->guestLogin(s, f); });
        EXPECT_EQ(received(guestPath).size(), c.sends);
        if (c.error) {
            const platform::Error error = failed(outcome);
            EXPECT_EQ(error.domain, c.error->domain);
            EXPECT_EQ(error.code, c.error->code);
            if (!c.error->message.empty()) {
                EXPECT_EQ(error.message, c.error->message);
            }
            EXPECT_FALSE(sessions.currentUser()) << "a failed login stores nobody";
        } else {
            succeeded(outcome);
            EXPECT_TRUE(sessions.currentUser());
        }
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty());
        } else {
            EXPECT_EQ(alerts, (std::vector<std::string>{c.alert}));
        }
        EXPECT_TRUE(received(serverPath("accountLoginPath")).empty());
    }
}

TEST_F(APIClientIntegrationTest, RedirectsEndAfterFive) {
    init();
    const std::string guestPath = serverPath("guestLoginPath");
    server.queueFault(guestPath, {{"kind", "redirect"}, {"text", server.baseUrl() + guestPath}},
                      10);
    const platform::Error error = failed(await([&](auto s, auto f) { client->guestLogin(s, f); }));
    EXPECT_EQ(error.code, APIError::kTooManyRedirects);
    EXPECT_EQ(received(guestPath).size(), 6u);
}

TEST_F(APIClientIntegrationTest, AStatus500IsSentSevenTimesTwoSecondsApartThenFails) {
    init();
    const std::string path = serverPath("guestLoginPath");
    server.queueFault(path, {{"kind", "status"}, {"status", 500}}, 7);
    std::optional<platform::Error> error;
    client->guestLogin([](json) { ADD_FAILURE() << "no success expected"; },
                       [&](platform::Error e) { error = e; });
    for (std::size_t sent = 1; sent <= 6; ++sent) {
        ASSERT_TRUE(loop.runUntil([&] { return transport.waitingRetries() == 1; }));
        EXPECT_EQ(received(path).size(), sent);
        loop.advance(1999ms);
        EXPECT_EQ(transport.waitingRetries(), 1u);
        loop.advance(1ms);
    }
    ASSERT_TRUE(loop.runUntil([&] { return error.has_value(); }));
    EXPECT_EQ(*error, (platform::Error{"NetworkCore", 500,
                                       "HTTPError\xEF\xBC\x8C"
                                       "code: 500"}));
    const json requests = received(path);
    ASSERT_EQ(requests.size(), 7u);
    for (const auto& request : requests) {
        EXPECT_EQ(request["params"], requests[0]["params"]) << "every resend carries the same body";
    }
}

TEST_F(APIClientIntegrationTest, ARefusedConnectionFailsWithTheConnectionError) {
    init();
    useHosts(
        {"http://127.0.0.1:" + std::to_string(testsupport::ScriptedHttpListener::unusedPort())});
    const platform::Error error = failed(await([&](auto s, auto f) { client->guestLogin(s, f); }));
    EXPECT_EQ(error.domain, HTTPTransport::kConnectionErrorDomain);
    EXPECT_EQ(error.code, 7);
}

TEST_F(APIClientIntegrationTest, AnExpiredSessionIsRenewedOncePerCall) {
    init();
    registerUser("renewing_user", "pw-1");
    const std::string rolePath = serverPath("roleReportPath");
    const std::string loginPath = serverPath("accountLoginPath");
    const json role = {{"server_id", "1"}, {"role_id", "r1"}};

    server.expireTokens();
    const std::string oldToken = *sessions.currentUser()->token;
    succeeded(await([&](auto s, auto f) { client->submitRoleInfo(role, s, f); }));
    EXPECT_EQ(received(rolePath).size(), 2u);
    EXPECT_EQ(received(loginPath).size(), 1u);
    EXPECT_EQ(lastParams(loginPath)[key("passwordKey")], Digest::md5HexOfText("pw-1"));
    EXPECT_NE(*sessions.currentUser()->token, oldToken) << "the renewed session is stored";

    server.queueFault(rolePath, {{"kind", "token_expired"}}, 2);
    const platform::Error again =
        failed(await([&](auto s, auto f) { client->submitRoleInfo(role, s, f); }));
    EXPECT_EQ(again.code, APIError::kSessionExpired);
    EXPECT_EQ(received(rolePath).size(), 4u);
    EXPECT_EQ(received(loginPath).size(), 2u) << "at most one renewal per call";

    server.expireTokens();
    succeeded(await([&](auto s, auto f) { client->tokenLogin(s, f); }));
    EXPECT_EQ(received(serverPath("tokenLoginPath")).size(), 1u)
        << "the account login answers an expired token login";
    EXPECT_EQ(received(loginPath).size(), 3u);

    UserAccount withoutPassword = *sessions.currentUser();
    withoutPassword.password.reset();
    sessions.saveCurrentUser(withoutPassword);
    server.expireTokens();
    const platform::Error unrenewable =
        failed(await([&](auto s, auto f) { client->submitRoleInfo(role, s, f); }));
    EXPECT_EQ(unrenewable.code, APIError::kSessionExpired);
    EXPECT_EQ(received(loginPath).size(), 3u) << "no password, no login attempt";
}

TEST_F(APIClientIntegrationTest, EveryCallReachesItsPathWithItsKeys) {
    init();
    registerUser("table_user", "pw");
    const std::string phone = "5550123";
    const std::string area = "+1";
    succeeded(await(
        [&](auto s, auto f) { client->sendCode(key("smsCodeTypeBindPhone"), phone, area, s, f); }));
    const std::string bindCode = server.lastSmsCode(phone);

    using Start = std::function<void(RequestBuilder::Success, RequestBuilder::Failure)>;
    struct Case {
        std::string name;
        std::string path;
        bool common;
        std::vector<std::string> keys;
        Start start;
    };
    const std::string digest = Digest::md5HexOfText("pw");
    const json role = {{"server_id", "1"}, {"role_id", "r1"}, {"role_name", "Hero"}};
    const json order = {{"product_id", "gem.small"}, {"price", "0.99"}};
    const json receipt = {{"order_no", "none"}, {"receipt", "x"}};
    const std::vector<Case> cases = {
        {"bind phone",
         serverPath("bindPhonePath"),
         true,
         {key("phoneKey"), key("smsCodeKey"), key("areaCodeKey")},
         [&](auto s, auto f) { client->bindPhone(phone, bindCode, area, s, f); }},
        {"guest login",
         serverPath("guestLoginPath"),
         true,
         {},
         [&](auto s, auto f) { client->guestLogin(s, f); }},
        {"account login",
         serverPath("accountLoginPath"),
         true,
         {key("accountNameKey"), key("passwordKey")},
         [&](auto s, auto f) { client->loginWithAccount("table_user", digest, s, f); }},
        {"register",
         serverPath("registerPath"),
         true,
         {key("accountNameKey"), key("passwordKey")},
         [&](auto s, auto f) { client->registerAccount("table_user_2", digest, s, f); }},
        {"token login",
         serverPath("tokenLoginPath"),
         true,
         {key("userKey")},
         [&](auto s, auto f) { client->tokenLogin(s, f); }},
        {"facebook login",
         serverPath("guestLoginPath"),
         true,
         {key("thirdPartyLoginKey")},
         [&](auto s, auto f) { client->facebookLogin("fb1", "fbt", "fba", "n1", s, f); }},
        {"vk login",
         serverPath("guestLoginPath"),
         true,
         {key("thirdPartyLoginKey")},
         [&](auto s, auto f) { client->vkLogin("vk1", "vkt", s, f); }},
        {"channel login",
         serverPath("guestLoginPath"),
         true,
         {key("thirdPartyLoginKey")},
         [&](auto s, auto f) { client->channelLogin("ch1", "cht", s, f); }},
        {"bind facebook",
         serverPath("facebookLoginPath"),
         true,
         {key("thirdPartyLoginKey")},
         [&](auto s, auto f) { client->bindFacebook("fb2", "fbt", "fba", "n2", s, f); }},
        {"bind vk",
         serverPath("vkBindPath"),
         true,
         {key("thirdPartyLoginKey")},
         [&](auto s, auto f) { client->bindVK("vk2", "vkt", s, f); }},
        {"send code",
         serverPath("sendSmsCodePath"),
         true,
         {key("phoneKey"), key("smsTypeKey"), key("areaCodeKey")},
         [&](auto s, auto f) {
             client->sendCode(key("smsCodeTypePhoneLogin"), phone, area, s, f);
         }},
        {"phone login",
         serverPath("phoneLoginPath"),
         true,
         {key("phoneKey"), key("smsCodeKey"), key("areaCodeKey"), key("accountNameKey")},
         [&](auto s, auto f) {
             client->phoneLogin(phone, server.lastSmsCode(phone), area, "table_user", s, f);
         }},
        {"reset password",
         serverPath("resetPasswordPath"),
         true,
         {key("phoneKey"), key("smsCodeKey"), key("newPasswordKey"), key("areaCodeKey")},
         [&](auto s, auto f) { client->resetPassword(phone, "000000", area, digest, s, f); }},
        {"change password",
         serverPath("changePasswordPath"),
         true,
         {key("oldPasswordKey"), key("newPasswordKey")},
         [&](auto s, auto f) { client->changePassword(digest, digest, s, f); }},
        {"role report",
         serverPath("roleReportPath"),
         false,
         {"server_id", "role_id", "role_name"},
         [&](auto s, auto f) { client->submitRoleInfo(role, s, f); }},
        {"typed report",
         serverPath("reportPath"),
         true,
         {key("typeKey"), key("reportValueKey")},
         [&](auto s, auto f) { client->reportWithType("level", "12", s, f); }},
        {"typed query",
         serverPath("reportQueryPath"),
         true,
         {key("typedQueryKey1"), key("typedQueryKey2"), key("typedQueryKey3")},
         [&](auto s, auto f) { client->queryWithType("level", "12", "max", s, f); }},
        {"game order",
         serverPath("createOrderPath"),
         false,
         {"product_id", "price"},
         [&](auto s, auto f) { client->createOrder(false, order, s, f); }},
        {"web order",
         serverPath("webCreateOrderPath"),
         false,
         {"product_id", "price"},
         [&](auto s, auto f) { client->createOrder(true, order, s, f); }},
        {"receipt",
         serverPath("verifyReceiptPath"),
         false,
         {"order_no", "receipt"},
         [&](auto s, auto f) { client->verifyReceipt(receipt, s, f); }},
        {"order status",
         serverPath("orderStatusPath"),
         false,
         {key("idKey"), key("orderQueryExtraKey")},
         [&](auto s, auto f) { client->queryOrderStatus(false, "none", s, f, 1); }},
        {"web order status",
         serverPath("webOrderStatusPath"),
         false,
         {key("idKey"), key("orderQueryExtraKey")},
         [&](auto s, auto f) { client->queryOrderStatus(true, "none", s, f, 1); }},
        {"push connection",
         serverPath("pushConnectionInfoPath"),
         false,
         {key("userKey")},
         [&](auto s, auto f) { client->fetchPushConnectionInfo(s, f); }},
        {"delete account",
         serverPath("deleteAccountPath"),
         true,
         {key("userKey")},
         [&](auto s, auto f) { client->deleteAccount(s, f); }},
    };
    std::set<std::string> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = received(c.path).size();
        await(c.start);
        ASSERT_EQ(received(c.path).size(), before + 1) << c.path;
        const json params = lastParams(c.path);
        EXPECT_TRUE(params.contains(key("timestampKey")));
        for (const std::string& expected : c.keys) {
            EXPECT_TRUE(params.contains(expected)) << expected << " missing from " << params.dump();
        }
        for (const std::string& common : commonKeys()) {
            EXPECT_EQ(params.contains(common), c.common) << common;
        }
        covered.insert(c.path);
    }
    // The attribution upload has no blocks: wait for it on the server.
    client->uploadAttributionValue("campaign-7");
    const std::string attribution = serverPath("attributionValuePath");
    ASSERT_TRUE(loop.runUntil([&] { return !received(attribution).empty(); }));
    EXPECT_EQ(lastParams(attribution)[key("attributionValueKey")], "campaign-7");
    covered.insert(attribution);
    covered.insert(initPath());
    for (const auto& [entry, path] : wire()["serverEndpointPaths"].items()) {
        EXPECT_TRUE(covered.count(path.get<std::string>())) << "no call reached " << path;
    }
    const json facebook =
        received(serverPath("guestLoginPath"))[1]["params"][key("thirdPartyLoginKey")];
    EXPECT_EQ(facebook, (json{{key("loginPlatformKey"), key("loginPlatformFacebook")},
                              {key("userKey"),
                               {{key("idKey"), "fb1"},
                                {key("tokenKey"), "fbt"},
                                {key("authTokenKey"), "fba"},
                                {key("nonceKey"), "n1"}}}}));
}

// Keeps every logged message.
class CapturingDestination : public LogDestination {
  public:
    explicit CapturingDestination(ConstructionKey key) : LogDestination(key, LogTexts::shared()) {
        setMinimumLevel(LogLevels::kError);
        setAsynchronous(false);
    }
    std::string send(const LogRecord& record) override {
        std::lock_guard lock(mutex_);
        messages_.push_back(record.message());
        return record.message();
    }
    std::vector<std::string> messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

TEST_F(APIClientIntegrationTest, LoggedParametersAndAnswersHideSecrets) {
    auto capture = LogDestination::make<CapturingDestination>();
    SDKLogger::shared().addDestination(capture);
    init();  // its answer carries the signing salt
    registerUser("masked_user", "hidden-pw");
    const std::string phone = "5550199";
    succeeded(await(
        [&](auto s, auto f) { client->sendCode(key("smsCodeTypeBindPhone"), phone, "+1", s, f); }));
    const std::string code = server.lastSmsCode(phone);
    succeeded(await([&](auto s, auto f) { client->bindPhone(phone, code, "+1", s, f); }));
    succeeded(await([&](auto s, auto f) {
        client->facebookLogin("fb-9", "fb-secret-token", "fb-auth-token", "fb-nonce-value", s, f);
    }));
    SDKLogger::shared().removeDestination(capture);

    const auto user = sessions.currentUser();
    ASSERT_TRUE(user && user->token);
    const std::vector<std::string> secrets = {Digest::md5HexOfText("hidden-pw"),
                                              *user->token,
                                              "fb-secret-token",
                                              "fb-auth-token",
                                              "fb-nonce-value",
                                              std::string("\"") + code + "\"",
                                              config.baseURLHash()};
    const auto messages = capture->messages();
    ASSERT_GE(messages.size(), 8u) << "every request and answer is logged";
    bool masked = false;
    for (const auto& message : messages) {
        for (const auto& secret : secrets) {
            EXPECT_EQ(message.find(secret), std::string::npos) << secret << " in: " << message;
        }
        masked = masked || message.find("***") != std::string::npos;
    }
    EXPECT_TRUE(masked);
}

TEST_F(APIClientIntegrationTest, InitFillsTheConfigurationAndRemembersTheHost) {
    const std::string saltBefore = config.baseURLHash();
    useHosts({"http://127.0.0.1:" + std::to_string(testsupport::ScriptedHttpListener::unusedPort()),
              server.baseUrl()});
    client->setRetryCount(0);
    const json answer = succeeded(await([&](auto s, auto f) { client->requestInit(s, f); }));
    ASSERT_TRUE(config.endpointPaths());
    EXPECT_EQ(config.endpointPaths()->guestLoginPath, serverPath("guestLoginPath"));
    EXPECT_EQ(config.baseURLHash(),
              answer[key("sdkSchemePrefix")][key("initResponseValueKey")].get<std::string>())
        << "the server's salt signs what follows";
    EXPECT_NE(config.baseURLHash(), saltBefore);
    EXPECT_EQ(rotation->index(), 1u);
    EXPECT_EQ(rotation->storedIndex(), 1);

    succeeded(await([&](auto s, auto f) { client->guestLogin(s, f); }));
    const std::string deviceIdKey = wire()["commonParametersKeyMap"]["deviceIdentifier"];
    EXPECT_EQ(lastParams(serverPath("guestLoginPath"))[deviceIdKey],
              answer[key("deviceKey")][key("idKey")])
        << "the device id the init answer gave is sent from then on";
}

TEST_F(APIClientIntegrationTest, AnInitEveryHostRefusesFailsTheWaitInsteadOfRunningOut) {
    useHosts(
        {"http://127.0.0.1:" + std::to_string(testsupport::ScriptedHttpListener::unusedPort())});
    client->setRetryCount(0);
    EXPECT_NONFATAL_FAILURE(await([&](auto s, auto f) { client->requestInit(s, f); }),
                            "did not end within");
}

TEST_F(APIClientIntegrationTest, InitPassesOverEveryHostOnceThenWaitsLongerEachTime) {
    std::atomic<int> firstHostSends{0};
    std::atomic<int> secondHostSends{0};
    testsupport::ScriptedHttpListener first([&](const auto&, std::size_t) {
        ++firstHostSends;
        return testsupport::ScriptedHttpListener::Reply{503};
    });
    testsupport::ScriptedHttpListener second([&](const auto&, std::size_t) {
        ++secondHostSends;
        return testsupport::ScriptedHttpListener::Reply{503};
    });
    // Starts at the second host, so the pass wraps around to the first.
    useHosts({first.url(""), second.url("")});
    rotation->advance();
    client->setRetryCount(0);
    bool ended = false;
    int failedRounds = 0;
    client->requestInit([&](json) { ended = true; }, [&](platform::Error) { ended = true; },
                        [&] { ++failedRounds; });
    std::vector<std::pair<int, int>> sendsPerPass;
    std::chrono::milliseconds delay = APIClient::kFirstInitRoundDelay;
    for (int pass = 0; pass < 6; ++pass) {
        ASSERT_TRUE(loop.runUntil([&] { return client->waitingInitRounds() == 1; }));
        sendsPerPass.emplace_back(firstHostSends.load(), secondHostSends.load());
        EXPECT_EQ(failedRounds, pass + 1) << "each failed pass is told once";
        const int sendsBefore = firstHostSends.load() + secondHostSends.load();
        loop.advance(delay - 1ms);
        EXPECT_EQ(client->waitingInitRounds(), 1u) << "pass " << pass << " started early";
        EXPECT_EQ(firstHostSends.load() + secondHostSends.load(), sendsBefore);
        // The next pass starts at the deadline; its sends run on the transport's thread, and
        // the pass may even have ended again by the time the loop returns.
        loop.advance(1ms);
        EXPECT_TRUE(loop.runUntil([&] {
            return firstHostSends.load() + secondHostSends.load() > sendsBefore;
        })) << "pass "
            << pass + 1 << " did not start at its deadline";
        delay = std::min(delay * 2, APIClient::kMaxInitRoundDelay);
    }
    EXPECT_EQ(sendsPerPass,
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}));
    EXPECT_EQ(delay, APIClient::kMaxInitRoundDelay);
    EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace sdk
