// The request's wire form pinned from outside: a request built here with zlib and OpenSSL alone
// (none of the encoders the client and the server share) is accepted by publisher-server, and
// the client's request builder produces the same bytes and signature.

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/CurlHTTPTransport.h"
#include "core/network/RequestBuilder.h"
#include "core/session/SessionStore.h"
#include "foundation/config/SDKConfig.h"
#include "platform/keychain/Keychain.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/LoopbackHttpClient.h"
#include "tests/support/OpenSslDigest.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/WireConfig.h"

namespace sdk {
namespace {

using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

std::string key(const char* entry) {
    return testsupport::WireConfig::text(entry);
}

std::string md5Hex(std::string_view bytes) {
    return testsupport::opensslHexDigest(bytes, EVP_md5());
}

std::string textOf(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// zlib's gzip stream of the text at its default level.
Bytes gzip(const std::string& text) {
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    Bytes out(deflateBound(&stream, text.size()) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The header bytes a body hides: all of the fixed gzip header but its flags byte.
constexpr std::array<std::size_t, 7> kMaskedOffsets{0, 1, 2, 4, 5, 6, 7};

// The wire form: the gzip stream with its header bytes masked, signed by the MD5 of (the MD5
// of the body in hex, then the salt).
struct WireRequest {
    Bytes body;
    std::string signature;
};
WireRequest wireRequest(const std::string& text, const std::string& salt) {
    WireRequest request{gzip(text), {}};
    const std::array<std::uint8_t, 7> mask{0x5a, 0xc3, 0x11, 0x7e, 0x00, 0xff, 0x42};
    for (std::size_t i = 0; i < kMaskedOffsets.size(); ++i) {
        request.body[kMaskedOffsets[i]] = mask[i];
    }
    request.signature = md5Hex(md5Hex(textOf(request.body)) + salt);
    return request;
}

class WireFormIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override { server.start(); }

    // Init parameters with a fresh time stamp, as the JSON text sent.
    std::string initText() const {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
        return json{{key("timestampKey"), std::to_string(seconds)}, {"probe", "wire form"}}.dump();
    }
    std::string initURL() const { return server.baseUrl() + key("hostURLFormat").substr(2); }
    testsupport::HttpReply post(const WireRequest& request) const {
        const std::string query = key("signatureQueryFormat");
        return testsupport::LoopbackHttpClient::request(
            key("httpMethod"), initURL() + query.substr(0, query.find("%@")) + request.signature,
            textOf(request.body),
            {key("firstHeaderName") + ": " + key("firstHeaderValue"),
             key("secondHeaderName") + ": " + key("secondHeaderValue")});
    }
    std::size_t acceptedInits() const {
        return server.received(key("hostURLFormat").substr(2)).size();
    }

    // Init requests are signed with the MD5 of the configured base address.
    const std::string initSalt = md5Hex(key("defaultBaseURL"));
    testsupport::PublisherServerProcess server;
};

TEST_F(WireFormIntegrationTest, TheServerAcceptsARequestBuiltWithoutTheSharedEncoders) {
    const std::string text = initText();
    ASSERT_EQ(post(wireRequest(text, initSalt)).status, 200);
    const json received = server.received(key("hostURLFormat").substr(2));
    ASSERT_EQ(received.size(), 1u) << "the server journals only requests it accepted";
    EXPECT_EQ(received[0]["params"], json::parse(text));

    // The same body signed with the salt first is refused.
    WireRequest saltFirst = wireRequest(initText(), initSalt);
    saltFirst.signature = md5Hex(initSalt + md5Hex(textOf(saltFirst.body)));
    post(saltFirst);
    EXPECT_EQ(acceptedInits(), 1u);
}

TEST_F(WireFormIntegrationTest, TheClientBuildsExactlyThatRequest) {
    testsupport::TempDir folder;
    platform::UserDefaults defaults(folder.path() / "defaults.json");
    platform::Keychain keychain(folder.path() / "Keychain");
    SessionStore sessions(defaults, keychain);
    CurlHTTPTransport transport;
    SDKConfig& config = SDKConfig::shared();
    RequestBuilder builder(config, sessions, transport);
    ASSERT_EQ(config.baseURLHash(), initSalt) << "the client signs init with the same salt";

    const std::string text = initText();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto built = builder.requestWithURL(initURL(), std::span(bytes, text.size()));
    ASSERT_TRUE(std::holds_alternative<HTTPRequest>(built));
    const HTTPRequest& request = std::get<HTTPRequest>(built);

    const WireRequest expected = wireRequest(text, initSalt);
    ASSERT_EQ(request.body.size(), expected.body.size());
    for (std::size_t i = 0; i < request.body.size(); ++i) {
        const bool masked =
            std::find(kMaskedOffsets.begin(), kMaskedOffsets.end(), i) != kMaskedOffsets.end();
        if (!masked) {
            EXPECT_EQ(request.body[i], expected.body[i]) << "byte " << i;
        }
    }
    EXPECT_NE(Bytes(request.body.begin(), request.body.begin() + 3), (Bytes{0x1f, 0x8b, 0x08}))
        << "the gzip magic is hidden";
    const std::string query = key("signatureQueryFormat");
    EXPECT_EQ(request.url, initURL() + query.substr(0, query.find("%@")) +
                               md5Hex(md5Hex(textOf(request.body)) + initSalt));

    // And the server takes the client's bytes as it took the ones built here.
    ASSERT_EQ(post({request.body, md5Hex(md5Hex(textOf(request.body)) + initSalt)}).status, 200);
    EXPECT_EQ(acceptedInits(), 1u);
}

}  // namespace
}  // namespace sdk
