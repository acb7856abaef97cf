// The models the init answer, pushes and the configuration fill from JSON, read from the input
// by the bounded parse, which reads what the plain parse reads: any JSON value maps without fault;
// mapping from a value and from a value that may be moved from give the same model; and a model's
// JSON form maps to a model of the same JSON form.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/config/AreaCode.h"
#include "foundation/config/ContactInfo.h"
#include "foundation/config/EndpointPaths.h"
#include "foundation/config/FeatureSwitches.h"
#include "foundation/config/FloatingBallSettings.h"
#include "foundation/config/InitConfigExtraInfo.h"
#include "foundation/config/LinkItem.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/config/NoticeModel.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/config/ServerStrings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/runtime/BoundedJson.h"

namespace {

struct Element {
    std::optional<std::string> name;
    long count = 0;
    static const sdk::FieldTable<Element>& fields() {
        static const sdk::FieldTable<Element> table{{"name", &Element::name},
                                                    {"count", &Element::count}};
        return table;
    }
};

// One field of every kind the mapping knows, each under its own name.
struct EveryKind {
    std::optional<std::string> text;
    bool flag = false;
    long integer = 0;
    int small = 0;
    double real = 0;
    float single = 0;
    std::optional<double> number;
    nlohmann::json raw;
    Element element;
    std::optional<Element> maybe;
    std::vector<Element> elements;
    static const sdk::FieldTable<EveryKind>& fields() {
        static const sdk::FieldTable<EveryKind> table{
            {"text", &EveryKind::text},         {"flag", &EveryKind::flag},
            {"integer", &EveryKind::integer},   {"small", &EveryKind::small},
            {"real", &EveryKind::real},         {"single", &EveryKind::single},
            {"number", &EveryKind::number},     {"raw", &EveryKind::raw},
            {"element", &EveryKind::element},   {"maybe", &EveryKind::maybe},
            {"elements", &EveryKind::elements},
        };
        return table;
    }
};

// The same fields, two of them reached through key paths, so the mapping takes the path that
// copies values.
struct KeyPaths : EveryKind {
    static const sdk::FieldTable<KeyPaths>& fields() {
        static const auto table = sdk::FieldTable<KeyPaths>{}.extending(EveryKind::fields());
        return table;
    }
    static const nlohmann::json& keyMapping() {
        static const nlohmann::json map = {{"text", "a.text"}, {"small", "a.b.small"}};
        return map;
    }
};

template <sdk::MappedModel M>
void map(const nlohmann::json& value) {
    const std::optional<M> model = sdk::modelFromJson<M>(value);
    nlohmann::json copy = value;
    const std::optional<M> moved = sdk::modelFromJson<M>(std::move(copy));
    fuzzing::require(model.has_value() == value.is_object(), "exactly objects make models");
    if (!model) {
        return;
    }
    const nlohmann::json form = sdk::toJson(*model);
    fuzzing::require(moved && sdk::toJson(*moved) == form,
                     "mapping a value and moving from it give the same model");
    const std::optional<M> again = sdk::modelFromJson<M>(form);
    fuzzing::require(again && sdk::toJson(*again) == form, "a model's JSON form maps back to it");

    if (value.is_array() || value.is_object()) {
        sdk::modelsFromJson<M>(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::silenceReports();
    // The models' key maps come from the configuration of the built bundle.
    setenv("APP_BUNDLE", SDK_APP_BUNDLE_DIR, 1);
    sdk::SDKConfig::shared().setSdkTag(SDK_TAG);
    sdk::SDKConfig::shared().strings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzing::textOf({data, size});
    auto parsed = platform::BoundedJson::parse(text);
    // The bounded parse gives what the plain parse gives, unless the value nests past the bound
    // or a NUL byte stands in the text, which the plain parse takes for its end.
    const nlohmann::json plain = nlohmann::json::parse(text, nullptr, false);
    const auto* value = std::get_if<nlohmann::json>(&parsed);
    if (text.find('\0') != std::string_view::npos) {
        fuzzing::require(!value, "a text with a NUL byte is refused");
        return 0;
    }
    if (!value) {
        const bool tooDeep =
            std::get<platform::BoundedJson::Fault>(parsed) == platform::BoundedJson::Fault::tooDeep;
        fuzzing::require(
            plain.is_discarded() ||
                (tooDeep && fuzzing::nestingDepth(plain) > platform::BoundedJson::kDepthLimit),
            "the bounded parse refuses only what is malformed or nested too deep");
        return 0;
    }
    fuzzing::require(*value == plain, "the bounded parse reads what the plain parse reads");
    map<EveryKind>(*value);
    map<KeyPaths>(*value);
    map<sdk::AreaCode>(*value);
    map<sdk::ContactInfo>(*value);
    map<sdk::EndpointPaths>(*value);
    map<sdk::FeatureSwitches>(*value);
    map<sdk::FloatingBallSettings>(*value);
    map<sdk::InitConfigExtraInfo>(*value);
    map<sdk::LinkItem>(*value);
    map<sdk::NoticeModel>(*value);
    map<sdk::ServerStrings>(*value);
    return 0;
}
