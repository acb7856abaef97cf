// How the API client sorts the answers of a scripted transport: statuses, alert texts, redirects
// and the renewal of an expired session, seen from the requests sent and the blocks called.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/APIClient.h"
#include "core/network/APIError.h"
#include "core/network/HostRotation.h"
#include "core/session/SessionStore.h"
#include "core/session/UserAccount.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/NetworkMonitor.h"
#include "foundation/encoding/Gzip.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/FakePathSource.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/core/network/ScriptedTransport.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using nlohmann::json;
using testing::ScriptedTransport;

const std::string kCallURL = "http://host.test/call";

std::string key(const std::optional<std::string> CoreStringTable::*entry) {
    return entryText(SDKConfig::shared().strings().*entry);
}

// A 200 answer whose body is the text as the server sends it: gzip with a masked header.
HTTPExchange answerText(const std::string& text) {
    auto body = Gzip::headerMasked(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_TRUE(body);
    return ScriptedTransport::answer(200, body.value_or(HTTPTransport::Bytes{}));
}
HTTPExchange answer(const json& object) {
    return answerText(object.dump());
}
HTTPExchange withStatus(const std::optional<std::string> CoreStringTable::*status,
                        json fields = json::object()) {
    fields[key(&CoreStringTable::statusKey)] = key(status);
    return answer(fields);
}

// The request's address without its signature, and the parameters its body carries.
std::string addressOf(const HTTPRequest& request) {
    return request.url.substr(0, request.url.find('?'));
}
json decoded(const HTTPTransport::Bytes& body) {
    auto text = Gzip::headerRestored(body);
    return text ? json::parse(text->begin(), text->end(), nullptr, false) : json();
}
json paramsOf(const HTTPRequest& request) {
    return decoded(request.body);
}
json objectIn(const HTTPExchange& exchange) {
    return decoded(exchange.body);
}

class AnswerDispatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EndpointPaths paths;
        paths.accountLoginPath = "/account";
        paths.tokenLoginPath = "/token";
        paths.roleReportPath = "/role";
        config.setEndpointPaths(paths);
        config.setBaseURLHash("salt");
        client.setServerAlertHandler(
            [this](const std::string& text) { journal.push_back("alert " + text); });
    }
    void TearDown() override {
        platform::MainLoop::shared().runUntilIdle();
        config.setEndpointPaths(std::nullopt);
    }

    RequestBuilder::Success recordSuccess() {
        return [this](json response) {
            journal.push_back("success");
            delivered = std::move(response);
        };
    }
    RequestBuilder::Failure recordFailure() {
        return [this](platform::Error e) {
            journal.push_back("failure");
            error = std::move(e);
        };
    }
    // Runs the main loop until the scripted answers are delivered.
    void deliver() {
        platform::MainLoop::shared().runUntilIdle();
        EXPECT_TRUE(transport.scriptUsedUp()) << "answers were left unsent";
    }
    std::vector<std::string> sentAddresses() const {
        std::vector<std::string> addresses;
        for (const HTTPRequest& request : transport.sent()) {
            addresses.push_back(addressOf(request));
        }
        return addresses;
    }

    SDKConfig& config = SDKConfig::shared();
    testsupport::ScopedContainer container;
    platform::UserDefaults defaults{container.path() / "defaults.json"};
    SessionStore sessions{defaults, platform::Keychain::shared()};
    NetworkMonitor monitor{[] { return std::make_shared<platform::FakePathSource>(); }};
    HostRotation rotation{{"http://host.test"}, defaults};
    ScriptedTransport transport;
    APIClient client{config, sessions, transport, rotation, monitor};

    std::vector<std::string> journal;
    json delivered;
    platform::Error error;
};

TEST_F(AnswerDispatchTest, EachStatusEndsTheCallInOneBlock) {
    const std::string apiDomain = key(&CoreStringTable::apiErrorDomain);
    const long retryCode = std::stol(key(&CoreStringTable::retryErrorCode));
    const std::string alertKey = key(&CoreStringTable::alertMessageKey);
    const std::string messageKey = key(&CoreStringTable::messageKey);
    const std::string statusKey = key(&CoreStringTable::statusKey);
    const std::string urlKey = key(&CoreStringTable::urlKey);
    auto redirectTo = [&](const std::string& url) {
        return withStatus(&CoreStringTable::statusRedirect, {{urlKey, url}});
    };
    const HTTPExchange success = withStatus(&CoreStringTable::statusSuccess, {{"data", 7}});

    struct Case {
        std::string name;
        std::vector<HTTPExchange> answers;
        std::vector<std::string> journal;
        std::optional<platform::Error> error;  // for a failure
        std::vector<std::string> addresses;
    };
    const std::vector<Case> cases = {
        {"success", {success}, {"success"}, std::nullopt, {kCallURL}},
        {"success with an alert: the block first, then the alert",
         {withStatus(&CoreStringTable::statusSuccess, {{alertKey, "Maintenance at noon"}})},
         {"success", "alert Maintenance at noon"},
         std::nullopt,
         {kCallURL}},
        {"success with a blank alert",
         {withStatus(&CoreStringTable::statusSuccess, {{alertKey, " \n"}})},
         {"success"},
         std::nullopt,
         {kCallURL}},
        {"server error: its message, and no alert",
         {withStatus(&CoreStringTable::statusError, {{messageKey, "nope"}, {alertKey, "hidden"}})},
         {"failure"},
         platform::Error{apiDomain, retryCode, "nope"},
         {kCallURL}},
        {"status of another value",
         {answer({{statusKey, "pending"}})},
         {"failure"},
         APIError::make(APIError::kUnknownStatus),
         {kCallURL}},
        {"status not a text",
         {answer({{statusKey, 1}})},
         {"failure"},
         APIError::make(APIError::kUnknownStatus),
         {kCallURL}},
        {"no status",
         {answer({{"data", 7}})},
         {"failure"},
         APIError::make(APIError::kUnknownStatus),
         {kCallURL}},
        {"redirect to another address",
         {redirectTo("http://other.test/moved"), success},
         {"success"},
         std::nullopt,
         {kCallURL, "http://other.test/moved"}},
        {"redirect with an empty target",
         {redirectTo("")},
         {"failure"},
         APIError::make(APIError::kUnknownStatus),
         {kCallURL}},
        {"redirect without a target",
         {withStatus(&CoreStringTable::statusRedirect)},
         {"failure"},
         APIError::make(APIError::kUnknownStatus),
         {kCallURL}},
        {"five redirects, then the answer",
         {redirectTo("http://h1.test/"), redirectTo("http://h2.test/"),
          redirectTo("http://h3.test/"), redirectTo("http://h4.test/"),
          redirectTo("http://h5.test/"), success},
         {"success"},
         std::nullopt,
         {kCallURL, "http://h1.test/", "http://h2.test/", "http://h3.test/", "http://h4.test/",
          "http://h5.test/"}},
        {"a sixth redirect ends the call",
         {redirectTo("http://h1.test/"), redirectTo("http://h2.test/"),
          redirectTo("http://h3.test/"), redirectTo("http://h4.test/"),
          redirectTo("http://h5.test/"), redirectTo("http://h6.test/")},
         {"failure"},
         APIError::make(APIError::kTooManyRedirects),
         {kCallURL, "http://h1.test/", "http://h2.test/", "http://h3.test/", "http://h4.test/",
          "http://h5.test/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport = ScriptedTransport();
        for (const HTTPExchange& exchange : c.answers) {
            transport.queue(exchange);
        }
        journal.clear();
        client.requestURL(kCallURL, {{"own", "value"}}, recordSuccess(), recordFailure());
        deliver();
        EXPECT_EQ(journal, c.journal);
        if (c.error) {
            EXPECT_EQ(error, *c.error);
        } else {
            EXPECT_EQ(delivered, objectIn(c.answers.back()))
                << "the success block gets the answer as it came";
        }
        EXPECT_EQ(sentAddresses(), c.addresses);
        for (const HTTPRequest& request : transport.sent()) {
            EXPECT_EQ(paramsOf(request).value("own", ""), "value")
                << "every send carries the call's own parameters";
        }
    }
}

TEST_F(AnswerDispatchTest, AnAnswerNestedPastTheDepthBoundFailsAsUnreadable) {
    const std::string statusKey = key(&CoreStringTable::statusKey);
    const std::string success = key(&CoreStringTable::statusSuccess);
    auto nested = [&](std::size_t depth) {
        return std::string(R"({")") + statusKey + R"(": ")" + success + R"(", "data": )" +
               std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    struct Case {
        std::size_t depth;
        std::vector<std::string> journal;
    };
    // The object itself is the first level.
    const std::vector<Case> cases = {
        {255, {"success"}},
        {256, {"failure"}},
        {120000, {"failure"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        transport = ScriptedTransport();
        transport.queue(answerText(nested(c.depth)));
        journal.clear();
        client.requestURL(kCallURL, {}, recordSuccess(), recordFailure());
        deliver();
        EXPECT_EQ(journal, c.journal);
        if (c.journal.front() == "failure") {
            EXPECT_EQ(error, HTTPTransport::dataProcessingError());
        }
    }
}

TEST_F(AnswerDispatchTest, AnExpiredSessionIsRenewedByOneAccountLogin) {
    const std::string userKey = key(&CoreStringTable::userKey);
    const std::string tokenKey = key(&CoreStringTable::tokenKey);
    UserAccount stored;
    stored.userId = "42";
    stored.accountName = "renew_me";
    stored.password = "digest-1";
    stored.token = "old-token";
    UserAccount renewed;
    renewed.userId = "42";
    renewed.token = "new-token";
    const HTTPExchange expired = withStatus(&CoreStringTable::jsActionLogout);
    const HTTPExchange roleSaved = withStatus(&CoreStringTable::statusSuccess, {{"role", "saved"}});
    const std::string role = std::get<std::string>(client.urlFor("roleReportPath"));
    const std::string login = std::get<std::string>(client.urlFor("accountLoginPath"));
    client.setRetryCount(0);

    struct Case {
        std::string name;
        std::vector<HTTPExchange> answers;
        std::vector<std::string> journal;
        std::optional<platform::Error> error;  // for a failure
        std::vector<std::string> addresses;
        std::string storedToken;
    };
    const std::vector<Case> cases = {
        {"the login renews the session and the call is sent again",
         {expired, withStatus(&CoreStringTable::statusSuccess, {{userKey, toJson(renewed)}}),
          roleSaved},
         {"success"},
         std::nullopt,
         {role, login, role},
         "new-token"},
        {"the login is refused",
         {expired, withStatus(&CoreStringTable::statusError,
                              {{key(&CoreStringTable::messageKey), "wrong password"}})},
         {"failure"},
         APIError::serverError("wrong password"),
         {role, login},
         "old-token"},
        {"the login cannot connect",
         {expired, ScriptedTransport::connectionError(7, "Failed to connect")},
         {"failure"},
         platform::Error{HTTPTransport::kConnectionErrorDomain, 7, "Failed to connect"},
         {role, login},
         "old-token"},
        {"the login answer has no user",
         {expired, withStatus(&CoreStringTable::statusSuccess)},
         {"failure"},
         APIError::make(APIError::kInvalidLoginAnswer),
         {role, login},
         "old-token"},
        {"the login's session has expired as well",
         {expired, expired},
         {"failure"},
         APIError::make(APIError::kSessionExpired),
         {role, login},
         "old-token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessions.saveCurrentUser(stored);
        transport = ScriptedTransport();
        for (const HTTPExchange& exchange : c.answers) {
            transport.queue(exchange);
        }
        journal.clear();
        client.submitRoleInfo({{"role_id", "r1"}}, recordSuccess(), recordFailure());
        deliver();
        EXPECT_EQ(journal, c.journal);
        if (c.error) {
            EXPECT_EQ(error, *c.error);
        } else {
            EXPECT_EQ(delivered, objectIn(roleSaved));
        }
        ASSERT_EQ(sentAddresses(), c.addresses);
        const json loginParams = paramsOf(transport.sent()[1]);
        EXPECT_EQ(loginParams[key(&CoreStringTable::accountNameKey)], "renew_me");
        EXPECT_EQ(loginParams[key(&CoreStringTable::passwordKey)], "digest-1");
        if (c.addresses.size() == 3) {
            const json resent = paramsOf(transport.sent()[2]);
            EXPECT_EQ(resent["role_id"], "r1");
            EXPECT_EQ(resent[userKey][tokenKey], "new-token") << "sent again in the new session";
        }
        const auto user = sessions.currentUser();
        ASSERT_TRUE(user);
        EXPECT_EQ(user->token, c.storedToken);
        EXPECT_EQ(user->password, "digest-1");
    }
}

TEST_F(AnswerDispatchTest, WithoutAnAccountLoginPathTheExpiredCallFailsWithoutALogin) {
    EndpointPaths paths;
    paths.roleReportPath = "/role";
    config.setEndpointPaths(paths);
    UserAccount stored;
    stored.userId = "42";
    stored.accountName = "renew_me";
    stored.password = "digest-1";
    sessions.saveCurrentUser(stored);
    transport.queue(withStatus(&CoreStringTable::jsActionLogout));
    client.submitRoleInfo({{"role_id", "r1"}}, recordSuccess(), recordFailure());
    deliver();
    EXPECT_EQ(journal, (std::vector<std::string>{"failure"}));
    EXPECT_EQ(error, std::get<platform::Error>(client.urlFor("accountLoginPath")));
    EXPECT_EQ(sentAddresses(),
              (std::vector<std::string>{std::get<std::string>(client.urlFor("roleReportPath"))}));
}

}  // namespace
}  // namespace sdk
