#include "engine/GameScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/runtime/BoundedJson.h"

namespace engine {
namespace {

constexpr const char* errorDomain = "engine.script";

enum class FieldType { text, number, integer, jsonValue, object };

struct Field {
    const char* key;
    FieldType type;
    bool required;
};

struct CallShape {
    std::string_view name;
    std::vector<Field> fields;
};

const std::vector<CallShape>& callShapes() {
    static const std::vector<CallShape> shapes = {
        {"init", {}},
        {"login", {{"value", FieldType::text, false}}},
        {"logout", {{"value", FieldType::text, false}}},
        {"pay",
         {{"json", FieldType::jsonValue, false},
          {"orderNumber", FieldType::text, true},
          {"productId", FieldType::text, true},
          {"amount", FieldType::number, true}}},
        {"roleReport", {{"type", FieldType::integer, true}, {"json", FieldType::jsonValue, true}}},
        {"event", {{"eventName", FieldType::text, true}, {"eventValue", FieldType::text, false}}},
        {"reserved", {{"json", FieldType::jsonValue, true}}},
        {"ignored", {{"value", FieldType::text, false}}},
        {"openURL", {{"url", FieldType::text, true}, {"options", FieldType::object, false}}},
        {"hostBundleValue", {}},
    };
    return shapes;
}

constexpr std::array<std::string_view, 5> waitNames = {"initResult", "login", "logoutResult",
                                                       "payResult", "hostBundleValue"};

bool hasType(const nlohmann::json& value, FieldType type) {
    switch (type) {
        case FieldType::text:
            return value.is_string();
        case FieldType::number:
            return value.is_number();
        case FieldType::integer:
            return value.is_number_integer();
        case FieldType::jsonValue:
            return value.is_object() || value.is_array() || value.is_string();
        case FieldType::object:
            return value.is_object();
    }
    return false;
}

const char* typeName(FieldType type) {
    switch (type) {
        case FieldType::text:
            return "text";
        case FieldType::number:
            return "a number";
        case FieldType::integer:
            return "an integer";
        case FieldType::jsonValue:
            return "a JSON object or text";
        case FieldType::object:
            return "an object";
    }
    return "";
}

// A file name of its own: no folders, no hidden files, nothing a shell or a path would read
// differently.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.';
    });
}

std::optional<std::string> checkCall(const nlohmann::json& step, const std::string& name) {
    const auto shape = std::find_if(callShapes().begin(), callShapes().end(),
                                    [&](const CallShape& s) { return s.name == name; });
    if (shape == callShapes().end()) {
        return "unknown call \"" + name + "\"";
    }
    for (const Field& field : shape->fields) {
        const auto value = step.find(field.key);
        if (value == step.end()) {
            if (field.required) {
                return name + " needs \"" + field.key + "\"";
            }
            continue;
        }
        if (!hasType(*value, field.type)) {
            return name + ": \"" + field.key + "\" must be " + typeName(field.type);
        }
    }
    if (name == "roleReport") {
        const auto type = step["type"].get<long long>();
        if (type < 1 || type > 3) {
            return "roleReport: \"type\" must be 1, 2 or 3";
        }
    }
    return std::nullopt;
}

std::optional<std::string> parseTimeout(const nlohmann::json& json, ScriptStep& step) {
    step.timeout = GameScript::defaultWaitTimeout;
    if (const auto timeout = json.find("timeout_ms"); timeout != json.end()) {
        if (!timeout->is_number_integer() || timeout->get<long long>() <= 0) {
            return "\"timeout_ms\" must be a positive integer";
        }
        step.timeout = platform::Duration(timeout->get<long long>());
    }
    return std::nullopt;
}

// The steps that play the screens as a player: a tap, typed text, or text read from a file.
std::optional<std::string> parseInputStep(const nlohmann::json& json, const char* key,
                                          ScriptStep& step) {
    if (!json[key].is_string() || json[key].get<std::string>().empty()) {
        return std::string("\"") + key + "\" must be text";
    }
    step.name = json[key].get<std::string>();
    step.arguments = json;
    const std::string_view which = key;
    step.kind = which == "tap"         ? ScriptStep::Kind::tap
                : which == "type_text" ? ScriptStep::Kind::type
                                       : ScriptStep::Kind::typeFile;
    return step.kind == ScriptStep::Kind::type ? std::nullopt : parseTimeout(json, step);
}

std::optional<std::string> parseStep(const nlohmann::json& json, ScriptStep& step) {
    if (!json.is_object()) {
        return "a step must be an object";
    }
    static constexpr std::array<const char*, 7> kinds = {
        "call", "wait", "screenshot", "pause_ms", "tap", "type_text", "type_file"};
    const auto present = std::count_if(kinds.begin(), kinds.end(),
                                       [&](const char* kind) { return json.contains(kind); });
    if (present != 1) {
        return "a step has exactly one of \"call\", \"wait\", \"screenshot\", \"pause_ms\", "
               "\"tap\", \"type_text\" and \"type_file\"";
    }
    for (const char* input : {"tap", "type_text", "type_file"}) {
        if (json.contains(input)) {
            return parseInputStep(json, input, step);
        }
    }
    const bool isCall = json.contains("call");
    const bool isWait = json.contains("wait");
    const bool isScreenshot = json.contains("screenshot");
    const bool isPause = json.contains("pause_ms");
    if (isPause) {
        const auto& pause = json["pause_ms"];
        if (!pause.is_number_integer() || pause.get<long long>() <= 0) {
            return "\"pause_ms\" must be a positive integer";
        }
        step.kind = ScriptStep::Kind::pause;
        step.arguments = json;
        step.timeout = platform::Duration(pause.get<long long>());
        return std::nullopt;
    }
    const char* key = isCall ? "call" : isWait ? "wait" : "screenshot";
    if (!json[key].is_string()) {
        return std::string("\"") + key + "\" must be text";
    }
    step.name = json[key].get<std::string>();
    step.arguments = json;
    if (isCall) {
        step.kind = ScriptStep::Kind::call;
        return checkCall(json, step.name);
    }
    if (isScreenshot) {
        step.kind = ScriptStep::Kind::screenshot;
        if (!isPlainName(step.name)) {
            return "screenshot name \"" + step.name +
                   "\" must be letters, digits, '-', '_' or '.' (not first)";
        }
        return std::nullopt;
    }
    step.kind = ScriptStep::Kind::wait;
    if (std::find(waitNames.begin(), waitNames.end(), step.name) == waitNames.end()) {
        return "no callback is named \"" + step.name + "\"";
    }
    return parseTimeout(json, step);
}

}  // namespace

std::optional<GameScript> GameScript::fromJson(const nlohmann::json& json, platform::Error* error) {
    auto fail = [&](long code, std::string message) -> std::optional<GameScript> {
        if (error != nullptr) {
            *error = {errorDomain, code, std::move(message)};
        }
        return std::nullopt;
    };
    if (!json.is_array()) {
        return fail(2, "a script is a JSON array of steps");
    }
    GameScript script;
    for (std::size_t i = 0; i < json.size(); ++i) {
        ScriptStep step;
        if (auto problem = parseStep(json[i], step)) {
            return fail(3, "step " + std::to_string(i + 1) + ": " + *problem);
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

std::optional<GameScript> GameScript::fromFile(const std::filesystem::path& path,
                                               platform::Error* error) {
    std::ifstream file(path);
    if (!file) {
        if (error != nullptr) {
            *error = {errorDomain, 1, "cannot read the script " + path.string()};
        }
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    auto parsed = platform::BoundedJson::parse(text.str());
    const auto* json = std::get_if<nlohmann::json>(&parsed);
    if (json == nullptr) {
        if (error != nullptr) {
            const auto fault = std::get<platform::BoundedJson::Fault>(parsed);
            *error = {errorDomain, 2,
                      "the script " + path.string() + " " +
                          (fault == platform::BoundedJson::Fault::tooDeep
                               ? platform::BoundedJson::describe(fault)
                               : std::string("is not valid JSON"))};
        }
        return std::nullopt;
    }
    auto script = fromJson(*json, error);
    if (!script && error != nullptr) {
        error->message = path.string() + ": " + error->message;
    }
    return script;
}

}  // namespace engine
