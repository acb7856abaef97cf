// Building and signing one request of a 1 KiB body (envelope, pretty JSON, masked gzip, MD5
// signature), and loopback round trips to publisher-server through our transport beside bare
// libcurl posting the same bytes to the same server. Goals: signing under 50 µs per request; our
// round trip within 1.3 times bare libcurl's.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "core/network/CurlHTTPTransport.h"
#include "core/network/RequestBuilder.h"
#include "core/session/SessionStore.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/Gzip.h"
#include "platform/keychain/Keychain.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/TempDir.h"

namespace {

// First, before any member below reads the configuration.
struct LaidOutBundle {
    LaidOutBundle() {
        platform::Bundle::setMain(std::filesystem::path(SDK_APP_BUNDLE_DIR));
        sdk::SDKConfig::shared().setSdkTag(SDK_TAG);
    }
};

struct Setup {
    Setup() {
        sdk::UserAccount user;
        user.userId = "1001";
        user.token = "0123456789abcdef0123456789abcdef";
        sessions.saveCurrentUser(user);
    }
    LaidOutBundle bundle;
    testsupport::TempDir folder;
    platform::UserDefaults defaults{folder.path() / "defaults.json"};
    platform::Keychain keychain{folder.path() / "Keychain"};
    sdk::SessionStore sessions{defaults, keychain};
    sdk::CurlHTTPTransport transport;
    sdk::RequestBuilder builder{sdk::SDKConfig::shared(), sessions, transport};
};

Setup& setup() {
    static Setup shared;
    return shared;
}

// About 1 KiB of parameters once serialised.
nlohmann::json kilobyteOfParameters() {
    nlohmann::json params;
    for (int i = 0; i < 24; ++i) {
        params["field_" + std::to_string(i)] = "value-" + std::to_string(i * 7919) + "-abcdefghij";
    }
    return params;
}

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void BM_BuildAndSignRequest(benchmark::State& state) {
    auto& s = setup();
    const nlohmann::json params = kilobyteOfParameters();
    std::size_t bodyBytes = 0;
    for (auto _ : state) {
        const std::string text = s.builder.parametersWithSession(params).dump(2);
        auto request = s.builder.requestWithURL("http://127.0.0.1:1/api/v1/report", bytesOf(text));
        bodyBytes = text.size();
        benchmark::DoNotOptimize(request);
    }
    state.counters["json_bytes"] = static_cast<double>(bodyBytes);
}
BENCHMARK(BM_BuildAndSignRequest);

// One signed request to a running server that writes nothing there (the push connection data),
// so the round trip measures the client more than the database; both round-trip benchmarks send
// these bytes.
struct Server {
    Server() {
        process.start();
        auto& s = setup();
        auto& config = sdk::SDKConfig::shared();
        const std::string text = s.builder.parametersWithSession(kilobyteOfParameters()).dump(2);
        // Init first: its answer carries the salt that signs every later request.
        const std::string initPath = config.strings().hostURLFormat->substr(2);
        std::optional<nlohmann::json> answer;
        s.transport.sendRequest(
            std::get<sdk::HTTPRequest>(
                s.builder.requestWithURL(process.baseUrl() + initPath, bytesOf(text))),
            [](std::span<const std::uint8_t> body) { return sdk::Gzip::headerRestored(body); },
            [&](nlohmann::json response) { answer = std::move(response); },
            [&](platform::Error) { answer = nlohmann::json(); }, 0);
        platform::MainLoop::shared().runUntil([&] { return answer.has_value(); });
        const auto& strings = config.strings();
        config.setBaseURLHash(answer->value(*strings.sdkSchemePrefix, nlohmann::json::object())
                                  .value(*strings.initResponseValueKey, std::string()));
        const std::string pushPath = nlohmann::json::parse(std::ifstream(
            process.configPath()))["serverEndpointPaths"]
                                  [strings.endpointPathsKeyMap["pushConnectionInfoPath"]
                                       .get<std::string>()];
        request = std::get<sdk::HTTPRequest>(
            s.builder.requestWithURL(process.baseUrl() + pushPath, bytesOf(text)));
    }
    testsupport::PublisherServerProcess process;
    sdk::HTTPRequest request;
};

Server& server() {
    static Server shared;
    return shared;
}

void BM_RoundTripThroughTransport(benchmark::State& state) {
    auto& s = setup();
    const sdk::HTTPRequest& request = server().request;
    auto& loop = platform::MainLoop::shared();
    for (auto _ : state) {
        bool done = false;
        bool ok = false;
        s.transport.sendRequest(
            request,
            [](std::span<const std::uint8_t> body) { return sdk::Gzip::headerRestored(body); },
            [&](nlohmann::json) { done = ok = true; }, [&](platform::Error) { done = true; }, 0);
        loop.runUntil([&] { return done; });
        if (!ok) {
            state.SkipWithError("the server did not accept the request");
            break;
        }
    }
}
BENCHMARK(BM_RoundTripThroughTransport)->UseRealTime();

size_t keepBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BM_RoundTripBareLibcurl(benchmark::State& state) {
    const sdk::HTTPRequest& request = server().request;
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    headers = curl_slist_append(headers, "Expect:");
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        body.clear();
        long status = 0;
        if (curl_easy_perform(easy) != CURLE_OK ||
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
            state.SkipWithError("the bare request failed");
            break;
        }
        benchmark::DoNotOptimize(body);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_RoundTripBareLibcurl)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
