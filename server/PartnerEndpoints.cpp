#include "server/PartnerEndpoints.h"

#include <chrono>
#include <thread>

#include "platform/runtime/BoundedJson.h"
#include "server/ConnectionDropper.h"
#include "server/ProtocolConfig.h"
#include "server/RandomText.h"
#include "server/RequestIntake.h"
#include "server/ServerLog.h"

namespace server {
namespace {

// The body as JSON, or null when it is none (malformed, or nested past the parse bound).
nlohmann::json parsedCall(const std::string& text) {
    auto parsed = platform::BoundedJson::parse(text);
    auto* value = std::get_if<nlohmann::json>(&parsed);
    return value ? std::move(*value) : nlohmann::json();
}

constexpr int kAdCountdownSeconds = 5;

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void sendJson(httplib::Response& response, int status, const nlohmann::json& answer) {
    response.status = status;
    response.set_content(answer.dump(), "application/json");
}

std::string textIn(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

const std::vector<PartnerEndpoints::Partner>& PartnerEndpoints::partners() {
    static const std::vector<Partner> list{
        {"attribution", "partnerAttributionPath"},
        {"analytics", "partnerAnalyticsPath"},
        {"social", "partnerSocialPath"},
        {"community", "partnerCommunityPath"},
        {"ads", "partnerAdsPath"},
    };
    return list;
}

PartnerEndpoints::PartnerEndpoints(ServerContext& context) : context_(context) {
    for (const auto& partner : partners()) {
        try {
            paths_.emplace_back(partner.name, context_.config.text(partner.pathEntry));
        } catch (const ConfigError&) {
            // A configuration without the entry simply has no such partner.
            ServerLog::line(std::string("no partner endpoint for ") + partner.name + ": " +
                            partner.pathEntry + " is not configured");
        }
    }
}

void PartnerEndpoints::registerIn(httplib::Server& server) {
    for (const auto& [partner, path] : paths_) {
        // Bodies are read through the intake's bounds, like every other POST.
        server.Post(path, [this, partner = partner](const httplib::Request& request,
                                                    httplib::Response& response,
                                                    const httplib::ContentReader& reader) {
            auto body = RequestIntake::readBody(reader);
            if (const auto* refusal = std::get_if<RequestIntake::Refusal>(&body)) {
                response.set_header("Connection", "close");
                sendJson(response, refusal->status, {{"ok", false}, {"error", refusal->message}});
                return;
            }
            handle(partner, request, std::get<std::string>(body), response);
        });
    }
    server.Get(
        "/_control/partners", [this](const httplib::Request& request, httplib::Response& response) {
            sendJson(response, 200, {{"calls", recordsOf(request.get_param_value("partner"))}});
        });
    server.Delete("/_control/partners",
                  [this](const httplib::Request&, httplib::Response& response) {
                      std::lock_guard lock(mutex_);
                      records_.clear();
                      sendJson(response, 200, {{"ok", true}});
                  });
}

void PartnerEndpoints::handle(const std::string& partner, const httplib::Request& request,
                              const std::string& text, httplib::Response& response) {
    const auto body = parsedCall(text);
    if (applyFault(partner, request, body, response)) {
        return;
    }
    const std::string call = body.is_object() ? textIn(body, "call") : std::string();
    if (call.empty()) {
        record({partner, call, body, "rejected: not a call", secondsNow()});
        ServerLog::line("partner " + partner + ": rejected a body that is no call");
        sendJson(response, 400,
                 {{"ok", false}, {"error", "a partner call is {\"call\": NAME, ...}"}});
        return;
    }
    record({partner, call, body, "accepted", secondsNow()});
    ServerLog::line("partner " + partner + ": " + call);
    sendJson(response, 200, answerFor(partner, call, body));
}

bool PartnerEndpoints::applyFault(const std::string& partner, const httplib::Request& request,
                                  const nlohmann::json& body, httplib::Response& response) {
    auto fault = context_.faults.take(request.path);
    if (!fault) {
        return false;
    }
    using Kind = Fault::Kind;
    const std::string call = body.is_object() ? textIn(body, "call") : std::string();
    record({partner, call, body, "fault " + fault->kindName(), secondsNow()});
    ServerLog::line("partner " + partner + ": fault " + fault->kindName());
    switch (fault->kind) {
        case Kind::delay:
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMilliseconds));
            if (call.empty()) {
                sendJson(response, 400, {{"ok", false}, {"error", "not a call"}});
            } else {
                sendJson(response, 200, answerFor(partner, call, body));
            }
            return true;
        case Kind::drop:
            if (!ConnectionDropper::drop(request)) {
                ServerLog::line(request.path + ": the connection to drop was not found");
            }
            return true;
        case Kind::status:
            response.status = fault->httpStatus;
            response.set_content("injected status " + std::to_string(fault->httpStatus),
                                 "text/plain");
            return true;
        case Kind::empty:
            response.set_content("", "application/json");
            return true;
        case Kind::nonJson:
            response.set_content(fault->text, "text/html");
            return true;
        case Kind::error:
            sendJson(response, 200, {{"ok", false}, {"error", fault->text}});
            return true;
        default:
            // The kinds of the SDK's own protocol mean nothing to a partner: answer normally.
            if (call.empty()) {
                sendJson(response, 400, {{"ok", false}, {"error", "not a call"}});
            } else {
                sendJson(response, 200, answerFor(partner, call, body));
            }
            return true;
    }
}

nlohmann::json PartnerEndpoints::answerFor(const std::string& partner, const std::string& call,
                                           const nlohmann::json& body) const {
    const auto found = body.find("arguments");
    const nlohmann::json arguments =
        found != body.end() && found->is_object() ? *found : nlohmann::json::object();
    nlohmann::json answer{{"ok", true}};
    if (partner == "attribution" && call == "start") {
        answer["conversion"] = {
            {"status", "organic"}, {"first_launch", true}, {"install_time", secondsNow()}};
    } else if (partner == "social" && call == "login") {
        const std::string nonce = textIn(arguments, "nonce");
        answer["user_id"] = RandomText::digits(15);
        answer["name"] = "Partner Player";
        answer["token"] = RandomText::hex(24);
        answer["auth_token"] = RandomText::hex(24);
        answer["nonce"] = nonce.empty() ? RandomText::hex(8) : nonce;
    } else if (partner == "community" && call == "login") {
        answer["user_id"] = RandomText::digits(9);
        answer["token"] = RandomText::hex(24);
    } else if (partner == "ads" && call == "load") {
        answer["ad"] = {{"id", RandomText::hex(6)},
                        {"unit", textIn(arguments, "unit")},
                        {"title", "A sample reward"},
                        {"countdown_seconds", kAdCountdownSeconds},
                        {"reward", {{"label", "coins"}, {"amount", 10}}}};
    }
    return answer;
}

void PartnerEndpoints::record(Record record) {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
    while (records_.size() > kMaxRecords) {
        records_.pop_front();
    }
}

nlohmann::json PartnerEndpoints::recordsOf(const std::string& partner) const {
    std::lock_guard lock(mutex_);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& record : records_) {
        if (partner.empty() || record.partner == partner) {
            list.push_back({{"partner", record.partner},
                            {"call", record.call},
                            {"body", record.body},
                            {"outcome", record.outcome},
                            {"time", record.time}});
        }
    }
    return list;
}

}  // namespace server
