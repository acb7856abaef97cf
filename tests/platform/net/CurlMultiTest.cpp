/*
 * Drives curl easy handles through a CurlMulti on the shared main loop, against local listeners
 * that echo the request target, drop the connection or stay silent. A Get owns its easy handle and
 * gathers the body and the end code; a test passes that handle and a completion to start(), then
 * runs the loop until the state it waits for is reached. Results are read after the loop has run,
 * because start() itself calls no completion. The counts of active transfers and watched sockets
 * show whether ended or cancelled transfers leave anything behind.
 */
#include "platform/net/CurlMulti.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/CurlLibrary.h"
#include "platform/runtime/MainLoop.h"
#include "tests/support/ScriptedHttpListener.h"

using namespace std::chrono_literals;
using platform::CurlMulti;
using platform::MainLoop;
using testsupport::ScriptedHttpListener;
using testsupport::SilentListener;

namespace {

using Reply = ScriptedHttpListener::Reply;

// One GET on its own easy handle, with what it received and how it ended.
struct Get {
    // libcurl copies the URL but keeps the bare pointer to body, so a Get must stay at one address
    // while its handle is in use.
    explicit Get(const std::string& url, long timeoutMs = 10000) : easy(curl_easy_init()) {
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Get::append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    }
    // In these tests a Transfer is declared after the Get it uses, so it is destroyed first and
    // has let go of the handle before this cleanup.
    ~Get() { curl_easy_cleanup(easy); }
    // A copy would clean up the same handle twice, and its write target would still be the first
    // object's body.
    Get(const Get&) = delete;
    Get& operator=(const Get&) = delete;

    // The completion holds a pointer to this Get, which therefore has to outlive the transfer. It
    // counts its calls, so that a missing or a second call shows up as 0 or 2.
    CurlMulti::Completion recorder() {
        return [this](CURLcode code) {
            ++completions;
            result = code;
        };
    }

    // libcurl hands over size * count bytes without a terminating zero. Returning any other number
    // than that would make it end the transfer with a write error.
    static std::size_t append(char* data, std::size_t size, std::size_t count, void* target) {
        static_cast<std::string*>(target)->append(data, size * count);
        return size * count;
    }

    CURL* easy;
    std::string body;
    int completions = 0;
    // Empty until a completion has run, so comparing it with an expected code also fails when none
    // came.
    std::optional<CURLcode> result;
};

class CurlMultiTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::libcurl(); }  // sets libcurl up for the process
    // The loop is shared by the whole process: leftover tasks are run and the real clock is put
    // back here, or the next test would inherit them.
    void TearDown() override {
        loop.runUntilIdle();
        loop.useRealClock();
    }

    // Echoing the target lets a body prove which request it answers: /7 gives "echo /7".
    static ScriptedHttpListener echoingListener() {
        return ScriptedHttpListener([](const ScriptedHttpListener::Request& request, std::size_t) {
            return Reply{200, "echo " + request.target};
        });
    }

    MainLoop& loop = MainLoop::shared();
};

TEST_F(CurlMultiTest, ManyTransfersInFlightEachEndOnceWithTheirOwnAnswer) {
    ScriptedHttpListener listener = echoingListener();
    CurlMulti multi;
    // Held by pointer, because a growing vector would otherwise move the bodies that libcurl
    // writes to.
    std::vector<std::unique_ptr<Get>> gets;
    std::vector<CurlMulti::Transfer> transfers;
    for (int i = 0; i < 16; ++i) {
        std::string path = "/";
        path += std::to_string(i);
        gets.push_back(std::make_unique<Get>(listener.url(path)));
        transfers.push_back(multi.start(gets.back()->easy, gets.back()->recorder()));
    }
    // The loop has not run since the first start(), so none of the 16 can have ended yet, however
    // fast the listener is.
    EXPECT_EQ(multi.activeTransfers(), 16u);
    EXPECT_EQ(gets[0]->completions, 0) << "a completion never runs inside start()";
    ASSERT_TRUE(loop.runUntil([&] { return multi.activeTransfers() == 0; }));
    // One more round lets a wrongly repeated completion run before the counts are checked.
    loop.runUntilIdle();
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gets[i]->completions, 1);
        EXPECT_EQ(gets[i]->result, CURLE_OK);
        EXPECT_EQ(gets[i]->body, "echo /" + std::to_string(i));
        EXPECT_FALSE(transfers[i].isActive());
    }
    EXPECT_EQ(listener.requestCount(), 16u);
    EXPECT_EQ(multi.watchedSockets(), 0u) << "closed connections stop being watched";
}

TEST_F(CurlMultiTest, AStalledTransferHoldsUpNoOtherAndCancellingItCallsNothing) {
    SilentListener stalled;
    ScriptedHttpListener listener = echoingListener();
    CurlMulti multi;
    Get waiting(stalled.url("/never"));
    Get answered(listener.url("/now"));
    CurlMulti::Transfer waitingTransfer = multi.start(waiting.easy, waiting.recorder());
    CurlMulti::Transfer answeredTransfer = multi.start(answered.easy, answered.recorder());
    // The answered transfer ends while the stalled one still has its connection open, which is the
    // one socket left to watch.
    ASSERT_TRUE(loop.runUntil([&] { return answered.completions == 1; }));
    EXPECT_EQ(answered.body, "echo /now");
    EXPECT_TRUE(waitingTransfer.isActive());
    EXPECT_EQ(multi.activeTransfers(), 1u);
    EXPECT_EQ(multi.watchedSockets(), 1u);

    waitingTransfer.cancel();
    EXPECT_FALSE(waitingTransfer.isActive());
    EXPECT_EQ(multi.activeTransfers(), 0u);
    EXPECT_EQ(multi.watchedSockets(), 0u) << "the half-done connection is closed";
    // Gives a completion that survived the cancel the chance to run before the count is read.
    loop.runUntilIdle();
    EXPECT_EQ(waiting.completions, 0);

    // The handle can be used again at once.
    curl_easy_setopt(waiting.easy, CURLOPT_URL, listener.url("/reused").c_str());
    waitingTransfer = multi.start(waiting.easy, waiting.recorder());
    ASSERT_TRUE(loop.runUntil([&] { return waiting.completions == 1; }));
    EXPECT_EQ(waiting.result, CURLE_OK);
    EXPECT_EQ(waiting.body, "echo /reused");
}

TEST_F(CurlMultiTest, TimeoutsRunOnTheRealClockWhileTheTestClockStandsStill) {
    SilentListener stalled;
    CurlMulti multi;
    loop.useTestClock();
    // The 200 ms limit belongs to libcurl. Nothing moves the test clock forward, so this transfer
    // could not time out if its timer ran on that clock.
    Get get(stalled.url(), 200);
    CurlMulti::Transfer transfer = multi.start(get.easy, get.recorder());
    ASSERT_TRUE(loop.runUntil([&] { return get.completions > 0; }, 10s));
    EXPECT_EQ(get.result, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(multi.watchedSockets(), 0u);
}

TEST_F(CurlMultiTest, TheServerClosingWithoutAnAnswerEndsTheTransfer) {
    ScriptedHttpListener listener([](const auto&, std::size_t) { return Reply::dropped(); });
    CurlMulti multi;
    Get get(listener.url());
    CurlMulti::Transfer transfer = multi.start(get.easy, get.recorder());
    ASSERT_TRUE(loop.runUntil([&] { return get.completions > 0; }));
    // The connection was made and then closed without a byte of answer, which libcurl tells apart
    // from a failure to connect.
    EXPECT_EQ(get.result, CURLE_GOT_NOTHING);
    EXPECT_EQ(multi.watchedSockets(), 0u);
}

TEST_F(CurlMultiTest, ACompletionMayStartTheNextTransferOnItsOwnHandle) {
    ScriptedHttpListener listener = echoingListener();
    CurlMulti multi;
    Get get(listener.url("/first"));
    CurlMulti::Transfer transfer;
    std::vector<std::string> bodies;
    // A named std::function, because the completion has to pass itself to start() again.
    std::function<void(CURLcode)> next = [&](CURLcode) {
        bodies.push_back(get.body);
        // The size picks the next path: after "/first" it is 1 and "/1" follows, then 2 and "/2",
        // and at 3 the chain ends.
        if (bodies.size() < 3) {
            // Get::append adds to what is there, so without this the second body would read "echo
            // /firstecho /1".
            get.body.clear();
            std::string path = "/";
            path += std::to_string(bodies.size());
            curl_easy_setopt(get.easy, CURLOPT_URL, listener.url(path).c_str());
            // This replaces the Transfer whose completion is still running, so the multi must have
            // finished with the old one before it calls the completion.
            transfer = multi.start(get.easy, next);
        }
    };
    transfer = multi.start(get.easy, next);
    ASSERT_TRUE(loop.runUntil([&] { return bodies.size() == 3; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"echo /first", "echo /1", "echo /2"}));
    EXPECT_EQ(multi.activeTransfers(), 0u);
}

TEST_F(CurlMultiTest, ACompletionMayWaitInANestedLoopForAnotherTransfer) {
    ScriptedHttpListener listener = echoingListener();
    CurlMulti multi;
    Get outer(listener.url("/outer"));
    Get inner(listener.url("/inner"));
    CurlMulti::Transfer innerTransfer;
    bool innerDoneInside = false;
    // The inner transfer starts and ends within the outer one's completion, so the multi has to
    // keep working while one of its completions is still on the stack.
    CurlMulti::Transfer outerTransfer = multi.start(outer.easy, [&](CURLcode) {
        innerTransfer = multi.start(inner.easy, inner.recorder());
        innerDoneInside = loop.runUntil([&] { return inner.completions == 1; }, 5s);
    });
    // The outer completion does not count itself, so its end is read from the body and the
    // transfer's state.
    ASSERT_TRUE(
        loop.runUntil([&] { return outer.body == "echo /outer" && !outerTransfer.isActive(); }));
    EXPECT_TRUE(innerDoneInside);
    EXPECT_EQ(inner.body, "echo /inner");
}

TEST_F(CurlMultiTest, ACompletionMayDestroyTheMultiWithOthersStillUnderWay) {
    SilentListener stalled;
    ScriptedHttpListener listener = echoingListener();
    auto multi = std::make_unique<CurlMulti>();
    Get waiting(stalled.url());
    Get answered(listener.url());
    CurlMulti::Transfer waitingTransfer = multi->start(waiting.easy, waiting.recorder());
    // Destroys the multi from within a call that the multi itself is making, so it may not touch
    // its own members once the completion returns.
    CurlMulti::Transfer answeredTransfer =
        multi->start(answered.easy, [&](CURLcode) { multi.reset(); });
    ASSERT_TRUE(loop.runUntil([&] { return multi == nullptr; }));
    loop.runUntilIdle();
    EXPECT_FALSE(waitingTransfer.isActive()) << "the multi's end ends its transfers";
    EXPECT_EQ(waiting.completions, 0);
    // The handles outlived the multi; their transfers let go of them quietly.
    waitingTransfer.cancel();
}

TEST_F(CurlMultiTest, AHandleLibcurlRefusesFailsFromTheLoop) {
    SilentListener stalled;
    CurlMulti multi;
    Get get(stalled.url());
    // Puts the easy handle to work, so that adding it a second time is what libcurl refuses.
    CurlMulti::Transfer first = multi.start(get.easy, [](CURLcode) {});
    int refusals = 0;
    std::optional<CURLcode> result;
    CurlMulti::Transfer second = multi.start(get.easy, [&](CURLcode code) {
        ++refusals;
        result = code;
    });
    // The refusal is known at once but is reported like any other end, from the loop; until then
    // the second transfer counts as active.
    EXPECT_EQ(refusals, 0);
    EXPECT_TRUE(second.isActive());
    loop.runUntilIdle();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(result, CURLE_FAILED_INIT);
    EXPECT_FALSE(second.isActive());
    EXPECT_TRUE(first.isActive()) << "the running transfer of that handle goes on";
}

}  // namespace
