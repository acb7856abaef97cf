#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/encoding/Digest.h"
#include "foundation/encoding/Gzip.h"
#include "tests/support/LoopbackHttpClient.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/WireConfig.h"

namespace servertest {

using nlohmann::json;
using testsupport::HttpReply;
using testsupport::LoopbackHttpClient;
using testsupport::PublisherServerProcess;
using testsupport::WireConfig;

inline std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

inline std::string compressed(const std::string& text) {
    auto bytes = sdk::Gzip::headerMasked(bytesOf(text));
    return std::string(bytes->begin(), bytes->end());
}

// Drives the server the way the SDK does: JSON with a time stamp and the session user,
// gzip with a masked header, signed in the URL.
class PublisherServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_.start();
        baseSalt_ = sdk::Digest::md5HexOfText(text("defaultBaseURL"));
        const json answer = callWithSalt(initPath(), {{"device_id", "device-1"}}, baseSalt_);
        ASSERT_EQ(answer.value(text("statusKey"), ""), text("statusSuccess")) << answer;
        salt_ = answer[text("sdkSchemePrefix")][text("initResponseValueKey")].get<std::string>();
    }

    static std::string text(const char* entry) { return WireConfig::text(entry); }
    static std::string path(const char* property) { return WireConfig::serverPath(property); }
    std::string initPath() const { return text("hostURLFormat").substr(2); }

    std::string body(json params, std::optional<json> user = std::nullopt,
                     std::int64_t timestamp = secondsNow()) const {
        params[text("timestampKey")] = std::to_string(timestamp);
        if (user) {
            params[text("userKey")] = *user;
        }
        return compressed(params.dump(2));
    }

    HttpReply post(const std::string& endpoint, const std::string& bytes,
                   const std::string& signature) const {
        return LoopbackHttpClient::request("POST",
                                           server_.baseUrl() + endpoint + "?sign=" + signature,
                                           bytes, {"Content-Type: application/octet-stream"});
    }

    static json decoded(const HttpReply& reply) {
        auto inflated = sdk::Gzip::headerRestored(bytesOf(reply.body));
        if (!inflated) {
            return json();
        }
        return json::parse(inflated->begin(), inflated->end(), nullptr, false);
    }

    json callWithSalt(const std::string& endpoint, json params, const std::string& salt,
                      std::optional<json> user = std::nullopt) const {
        const std::string bytes = body(std::move(params), std::move(user));
        const HttpReply reply =
            post(endpoint, bytes, sdk::Digest::md5HexWithSalt(bytesOf(bytes), salt));
        EXPECT_EQ(reply.status, 200) << reply.body << reply.errorText;
        return decoded(reply);
    }
    json call(const std::string& endpoint, json params,
              std::optional<json> user = std::nullopt) const {
        return callWithSalt(endpoint, std::move(params), salt_, std::move(user));
    }

    std::string status(const json& answer) const {
        return answer.value(text("statusKey"), std::string("<none>"));
    }
    json session(const json& loginAnswer) const {
        const json& user = loginAnswer.at(text("userKey"));
        return {{text("idKey"), user.at("id")}, {text("tokenKey"), user.at("token")}};
    }

    PublisherServerProcess server_;
    std::string baseSalt_;
    std::string salt_;
};

}  // namespace servertest
