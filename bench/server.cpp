// publisher-server under load on loopback: the latency of a normal signed request alone, while
// 200 slow clients trickle header lines, and while 64 clients (each from its own loopback
// address) send a burst of 10,000 requests; then hostile bodies from 8 clients, and the
// server's peak resident memory. Goals: median latency under 100 ms in every case; peak
// resident memory under 256 MiB.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/encoding/Digest.h"
#include "foundation/encoding/Gzip.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/RawHttpConnection.h"
#include "tests/support/WireConfig.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::WireConfig;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string masked(const std::string& text) {
    auto bytes = sdk::Gzip::headerMasked(bytesOf(text));
    return std::string(bytes->begin(), bytes->end());
}

std::string secondsNow() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

size_t keepBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// One client: a libcurl handle that keeps its connection, from a loopback address of its own.
class Client {
  public:
    explicit Client(const std::string& fromAddress = "127.0.0.1") : easy_(curl_easy_init()) {
        headers_ = curl_slist_append(nullptr, "Expect:");
        headers_ = curl_slist_append(headers_, "Content-Type: application/octet-stream");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_INTERFACE, ("host!" + fromAddress).c_str());
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT, 30L);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, keepBody);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
    }
    ~Client() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(easy_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The answer's body, or nothing unless HTTP 200 came back.
    std::optional<std::string> post(const std::string& url, const std::string& body) {
        body_.clear();
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        long status = 0;
        if (curl_easy_perform(easy_) != CURLE_OK ||
            curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK ||
            status != 200) {
            return std::nullopt;
        }
        return body_;
    }

  private:
    CURL* easy_;
    curl_slist* headers_ = nullptr;
    std::string body_;
};

// The server, and a signed request for the push connection data (which writes nothing).
struct Server {
    Server() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        process.start();
        const std::string baseSalt = sdk::Digest::md5HexOfText(WireConfig::text("defaultBaseURL"));
        const std::string init = signedBody({{"device_id", "bench"}});
        const auto answer =
            Client().post(url(WireConfig::text("hostURLFormat").substr(2), init, baseSalt), init);
        auto inflated = answer ? sdk::Gzip::headerRestored(bytesOf(*answer)) : std::nullopt;
        const auto parsed =
            inflated ? nlohmann::json::parse(inflated->begin(), inflated->end(), nullptr, false)
                     : nlohmann::json();
        salt = parsed.value(WireConfig::text("sdkSchemePrefix"), nlohmann::json::object())
                   .value(WireConfig::text("initResponseValueKey"), std::string());
    }

    std::string signedBody(nlohmann::json params) const {
        params[WireConfig::text("timestampKey")] = secondsNow();
        return masked(params.dump(2));
    }
    std::string url(const std::string& path, const std::string& body,
                    const std::string& withSalt) const {
        return process.baseUrl() + path +
               "?sign=" + sdk::Digest::md5HexWithSalt(bytesOf(body), withSalt);
    }
    // A fresh normal request: its URL and body.
    std::pair<std::string, std::string> normalRequest() const {
        const std::string body = signedBody({{"device_id", "bench"}});
        return {url(WireConfig::serverPath("pushConnectionInfoPath"), body, salt), body};
    }
    // The server's peak resident memory so far, in MiB.
    double peakResidentMiB() const {
        std::ifstream status("/proc/" + std::to_string(process.pid()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0) {
                return std::stod(line.substr(6)) / 1024.0;
            }
        }
        return -1;
    }

    testsupport::PublisherServerProcess process;
    std::string salt;
};

Server& server() {
    static Server shared;
    return shared;
}

// Normal requests one after another on one connection, `pause` apart, for `count` requests;
// the latencies go to the state's counters (median and 99th percentile in ms), with the
// failures and the server's peak resident memory so far.
void measureNormalRequests(benchmark::State& state, int count,
                           std::chrono::milliseconds pause = std::chrono::milliseconds(0)) {
    auto& s = server();
    Client client;
    std::vector<double> latencies;
    std::size_t failures = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const auto [url, body] = s.normalRequest();
            const auto start = Clock::now();
            if (!client.post(url, body)) {
                ++failures;
            }
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(pause);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        return;
    }
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["failed"] = static_cast<double>(failures);
    state.counters["server_peak_rss_mib"] = s.peakResidentMiB();
}

// Runs `work` on its own thread while the normal requests are measured, then stops it.
template <typename Work>
void whileRunning(Work work, const std::function<void()>& measure) {
    std::atomic<bool> stop = false;
    std::thread worker([&] { work(stop); });
    measure();
    stop = true;
    worker.join();
}

void BM_NormalRequestAlone(benchmark::State& state) {
    measureNormalRequests(state, 200);
}
BENCHMARK(BM_NormalRequestAlone)->Iterations(1)->UseRealTime();

// 200 connections from 10 client addresses, each sending a header line a second and never
// finishing; those the server closes are opened again at once.
void BM_NormalRequestUnderSlowClients(benchmark::State& state) {
    const int port = server().process.port();
    std::atomic<std::size_t> reopened = 0;
    whileRunning(
        [&](std::atomic<bool>& stop) {
            std::vector<std::unique_ptr<testsupport::RawHttpConnection>> slow(200);
            auto open = [&](std::size_t i) {
                slow[i] = std::make_unique<testsupport::RawHttpConnection>(
                    port, "127.0.2." + std::to_string(1 + i % 10));
                slow[i]->send("GET /_control/health HTTP/1.1\r\n");
            };
            for (std::size_t i = 0; i < slow.size(); ++i) {
                open(i);
            }
            for (int second = 0; second < 120 && !stop; ++second) {
                for (std::size_t i = 0; i < slow.size(); ++i) {
                    if (slow[i]->closedWithin(std::chrono::milliseconds(0)) ||
                        !slow[i]->send("X-Slow: 1\r\n", std::chrono::milliseconds(100))) {
                        open(i);
                        ++reopened;
                    }
                }
                for (int tick = 0; tick < 10 && !stop; ++tick) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            }
        },
        [&] {
            // Let the slow clients take their connections first, then measure for about 12 s:
            // past the server's header deadline, so closed slow clients come back meanwhile.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            measureNormalRequests(state, 500, std::chrono::milliseconds(25));
        });
    state.counters["slow_reopened"] = static_cast<double>(reopened);
}
BENCHMARK(BM_NormalRequestUnderSlowClients)->Iterations(1)->UseRealTime();

// 10,000 requests from 64 clients at once, each client on its own loopback address.
void BM_NormalRequestDuringBurst(benchmark::State& state) {
    constexpr int kClients = 64;
    constexpr int kRequests = 10000;
    auto& s = server();
    std::atomic<int> sent = 0;
    std::atomic<int> failed = 0;
    double burstSeconds = 0;
    whileRunning(
        [&](std::atomic<bool>&) {
            const auto start = Clock::now();
            std::vector<std::thread> clients;
            for (int c = 0; c < kClients; ++c) {
                clients.emplace_back([&, c] {
                    Client client("127.0.1." + std::to_string(c + 1));
                    const auto [url, body] = s.normalRequest();
                    while (sent.fetch_add(1) < kRequests) {
                        if (!client.post(url, body)) {
                            ++failed;
                        }
                    }
                });
            }
            for (auto& client : clients) {
                client.join();
            }
            burstSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        },
        [&] { measureNormalRequests(state, 300); });
    state.counters["burst_s"] = burstSeconds;
    state.counters["burst_req_per_s"] = kRequests / burstSeconds;
    state.counters["burst_failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_NormalRequestDuringBurst)->Iterations(1)->UseRealTime();

// Bodies meant to cost memory, from 8 clients: a gzip trailer hiding 64 MiB, JSON nested
// 100,000 deep, chunks past the body limit. Then the server's peak resident memory.
void BM_HostileBodiesThenPeakMemory(benchmark::State& state) {
    auto& s = server();
    std::string lying = masked(std::string(64 << 20, '\0'));
    lying.replace(lying.size() - 4, 4, std::string("\x64\0\0\0", 4));
    const std::string deep =
        masked(R"({"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    std::atomic<int> refused = 0;
    for (auto _ : state) {
        std::vector<std::thread> clients;
        for (int c = 0; c < 8; ++c) {
            clients.emplace_back([&, c] {
                Client client("127.0.3." + std::to_string(c + 1));
                for (int i = 0; i < 25; ++i) {
                    const std::string& body = i % 2 ? lying : deep;
                    if (client.post(s.url(WireConfig::serverPath("guestLoginPath"), body, s.salt),
                                    body)) {
                        ++refused;
                    }
                }
            });
        }
        for (auto& client : clients) {
            client.join();
        }
    }
    state.counters["refused_bodies"] = static_cast<double>(refused);
    state.counters["server_peak_rss_mib"] = s.peakResidentMiB();
}
BENCHMARK(BM_HostileBodiesThenPeakMemory)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
