#include "server/Fault.h"

#include <array>
#include <utility>

namespace server {
namespace {

constexpr std::array<std::pair<Fault::Kind, const char*>, 12> kKindNames{{
    {Fault::Kind::Status, "status"},
    {Fault::Kind::Delay, "delay"},
    {Fault::Kind::Drop, "drop"},
    {Fault::Kind::Empty, "empty"},
    {Fault::Kind::NonJson, "non_json"},
    {Fault::Kind::JsonArray, "array"},
    {Fault::Kind::UnknownStatus, "unknown_status"},
    {Fault::Kind::TokenExpired, "token_expired"},
    {Fault::Kind::Error, "error"},
    {Fault::Kind::Redirect, "redirect"},
    {Fault::Kind::Alert, "alert"},
    {Fault::Kind::Merge, "merge"},
}};

constexpr long kLongestDelayMilliseconds = 120000;

std::string textOr(const nlohmann::json& json, const char* key, const char* fallback) {
    auto found = json.find(key);
    return found != json.end() && found->is_string() ? found->get<std::string>() : fallback;
}

}  // namespace

std::variant<Fault, std::string> Fault::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::string("a fault is a JSON object");
    }
    const std::string name = textOr(json, "kind", "");
    Fault fault;
    bool known = false;
    for (const auto& [kind, kindName] : kKindNames) {
        if (name == kindName) {
            fault.kind = kind;
            known = true;
        }
    }
    if (!known) {
        return "unknown fault kind \"" + name + "\"";
    }
    switch (fault.kind) {
        case Kind::Status: {
            auto status = json.find("status");
            if (status == json.end() || !status->is_number_integer() || *status < 100 ||
                *status > 599 || *status == 200) {
                return std::string(
                    "a status fault needs \"status\": an HTTP status other than 200");
            }
            fault.httpStatus = status->get<int>();
            break;
        }
        case Kind::Delay: {
            auto delay = json.find("ms");
            if (delay == json.end() || !delay->is_number_integer() || *delay < 0 ||
                *delay > kLongestDelayMilliseconds) {
                return std::string("a delay fault needs \"ms\" from 0 to 120000");
            }
            fault.delayMilliseconds = delay->get<long>();
            break;
        }
        case Kind::NonJson:
            fault.text = textOr(json, "text", "<html>this is not JSON</html>");
            fault.raw = json.value("raw", false);
            break;
        case Kind::UnknownStatus:
            fault.text = textOr(json, "text", "mystery");
            break;
        case Kind::Error:
            fault.text = textOr(json, "text", "injected error");
            break;
        case Kind::Alert:
            fault.text = textOr(json, "text", "injected alert");
            break;
        case Kind::Redirect:
            fault.text = textOr(json, "text", "");
            if (fault.text.empty()) {
                return std::string("a redirect fault needs \"text\": the URL to send to");
            }
            break;
        case Kind::Merge:
            fault.body = json.value("body", nlohmann::json());
            if (!fault.body.is_object()) {
                return std::string("a merge fault needs \"body\": a JSON object");
            }
            break;
        case Kind::Drop:
        case Kind::Empty:
        case Kind::JsonArray:
        case Kind::TokenExpired:
            break;
    }
    return fault;
}

std::string Fault::kindName() const {
    for (const auto& [candidate, name] : kKindNames) {
        if (candidate == kind) {
            return name;
        }
    }
    return "unknown";
}

nlohmann::json Fault::toJson() const {
    nlohmann::json json{{"kind", kindName()}};
    switch (kind) {
        case Kind::Status:
            json["status"] = httpStatus;
            break;
        case Kind::Delay:
            json["ms"] = delayMilliseconds;
            break;
        case Kind::NonJson:
            json["text"] = text;
            json["raw"] = raw;
            break;
        case Kind::Merge:
            json["body"] = body;
            break;
        case Kind::UnknownStatus:
        case Kind::Error:
        case Kind::Alert:
        case Kind::Redirect:
            json["text"] = text;
            break;
        case Kind::Drop:
        case Kind::Empty:
        case Kind::JsonArray:
        case Kind::TokenExpired:
            break;
    }
    return json;
}

}  // namespace server
