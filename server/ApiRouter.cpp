#include "server/ApiRouter.h"

#include <charconv>
#include <chrono>
#include <thread>

#include "foundation/encoding/Digest.h"
#include "platform/runtime/BoundedJson.h"
#include "server/ConnectionDropper.h"
#include "server/ServerLog.h"

namespace server {
namespace {

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<std::int64_t> parseId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || status != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return id;
}

}  // namespace

ApiRouter::ApiRouter(ServerContext& context, const EndpointTable& endpoints)
    : context_(context),
      endpoints_(endpoints),
      codec_(context.config, context.options.timestampWindowSeconds),
      // Before init the client salts with the MD5 of the base URL it is configured with.
      baseSalt_(sdk::Digest::md5HexOfText(context.config.text("defaultBaseURL"))),
      signatureParameter_(context.config.signatureParameter()) {}

ApiRouter::Verified ApiRouter::verify(const httplib::Request& request, const std::string& body,
                                      const EndpointTable::Endpoint& endpoint,
                                      std::int64_t now) const {
    auto decoded = codec_.decode(body);
    if (auto* problem = std::get_if<std::string>(&decoded)) {
        return {nullptr, *problem};
    }
    Verified verified{std::get<nlohmann::json>(std::move(decoded)), std::nullopt};
    if (!request.has_param(signatureParameter_)) {
        verified.rejection = "the URL carries no " + signatureParameter_ + " parameter";
    } else if (!WireCodec::signatureMatches(body, request.get_param_value(signatureParameter_),
                                            endpoint.isInit ? baseSalt_ : context_.issuedSalt())) {
        verified.rejection = "the signature does not match the body";
    } else {
        verified.rejection = codec_.timestampProblem(verified.params, now);
    }
    return verified;
}

void ApiRouter::handle(const httplib::Request& request, const std::string& body,
                       httplib::Response& response) {
    const auto* endpoint = endpoints_.find(request.path);
    if (!endpoint) {
        ServerLog::line("no such path: " + request.method + " " + request.path);
        response.status = 404;
        response.set_content(
            platform::BoundedJson::text(context_.replies.error("no such path: " + request.path)),
            "application/json");
        return;
    }
    auto fault = context_.faults.take(request.path);
    if (fault && fault->kind == Fault::Kind::delay) {
        ServerLog::line(request.path + ": delaying " + std::to_string(fault->delayMilliseconds) +
                        " ms");
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMilliseconds));
        fault.reset();
    }
    const std::int64_t now = secondsNow();
    Verified verified = verify(request, body, *endpoint, now);
    const std::string outcome = fault                ? "fault " + fault->kindName()
                                : verified.rejection ? "rejected: " + *verified.rejection
                                                     : "accepted";
    // Only what passed the envelope checks: refused bodies are anyone's bytes.
    if (!verified.rejection) {
        context_.state.journal.add(request.path, verified.params, outcome, now);
    }
    ServerLog::line(request.method + " " + request.path + " from " + request.remote_addr + ":" +
                    std::to_string(request.remote_port) + ": " + outcome);

    if (fault && fault->kind == Fault::Kind::drop) {
        if (!ConnectionDropper::drop(request)) {
            ServerLog::line(request.path + ": the connection to drop was not found");
        }
        return;
    }
    if (fault && answerWithFault(*fault, response)) {
        return;
    }
    if (verified.rejection) {
        // In the envelope the client reads, under the error status: it shows the message and
        // does not resend, where an HTTP error would be resent with the same bytes.
        sendJson(response, context_.replies.error(*verified.rejection));
        return;
    }

    ApiCall call{request.path, std::move(verified.params), std::nullopt, {}, now};
    nlohmann::json answer = dispatch(*endpoint, call);
    if (fault && fault->kind == Fault::Kind::alert) {
        answer[context_.replies.alertKey()] = fault->text;
    } else if (fault && fault->kind == Fault::Kind::merge) {
        answer.merge_patch(fault->body);
    }
    sendJson(response, answer);
}

nlohmann::json ApiRouter::dispatch(const EndpointTable::Endpoint& endpoint, ApiCall& call) {
    const auto& config = context_.config;
    Transaction transaction(context_.state.database);
    const auto& sessionUser = call.params.value(config.text("userKey"), nlohmann::json());
    const std::string token = ApiCall::textIn(sessionUser, config.text("tokenKey"));
    const auto id = parseId(ApiCall::textIn(sessionUser, config.text("idKey")));
    if (id && !token.empty()) {
        call.user = context_.state.users.byToken(*id, token, call.now);
        call.token = call.user ? token : std::string();
    }
    nlohmann::json answer;
    if (endpoint.session == EndpointTable::Session::required && !call.user) {
        answer = token.empty() ? context_.replies.error("sign in first")
                               : context_.replies.tokenExpired();
    } else {
        answer = endpoint.handler(call);
    }
    transaction.commit();
    return answer;
}

bool ApiRouter::answerWithFault(const Fault& fault, httplib::Response& response) const {
    using Kind = Fault::Kind;
    switch (fault.kind) {
        case Kind::status:
            response.status = fault.httpStatus;
            response.set_content("injected status " + std::to_string(fault.httpStatus),
                                 "text/plain");
            return true;
        case Kind::empty:
            response.set_content("", "application/octet-stream");
            return true;
        case Kind::nonJson:
            response.set_content(fault.raw ? fault.text : WireCodec::encodeText(fault.text),
                                 "application/octet-stream");
            return true;
        case Kind::jsonArray:
            sendJson(response, nlohmann::json::array({context_.replies.success()}));
            return true;
        case Kind::unknownStatus:
            sendJson(response, context_.replies.withStatus(fault.text));
            return true;
        case Kind::tokenExpired:
            sendJson(response, context_.replies.tokenExpired());
            return true;
        case Kind::error:
            sendJson(response, context_.replies.error(fault.text));
            return true;
        case Kind::redirect:
            sendJson(response, context_.replies.redirect(fault.text));
            return true;
        case Kind::delay:
        case Kind::drop:
        case Kind::alert:
        case Kind::merge:
            return false;
    }
    return false;
}

void ApiRouter::sendJson(httplib::Response& response, const nlohmann::json& answer) const {
    response.status = 200;
    response.set_content(WireCodec::encode(answer), "application/octet-stream");
}

}  // namespace server
