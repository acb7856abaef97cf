#include "core/network/CurlHTTPTransport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/CurlMulti.h"
#include "platform/runtime/MainLoop.h"
#include "tests/support/ScriptedHttpListener.h"

using namespace std::chrono_literals;
using platform::MainLoop;
using sdk::CurlHTTPTransport;
using sdk::HTTPRequest;
using sdk::HTTPTransport;
using testsupport::ScriptedHttpListener;
using testsupport::SilentListener;

namespace {

using Reply = ScriptedHttpListener::Reply;

// What a request sequence delivered on the main loop.
struct Delivery {
    int successes = 0;
    int failures = 0;
    nlohmann::json object;
    platform::Error error;
    bool onMainThread = true;
    int calls() const { return successes + failures; }
};

class CurlHTTPTransportTest : public ::testing::Test {
  protected:
    void SetUp() override { loop.useTestClock(); }
    void TearDown() override {
        loop.runUntilIdle();
        loop.useRealClock();
    }

    static HTTPRequest requestTo(const std::string& url,
                                 std::vector<std::uint8_t> body = {1, 2, 3}) {
        return HTTPRequest{url,
                           "POST",
                           {{"Content-Type", "application/octet-stream"}, {"X-Probe", "yes"}},
                           std::move(body)};
    }

    void send(CurlHTTPTransport& transport, HTTPRequest request, Delivery& delivery,
              unsigned retries, HTTPTransport::Decoder decoder = nullptr) {
        transport.sendRequest(
            std::move(request), std::move(decoder),
            [&delivery, this](nlohmann::json object) {
                ++delivery.successes;
                delivery.object = std::move(object);
                delivery.onMainThread = delivery.onMainThread && loop.isMainThread();
            },
            [&delivery, this](platform::Error error) {
                ++delivery.failures;
                delivery.error = std::move(error);
                delivery.onMainThread = delivery.onMainThread && loop.isMainThread();
            },
            retries);
    }

    // Waits for the failed send to be parked for its retry delay.
    void waitForRetry(CurlHTTPTransport& transport) {
        ASSERT_TRUE(loop.runUntil([&] { return transport.waitingRetries() == 1; }));
    }

    MainLoop& loop = MainLoop::shared();
};

TEST_F(CurlHTTPTransportTest, AnswersOfStatus200AreDecodedAndParsedOnce) {
    struct Case {
        std::string name;
        std::string body;
        bool decoderFails;
        bool succeeds;
        long errorCode;
    };
    const std::vector<Case> cases = {
        {"object", R"({"status":"ok","n":1})", false, true, 0},
        {"empty body", "", false, false, HTTPTransport::kEmptyDataCode},
        {"JSON array", "[1,2,3]", false, false, HTTPTransport::kDataProcessingCode},
        {"JSON text", "\"ok\"", false, false, HTTPTransport::kDataProcessingCode},
        {"not JSON", "<html>oops</html>", false, false, HTTPTransport::kDataProcessingCode},
        {"truncated JSON", R"({"status":)", false, false, HTTPTransport::kDataProcessingCode},
        {"decoder gives nothing", R"({"status":"ok"})", true, false,
         HTTPTransport::kDataProcessingCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpListener listener([&](const auto&, std::size_t) { return Reply{200, c.body}; });
        CurlHTTPTransport transport;
        Delivery delivery;
        HTTPTransport::Decoder decoder;
        if (c.decoderFails) {
            decoder = [](std::span<const std::uint8_t>) -> std::optional<HTTPTransport::Bytes> {
                return std::nullopt;
            };
        }
        send(transport, requestTo(listener.url("/call")), delivery, 6, decoder);
        ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
        loop.runUntilIdle();
        EXPECT_EQ(delivery.calls(), 1);
        EXPECT_TRUE(delivery.onMainThread);
        EXPECT_EQ(listener.requestCount(), 1u) << "answers of status 200 are never resent";
        EXPECT_EQ(transport.waitingRetries(), 0u);
        if (c.succeeds) {
            EXPECT_EQ(delivery.successes, 1);
            EXPECT_EQ(delivery.object, nlohmann::json::parse(c.body));
        } else {
            EXPECT_EQ(delivery.failures, 1);
            EXPECT_EQ(delivery.error.domain, HTTPTransport::kErrorDomain);
            EXPECT_EQ(delivery.error.code, c.errorCode);
        }
    }
}

TEST_F(CurlHTTPTransportTest, TheDecoderSeesTheRawBody) {
    ScriptedHttpListener listener([](const auto&, std::size_t) {
        return Reply{200, "xx{\"a\":1}"};
    });
    CurlHTTPTransport transport;
    Delivery delivery;
    std::string seen;
    send(transport, requestTo(listener.url()), delivery, 0,
         [&seen](std::span<const std::uint8_t> bytes) -> std::optional<HTTPTransport::Bytes> {
             seen.assign(bytes.begin(), bytes.end());
             return HTTPTransport::Bytes(bytes.begin() + 2, bytes.end());
         });
    ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
    EXPECT_EQ(seen, "xx{\"a\":1}");
    EXPECT_EQ(delivery.object, nlohmann::json({{"a", 1}}));
}

TEST_F(CurlHTTPTransportTest, SendsTheRequestAsPreparedWithoutExpectHeader) {
    ScriptedHttpListener listener([](const auto&, std::size_t) { return Reply{200, "{}"}; });
    CurlHTTPTransport transport;
    Delivery delivery;
    // Large enough that libcurl would otherwise ask for "100-continue".
    std::vector<std::uint8_t> body(2 * 1024 * 1024);
    for (std::size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<std::uint8_t>(i * 7);
    }
    send(transport, requestTo(listener.url("/a/b?sign=abc"), body), delivery, 0);
    ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
    ASSERT_EQ(listener.requestCount(), 1u);
    const auto received = listener.requests()[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/a/b?sign=abc");
    EXPECT_EQ(received.headers.at("content-type"), "application/octet-stream");
    EXPECT_EQ(received.headers.at("x-probe"), "yes");
    EXPECT_EQ(received.headers.count("expect"), 0u);
    EXPECT_EQ(received.body, std::string(body.begin(), body.end()));
}

TEST_F(CurlHTTPTransportTest, AFailedStatusIsResentTwoSecondsApartWithTheSameBytesThenFails) {
    ScriptedHttpListener listener([](const auto&, std::size_t) { return Reply{500, "busy"}; });
    CurlHTTPTransport transport;
    Delivery delivery;
    send(transport, requestTo(listener.url("/x"), {9, 8, 7, 0, 6}), delivery, 6);
    for (std::size_t sent = 1; sent <= 6; ++sent) {
        waitForRetry(transport);
        EXPECT_EQ(listener.requestCount(), sent);
        loop.advance(1999ms);
        EXPECT_EQ(transport.waitingRetries(), 1u) << "resent before 2.0 s after send " << sent;
        // The resend goes out at 2.0 s; its answer may already be back when advance returns,
        // so the arrival is what is checked (runUntil does not move the test clock).
        loop.advance(1ms);
        ASSERT_TRUE(loop.runUntil([&] { return listener.requestCount() == sent + 1; }));
    }
    ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
    loop.advance(10s);
    loop.runUntilIdle();
    EXPECT_EQ(listener.requestCount(), 7u);
    EXPECT_EQ(delivery.successes, 0);
    EXPECT_EQ(delivery.failures, 1);
    EXPECT_EQ(delivery.error, (platform::Error{"NetworkCore", 500,
                                               "HTTPError\xEF\xBC\x8C"
                                               "code: 500"}));
    const auto requests = listener.requests();
    for (const auto& request : requests) {
        EXPECT_EQ(request.body, requests[0].body);
        EXPECT_EQ(request.target, "/x");
    }
}

TEST_F(CurlHTTPTransportTest, SendFailuresWithoutRetriesFailAtOnce) {
    struct Case {
        std::string name;
        Reply reply;
        std::string domain;
        long code;
    };
    const std::vector<Case> cases = {
        {"status 404", Reply{404, "{}"}, "NetworkCore", 404},
        {"status 204", Reply{204, ""}, "NetworkCore", 204},
        {"connection dropped", Reply::dropped(), HTTPTransport::kConnectionErrorDomain,
         52},  // libcurl: the server sent nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpListener listener([&](const auto&, std::size_t) { return c.reply; });
        CurlHTTPTransport transport;
        Delivery delivery;
        send(transport, requestTo(listener.url()), delivery, 0);
        ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
        loop.runUntilIdle();
        EXPECT_EQ(delivery.failures, 1);
        EXPECT_EQ(transport.waitingRetries(), 0u);
        EXPECT_EQ(listener.requestCount(), 1u);
        EXPECT_EQ(delivery.error.domain, c.domain);
        EXPECT_EQ(delivery.error.code, c.code);
        EXPECT_FALSE(delivery.error.message.empty());
    }
}

TEST_F(CurlHTTPTransportTest, ARefusedConnectionIsRetriedThenReportedWithTheLibraryError) {
    CurlHTTPTransport transport;
    Delivery delivery;
    const std::string url =
        "http://127.0.0.1:" + std::to_string(ScriptedHttpListener::unusedPort());
    send(transport, requestTo(url), delivery, 2);
    for (int retry = 0; retry < 2; ++retry) {
        waitForRetry(transport);
        EXPECT_EQ(delivery.calls(), 0);
        loop.advance(2s);
    }
    ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
    loop.runUntilIdle();
    EXPECT_EQ(delivery.failures, 1);
    EXPECT_EQ(delivery.error.domain, HTTPTransport::kConnectionErrorDomain);
    EXPECT_EQ(delivery.error.code, 7);  // CURLE_COULDNT_CONNECT
}

TEST_F(CurlHTTPTransportTest, RedirectsAreFollowedAtMostFiveTimesAndOnlyToHttp) {
    struct Case {
        std::string name;
        std::function<Reply(const ScriptedHttpListener::Request&)> script;
        bool succeeds;
        std::size_t requests;
    };
    const std::vector<Case> cases = {
        {"307 keeps the method and body",
         [](const auto& request) {
             return request.target == "/start"
                        ? Reply{307, "", {{"Location", "/moved"}}}
                        : Reply{200, R"({"method":")" + request.method + R"(","body":")" +
                                         request.body + "\"}"};
         },
         true, 2},
        {"five redirects",
         [](const auto& request) {
             const int hop = request.target == "/start" ? 0 : std::stoi(request.target.substr(1));
             return hop < 5 ? Reply{302, "", {{"Location", "/" + std::to_string(hop + 1)}}}
                            : Reply{200, R"({"hops":5})"};
         },
         true, 6},
        {"endless redirects",
         [](const auto&) {
             return Reply{302, "", {{"Location", "/again"}}};
         },
         false, 6},
        {"redirect to another scheme",
         [](const auto&) {
             return Reply{302, "", {{"Location", "ftp://127.0.0.1/file"}}};
         },
         false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHttpListener listener([&](const ScriptedHttpListener::Request& request,
                                          std::size_t) { return c.script(request); });
        CurlHTTPTransport transport;
        Delivery delivery;
        send(transport, requestTo(listener.url("/start"), {'h', 'i'}), delivery, 0);
        ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
        EXPECT_EQ(listener.requestCount(), c.requests);
        EXPECT_EQ(delivery.successes, c.succeeds ? 1 : 0);
        if (c.name == "307 keeps the method and body") {
            EXPECT_EQ(delivery.object, nlohmann::json({{"method", "POST"}, {"body", "hi"}}));
        }
        if (!c.succeeds) {
            EXPECT_EQ(delivery.error.domain, HTTPTransport::kConnectionErrorDomain);
        }
    }
}

TEST_F(CurlHTTPTransportTest, ATotalTimeoutEndsASendTheServerNeverAnswers) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    ScriptedHttpListener listener([&](const auto&, std::size_t) {
        std::unique_lock lock(mutex);
        released.wait(lock, [&] { return release; });
        return Reply{200, "{}"};
    });
    CurlHTTPTransport::Timing timing;
    timing.totalTimeout = 300ms;
    CurlHTTPTransport transport(timing);
    Delivery delivery;
    send(transport, requestTo(listener.url()), delivery, 0);
    const bool failed = loop.runUntil([&] { return delivery.calls() > 0; }, 5s);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(failed);
    EXPECT_EQ(delivery.failures, 1);
    EXPECT_EQ(delivery.error.domain, HTTPTransport::kConnectionErrorDomain);
    EXPECT_EQ(delivery.error.code, 28);  // CURLE_OPERATION_TIMEDOUT
}

TEST_F(CurlHTTPTransportTest, QueuedRequestsCompleteOnceInTheOrderSent) {
    ScriptedHttpListener listener([&](const ScriptedHttpListener::Request& request, std::size_t) {
        return Reply{200, R"({"echo":")" + request.target.substr(1) + "\"}"};
    });
    CurlHTTPTransport transport;
    std::vector<Delivery> deliveries(8);
    std::vector<std::string> order;
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
        // Appended: prepending the literal to a temporary makes GCC 12 warn (-Wrestrict).
        std::string path = "/";
        path += std::to_string(i);
        transport.sendRequest(
            requestTo(listener.url(path)), nullptr,
            [&, i](nlohmann::json object) {
                ++deliveries[i].successes;
                order.push_back(object["echo"]);
            },
            [&, i](platform::Error) { ++deliveries[i].failures; }, 0);
    }
    ASSERT_TRUE(loop.runUntil([&] { return order.size() == deliveries.size(); }));
    loop.runUntilIdle();
    for (std::size_t i = 0; i < deliveries.size(); ++i) {
        EXPECT_EQ(deliveries[i].successes, 1);
        EXPECT_EQ(deliveries[i].failures, 0);
        EXPECT_EQ(order[i], std::to_string(i)) << "answers come back in the order sent";
    }
}

TEST_F(CurlHTTPTransportTest, DestroyingTheTransportDropsAWaitingRetry) {
    ScriptedHttpListener listener([](const auto&, std::size_t) { return Reply{503, ""}; });
    Delivery delivery;
    {
        CurlHTTPTransport transport;
        send(transport, requestTo(listener.url()), delivery, 3);
        waitForRetry(transport);
    }
    loop.advance(10s);
    loop.runUntilIdle();
    EXPECT_EQ(delivery.calls(), 0);
    EXPECT_EQ(listener.requestCount(), 1u);
}

TEST_F(CurlHTTPTransportTest, ASendWaitsForTheOneBeforeItEvenWhenThatOneStalls) {
    SilentListener stalled;
    ScriptedHttpListener listener([](const auto&, std::size_t) { return Reply{200, "{}"}; });
    CurlHTTPTransport::Timing timing;
    timing.totalTimeout = 300ms;
    CurlHTTPTransport transport(timing);
    Delivery first;
    Delivery second;
    std::size_t answeredBeforeTheFirstFailed = 99;
    transport.sendRequest(
        requestTo(stalled.url()), nullptr, [&](nlohmann::json) { ++first.successes; },
        [&](platform::Error error) {
            ++first.failures;
            first.error = std::move(error);
            answeredBeforeTheFirstFailed = listener.requestCount();
        },
        0);
    send(transport, requestTo(listener.url("/second")), second, 0);
    ASSERT_TRUE(loop.runUntil([&] { return second.calls() > 0; }));
    EXPECT_EQ(first.failures, 1);
    EXPECT_EQ(first.error.code, 28);  // CURLE_OPERATION_TIMEDOUT
    EXPECT_EQ(answeredBeforeTheFirstFailed, 0u);
    EXPECT_EQ(second.successes, 1);
}

TEST_F(CurlHTTPTransportTest, AConnectionTheServerClosedIsReplacedForTheNextSend) {
    ScriptedHttpListener listener([](const ScriptedHttpListener::Request& request, std::size_t) {
        return Reply::closedWhileKeptAlive(200, R"({"echo":")" + request.target.substr(1) + "\"}");
    });
    CurlHTTPTransport transport;
    std::vector<std::string> echoes;
    for (int round = 0; round < 3; ++round) {
        Delivery delivery;
        std::string path = "/";
        path += std::to_string(round);
        send(transport, requestTo(listener.url(path)), delivery, 0);
        ASSERT_TRUE(loop.runUntil([&] { return delivery.calls() > 0; }));
        ASSERT_EQ(delivery.successes, 1) << delivery.error.message;
        echoes.push_back(delivery.object["echo"]);
    }
    EXPECT_EQ(echoes, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(listener.requestCount(), 3u);
}

TEST_F(CurlHTTPTransportTest, HandlersMaySendAgainOrDestroyTheTransport) {
    ScriptedHttpListener listener([&](const ScriptedHttpListener::Request& request, std::size_t) {
        return Reply{200, R"({"echo":")" + request.target.substr(1) + "\"}"};
    });
    auto transport = std::make_unique<CurlHTTPTransport>();
    std::vector<std::string> echoes;
    int dropped = 0;
    std::function<void(nlohmann::json)> onAnswer = [&](nlohmann::json object) {
        echoes.push_back(object["echo"]);
        if (echoes.size() < 3) {
            // Sent from inside the handler of the one before.
            std::string path = "/";
            path += std::to_string(echoes.size());
            transport->sendRequest(requestTo(listener.url(path)), nullptr, onAnswer, nullptr, 0);
            return;
        }
        // Two more wait behind this one; the transport goes with them.
        for (int i = 0; i < 2; ++i) {
            transport->sendRequest(
                requestTo(listener.url("/late")), nullptr, [&](nlohmann::json) { ++dropped; },
                [&](platform::Error) { ++dropped; }, 0);
        }
        transport.reset();
    };
    transport->sendRequest(requestTo(listener.url("/0")), nullptr, onAnswer, nullptr, 0);
    ASSERT_TRUE(loop.runUntil([&] { return transport == nullptr; }));
    loop.advance(10s);
    loop.runUntilIdle();
    EXPECT_EQ(echoes, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(listener.requestCount(), 3u) << "the send just started never went out";
    EXPECT_EQ(platform::CurlMulti::shared().activeTransfers(), 0u);
}

TEST_F(CurlHTTPTransportTest, DestroyingTheTransportMidSendCallsNoHandler) {
    SilentListener stalled;
    Delivery delivery;
    {
        CurlHTTPTransport transport;
        send(transport, requestTo(stalled.url()), delivery, 3);
        ASSERT_TRUE(
            loop.runUntil([] { return platform::CurlMulti::shared().watchedSockets() > 0; }));
    }
    EXPECT_EQ(platform::CurlMulti::shared().activeTransfers(), 0u);
    loop.advance(10s);
    loop.runUntilIdle();
    EXPECT_EQ(delivery.calls(), 0);

    // The shared connections are unharmed: the next transport goes on as usual.
    ScriptedHttpListener listener([](const auto&, std::size_t) { return Reply{200, "{}"}; });
    CurlHTTPTransport next;
    Delivery later;
    send(next, requestTo(listener.url()), later, 0);
    ASSERT_TRUE(loop.runUntil([&] { return later.calls() > 0; }));
    EXPECT_EQ(later.successes, 1);
}

}  // namespace
