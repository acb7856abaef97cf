#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/partners/PartnerArguments.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SerialQueue.h"

namespace platform::partners {

inline constexpr const char* kPartnerErrorDomain = "platform.partners";

enum class PartnerErrorCode {
    transport = 1,        // no answer: refused, timed out, dropped
    httpStatus = 2,       // an answer other than 200
    malformedAnswer = 3,  // not a JSON object, too large or too deep
    refused = 4,          // the partner answered {"ok": false}
    requestTooLarge = 5,  // not sent
    notReady = 6,         // the client cannot do that now (not set up, busy)
    backlog = 7,          // not sent: too many sends were waiting already
};

Error partnerError(PartnerErrorCode code, std::string message);

// The answer of one send: the partner's JSON object, or why there is none.
struct PartnerReply {
    nlohmann::json body = nlohmann::json::object();
    std::optional<Error> error;
};

// Sends calls, {"call": NAME, "arguments": {...}}, to one partner endpoint over HTTP, one at a
// time, on a worker queue of its own, so that a partner that answers slowly or not at all holds up
// nothing else. Short timeouts; no redirects; answers are bounded in size and depth. Completions
// come back on the main loop, never after the channel is gone. Destroying the channel drops queued
// sends and cuts the one under way short. The caller's thread only hands the body over: formatting
// and sending happen on the worker, and while a partner is down no more than a bounded number of
// sends wait; later ones are dropped. A send that fails is logged, from the worker.
class PartnerChannel {
  public:
    struct Limits {
        std::chrono::milliseconds connectTimeout{1000};
        std::chrono::milliseconds totalTimeout{3000};
        std::size_t maxQueuedSends = 1000;
    };
    static constexpr std::size_t kMaxRequestBytes = 64 * 1024;
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
    static constexpr std::size_t kMaxAnswerDepth = 32;
    using Completion = std::function<void(PartnerReply)>;

    PartnerChannel(std::string partner, std::string endpoint, Limits limits);
    ~PartnerChannel();
    PartnerChannel(const PartnerChannel&) = delete;
    PartnerChannel& operator=(const PartnerChannel&) = delete;

    // Any thread. The call's body is made on the worker; the arguments are not copied. The
    // completion (optional) runs on the main loop; without one, nothing of the send reaches the
    // main loop.
    void send(std::string call, std::shared_ptr<const nlohmann::json> arguments,
              Completion completion);
    // The same for arguments that may not be made yet (the worker makes them).
    void send(std::string call, std::shared_ptr<const PartnerArguments> arguments,
              Completion completion);
    // Waits until the sends queued so far have ended. For tests.
    void drain();

    const std::string& endpoint() const { return endpoint_; }

    // The reply to an answer: the parsed object, or the error it amounts to. Exposed for tests.
    static PartnerReply replyFor(long status, const std::string& answer);

  private:
    struct Shared;
    // On the worker: every send handed over, until none is left.
    void sendPending();
    // Logs a failure and hands the reply to the completion, if any.
    void ended(const std::string& call, PartnerReply reply, Completion completion);
    PartnerReply perform(const std::string& body);

    std::string partner_;
    std::string endpoint_;
    Limits limits_;
    std::shared_ptr<Shared> shared_;
    // Last, so that it goes first: its worker ends before what it uses.
    SerialQueue queue_;
};

}  // namespace platform::partners
