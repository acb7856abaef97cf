/*
 * Delivers calls to a partner's HTTP endpoint from one worker queue and brings each outcome back
 * on the main loop. A send reserves a place in a count, joins a pending list under a lock and
 * wakes the worker if it is idle. The worker swaps the list out, turns each entry into JSON, posts
 * it through one reused libcurl handle and maps the answer to a reply or an error. State that must
 * outlive the channel sits in a shared block, whose closing flag stops transfers, skips entries
 * still waiting and silences completions posted earlier.
 */
#include "platform/partners/PartnerChannel.h"

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/net/CurlLibrary.h"
#include "platform/partners/PartnerLog.h"
#include "platform/runtime/BoundedJson.h"

#include "platform/runtime/MainLoop.h"

namespace platform::partners {
namespace {

// Lives on the stack of one perform() call and is filled by appendAnswer during the transfer.
struct Answer {
    std::string body;
    bool tooLarge = false;
};

std::size_t appendAnswer(char* data, std::size_t size, std::size_t count, void* target) {
    auto& answer = *static_cast<Answer*>(target);
    const std::size_t length = size * count;
    // The check comes before the append, so the body never grows past the limit: exactly 65536
    // bytes pass, one more sets the flag. perform() needs the flag to tell this case from other
    // failed transfers.
    if (answer.body.size() + length > PartnerChannel::kMaxAnswerBytes) {
        answer.tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    answer.body.append(data, length);
    return length;
}

// libcurl asks this while a transfer runs; a non-zero answer aborts it.
int abortWhenClosing(void* closing, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(closing)->load() ? 1 : 0;
}

}  // namespace

Error partnerError(PartnerErrorCode code, std::string message) {
    return Error{kPartnerErrorDomain, static_cast<long>(code), std::move(message)};
}

// Held by the channel and by each completion waiting on the main loop, so the closing flag can
// still be read after the channel is destroyed.
struct PartnerChannel::Shared {
    struct Queued {
        std::string call;
        std::shared_ptr<const PartnerArguments> arguments;
        Completion completion;
    };

    std::atomic<bool> closing{false};
    std::atomic<std::size_t> queued{0};  // sends handed over and not yet ended
    // Handed over and not yet taken by the worker. Only a send made while the worker is idle
    // wakes it, so a burst of sends costs its caller no more than a lock and an append each.
    // The worker takes them all at once by swapping in its emptied buffer, so neither buffer
    // allocates again once it has grown to a burst.
    std::mutex pendingMutex;
    std::vector<Queued> pending;
    bool workerScheduled = false;
    std::vector<Queued> taken;  // used on the queue only
    CURL* easy = nullptr;       // used on the queue only
    // The last owner may be a posted completion, so the handle can be released later than the
    // channel, by which time the worker has ended.
    ~Shared() {
        if (easy != nullptr) {
            libcurl().easyCleanup(easy);
        }
    }
};

// Members are initialised in declaration order, so partner_ is already set when the queue's name
// is built from it; the parameter has been moved from by then.
PartnerChannel::PartnerChannel(std::string partner, std::string endpoint, Limits limits)
    : partner_(std::move(partner)),
      endpoint_(std::move(endpoint)),
      limits_(limits),
      shared_(std::make_shared<Shared>()),
      queue_("partner." + partner_) {}

PartnerChannel::~PartnerChannel() {
    // Set before any member is destroyed, so that the worker, which queue_ waits for as it goes,
    // aborts its transfer and runs through the remaining entries without sending them.
    shared_->closing = true;
}

void PartnerChannel::send(std::string call, std::shared_ptr<const nlohmann::json> arguments,
                          Completion completion) {
    // The JSON is shared with the caller and read only when the value is asked for, so it must not
    // be changed after this call, and the pointer must not be null.
    send(std::move(call), PartnerArguments::deferred([arguments] { return *arguments; }),
         std::move(completion));
}

void PartnerChannel::send(std::string call, std::shared_ptr<const PartnerArguments> arguments,
                          Completion completion) {
    // Adding first and checking the old value makes the limit hold across threads. With a limit of
    // 1000, the send that reads 999 is accepted; the next reads 1000, gives its place back and
    // ends with backlog on the caller's thread. The send under way counts too.
    if (shared_->queued.fetch_add(1) >= limits_.maxQueuedSends) {
        shared_->queued.fetch_sub(1);
        ended(call,
              {nlohmann::json::object(),
               partnerError(PartnerErrorCode::backlog,
                            std::to_string(limits_.maxQueuedSends) + " sends are waiting already")},
              std::move(completion));
        return;
    }
    bool wake = false;
    {
        std::lock_guard lock(shared_->pendingMutex);
        shared_->pending.push_back({std::move(call), std::move(arguments), std::move(completion)});
        // Sets the flag and reads its old value under the lock: only the send that finds it false
        // schedules the worker.
        wake = !std::exchange(shared_->workerScheduled, true);
    }
    if (wake) {
        queue_.async([this] { sendPending(); });
    }
}

void PartnerChannel::sendPending() {
    auto& taken = shared_->taken;
    for (;;) {
        {
            std::lock_guard lock(shared_->pendingMutex);
            // The empty check and the clearing of the flag share one lock. Were they apart, a send
            // could slip in between, see the flag still true and leave its entry with nobody to
            // take it.
            if (shared_->pending.empty()) {
                shared_->workerScheduled = false;
                return;
            }
            taken.swap(shared_->pending);
        }
        // Runs without the lock, so callers can go on appending while a transfer waits on the
        // partner.
        for (auto& next : taken) {
            PartnerReply reply;
            if (!shared_->closing) {
                const nlohmann::json body{{"call", next.call},
                                          {"arguments", next.arguments->value()}};
                // The replace handler turns invalid UTF-8 into the replacement character, where
                // the default handler would throw on the worker.
                reply =
                    perform(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            }
            next.arguments.reset();  // its JSON goes with the send, not with the whole batch
            shared_->queued.fetch_sub(1);
            // Read again because the channel may have begun closing during the transfer; such a
            // send ends without a log line or a completion.
            if (!shared_->closing) {
                ended(next.call, std::move(reply), std::move(next.completion));
            }
        }
        taken.clear();  // keeps its capacity for the next swap
    }
}

void PartnerChannel::ended(const std::string& call, PartnerReply reply, Completion completion) {
    if (reply.error) {
        PartnerLog::line(partner_,
                         call + " was not delivered and is dropped: " + reply.error->message);
    }
    if (!completion) {
        return;
    }
    // Captures the shared block and not the channel, and tests the flag when it runs, since the
    // channel may go after the post. The lambda is not mutable, so the reply sits behind a pointer
    // from which it can still be moved.
    MainLoop::shared().post([shared = shared_,
                             reply = std::make_shared<PartnerReply>(std::move(reply)),
                             completion = std::move(completion)] {
        if (!shared->closing) {
            completion(std::move(*reply));
        }
    });
}

void PartnerChannel::drain() {
    // Completions are only posted by then; they may not have run yet.
    queue_.drain();
}

PartnerReply PartnerChannel::perform(const std::string& body) {
    if (body.size() > kMaxRequestBytes) {
        return {nlohmann::json::object(),
                partnerError(PartnerErrorCode::requestTooLarge,
                             "the call is larger than " + std::to_string(kMaxRequestBytes) +
                                 " bytes and was not sent")};
    }
    const CurlFunctions& curl = libcurl();
    if (!shared_->easy) {
        shared_->easy = curl.easyInit();
        if (!shared_->easy) {
            return {nlohmann::json::object(),
                    partnerError(PartnerErrorCode::transport, "libcurl could not make a handle")};
        }
    }
    CURL* easy = shared_->easy;
    // Clears the options, including pointers to the previous call's locals, but keeps open
    // connections for reuse.
    curl.easyReset(easy);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Answer answer;
    curl_slist* headers = curl.slistAppend(nullptr, "Content-Type: application/json");
    if (headers) {
        // An empty Expect header stops libcurl from waiting for a 100 Continue before a larger
        // body. A failed append returns null and leaves the old list intact, so that list is kept
        // and still freed.
        curl_slist* withExpect = curl.slistAppend(headers, "Expect:");
        headers = withExpect ? withExpect : headers;
    }
    curl.easySetopt(easy, CURLOPT_URL, endpoint_.c_str());
    // Keeps libcurl from using signals for timeouts, which would not suit a worker thread.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(limits_.connectTimeout.count()));
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, headers);
    curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // libcurl does not copy these bytes, so body must stay unchanged until easyPerform returns.
    curl.easySetopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, appendAnswer);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &answer);
    // Without this libcurl never calls the progress function, and closing could not cut a transfer
    // short.
    curl.easySetopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl.easySetopt(easy, CURLOPT_XFERINFOFUNCTION, abortWhenClosing);
    curl.easySetopt(easy, CURLOPT_XFERINFODATA, &shared_->closing);

    const CURLcode result = curl.easyPerform(easy);
    curl.slistFreeAll(headers);
    long status = 0;
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // Comes before the result check because an oversized answer also fails the transfer and would
    // otherwise be reported as a transport error.
    if (answer.tooLarge) {
        return {nlohmann::json::object(),
                partnerError(
                    PartnerErrorCode::malformedAnswer,
                    "the answer is larger than " + std::to_string(kMaxAnswerBytes) + " bytes")};
    }
    if (result != CURLE_OK) {
        return {nlohmann::json::object(),
                partnerError(PartnerErrorCode::transport,
                             errorBuffer[0] ? errorBuffer : curl.easyStrerror(result))};
    }
    return replyFor(status, answer.body);
}

PartnerReply PartnerChannel::replyFor(long status, const std::string& answer) {
    if (status != 200) {
        return {nlohmann::json::object(),
                partnerError(PartnerErrorCode::httpStatus,
                             "the partner answered HTTP " + std::to_string(status))};
    }
    std::string problem;
    const std::optional<nlohmann::json> answered =
        platform::BoundedJson::parseObject(answer, problem, kMaxAnswerDepth);
    if (!answered) {
        return {nlohmann::json::object(),
                partnerError(PartnerErrorCode::malformedAnswer, "the answer " + problem)};
    }
    const nlohmann::json& parsed = *answered;
    const auto ok = parsed.find("ok");
    // Only a boolean false refuses: {"ok": 0} or an object without "ok" counts as success. A
    // refusal keeps the parsed body beside the error.
    if (ok != parsed.end() && *ok == false) {
        const auto message = parsed.find("error");
        std::string text = message != parsed.end() && message->is_string()
                               ? message->get<std::string>()
                               : "the partner refused the call";
        return {std::move(parsed), partnerError(PartnerErrorCode::refused, std::move(text))};
    }
    return {std::move(parsed), std::nullopt};
}

}  // namespace platform::partners
