#include "server/Fault.h"

#include <array>
#include <utility>

namespace server {
namespace {

constexpr std::array<std::pair<Fault::Kind, const char*>, 12> kKindNames{{
    {Fault::Kind::status, "status"},
    {Fault::Kind::delay, "delay"},
    {Fault::Kind::drop, "drop"},
    {Fault::Kind::empty, "empty"},
    {Fault::Kind::nonJson, "non_json"},
    {Fault::Kind::jsonArray, "array"},
    {Fault::Kind::unknownStatus, "unknown_status"},
    {Fault::Kind::tokenExpired, "token_expired"},
    {Fault::Kind::error, "error"},
    {Fault::Kind::redirect, "redirect"},
    {Fault::Kind::alert, "alert"},
    {Fault::Kind::merge, "merge"},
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
        case Kind::status: {
            auto status = json.find("status");
            if (status == json.end() || !status->is_number_integer() || *status < 100 ||
                *status > 599 || *status == 200) {
                return std::string(
                    "a status fault needs \"status\": an HTTP status other than 200");
            }
            fault.httpStatus = status->get<int>();
            break;
        }
        case Kind::delay: {
            auto delay = json.find("ms");
            if (delay == json.end() || !delay->is_number_integer() || *delay < 0 ||
                *delay > kLongestDelayMilliseconds) {
                return std::string("a delay fault needs \"ms\" from 0 to 120000");
            }
            fault.delayMilliseconds = delay->get<long>();
            break;
        }
        case Kind::nonJson:
            fault.text = textOr(json, "text", "<html>this is not JSON</html>");
            fault.raw = json.value("raw", false);
            break;
        case Kind::unknownStatus:
            fault.text = textOr(json, "text", "mystery");
            break;
        case Kind::error:
            fault.text = textOr(json, "text", "injected error");
            break;
        case Kind::alert:
            fault.text = textOr(json, "text", "injected alert");
            break;
        case Kind::redirect:
            fault.text = textOr(json, "text", "");
            if (fault.text.empty()) {
                return std::string("a redirect fault needs \"text\": the URL to send to");
            }
            break;
        case Kind::merge:
            fault.body = json.value("body", nlohmann::json());
            if (!fault.body.is_object()) {
                return std::string("a merge fault needs \"body\": a JSON object");
            }
            break;
        case Kind::drop:
        case Kind::empty:
        case Kind::jsonArray:
        case Kind::tokenExpired:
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
        case Kind::status:
            json["status"] = httpStatus;
            break;
        case Kind::delay:
            json["ms"] = delayMilliseconds;
            break;
        case Kind::nonJson:
            json["text"] = text;
            json["raw"] = raw;
            break;
        case Kind::merge:
            json["body"] = body;
            break;
        case Kind::unknownStatus:
        case Kind::error:
        case Kind::alert:
        case Kind::redirect:
            json["text"] = text;
            break;
        case Kind::drop:
        case Kind::empty:
        case Kind::jsonArray:
        case Kind::tokenExpired:
            break;
    }
    return json;
}

}  // namespace server
