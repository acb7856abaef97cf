#include "foundation/config/ModelMapping.h"

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

struct Scalars {
    std::optional<std::string> text;
    bool flag = false;
    long integer = -7;
    int small = -7;
    double real = -7.5;
    float single = -7.5f;
    std::optional<double> number;
    json raw;

    static const sdk::FieldTable<Scalars>& fields() {
        static const sdk::FieldTable<Scalars> table{
            {"text", &Scalars::text},     {"flag", &Scalars::flag}, {"integer", &Scalars::integer},
            {"small", &Scalars::small},   {"real", &Scalars::real}, {"single", &Scalars::single},
            {"number", &Scalars::number}, {"raw", &Scalars::raw},
        };
        return table;
    }
};

struct Base {
    std::optional<std::string> baseText;
    std::optional<std::string> shared;
    static const sdk::FieldTable<Base>& fields() {
        static const sdk::FieldTable<Base> table{
            {"baseText", &Base::baseText},
            {"shared", &Base::shared},
        };
        return table;
    }
};

struct Derived : Base {
    std::optional<std::string> ownText;
    static const sdk::FieldTable<Derived>& fields() {
        static const auto table =
            sdk::FieldTable<Derived>{
                {"ownText", &Derived::ownText},
                {"shared", &Derived::shared},
            }
                .extending(Base::fields());
        return table;
    }
};

struct Channel {
    std::optional<std::string> name;
    bool showsHeader = false;
    static const sdk::FieldTable<Channel>& fields() {
        static const sdk::FieldTable<Channel> table{
            {"name", &Channel::name},
            {"showsHeader", &Channel::showsHeader},
        };
        return table;
    }
    static json keyMapping() { return {{"name", "channel_name"}, {"showsHeader", "ui.header"}}; }
};

struct Order {
    std::optional<std::string> orderNumber;
    std::optional<std::string> price;
    std::vector<Channel> channels;
    std::optional<Channel> preferred;
    Channel fallback;
    static const sdk::FieldTable<Order>& fields() {
        static const sdk::FieldTable<Order> table{
            {"orderNumber", &Order::orderNumber}, {"price", &Order::price},
            {"channels", &Order::channels},       {"preferred", &Order::preferred},
            {"fallback", &Order::fallback},
        };
        return table;
    }
    static const json& keyMapping() {
        static const json map = {{"orderNumber", "data.order.no"}, {"price", "data.price"}};
        return map;
    }
};

// A model whose key map comes from outside, as the configuration supplies it.
struct Configured {
    std::optional<std::string> title;
    std::optional<std::string> body;
    static inline json keyMap;
    static const sdk::FieldTable<Configured>& fields() {
        static const sdk::FieldTable<Configured> table{
            {"title", &Configured::title},
            {"body", &Configured::body},
        };
        return table;
    }
    static const json& keyMapping() { return keyMap; }
};

// Two fields whose keys overlap: "x" and "x.y".
struct Overlapping {
    std::optional<std::string> flat;
    std::optional<std::string> nested;
    static const sdk::FieldTable<Overlapping>& fields() {
        static const sdk::FieldTable<Overlapping> table{
            {"flat", &Overlapping::flat},
            {"nested", &Overlapping::nested},
        };
        return table;
    }
    static json keyMapping() { return {{"flat", "x"}, {"nested", "x.y"}}; }
};

Scalars mapped(const json& value) {
    auto model = sdk::modelFromJson<Scalars>(value);
    EXPECT_TRUE(model.has_value());
    return model.value_or(Scalars{});
}

// Reads the object's values into a preset model field by field, the way mapping does, to show
// which values leave a field untouched.
Scalars mappedOnto(Scalars model, const json& value) {
    for (const auto& field : Scalars::fields()) {
        const auto found = value.find(std::string(field.name()));
        if (found != value.end() && !found->is_null()) {
            field.read(model, *found);
        }
    }
    return model;
}

}  // namespace

TEST(ModelMapping, FieldTablesNameTypesInDeclaredOrder) {
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& field : Scalars::fields()) {
        seen.emplace_back(field.name(), field.typeName());
    }
    const std::vector<std::pair<std::string, std::string>> expected{
        {"text", "NSString"}, {"flag", "BOOL"},    {"integer", "NSInteger"}, {"small", "int"},
        {"real", "double"},   {"single", "float"}, {"number", "NSNumber"},   {"raw", "json"},
    };
    EXPECT_EQ(seen, expected);
}

TEST(ModelMapping, TextFieldsTakeTextsAndTheDecimalFormOfNumbers) {
    struct Case {
        json value;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"abc", "abc"},
        {"", ""},
        {" \n", " \n"},
        {42, "42"},
        {-3, "-3"},
        {18446744073709551615ull, "18446744073709551615"},
        {1.5, "1.5"},
        {3.0, "3"},
        {-0.001, "-0.001"},
        {true, "1"},
        {false, "0"},
        {json::object(), std::nullopt},
        {json::array({"a"}), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        auto model = sdk::modelFromJson<Scalars>(json{{"text", c.value}});
        ASSERT_TRUE(model);
        EXPECT_EQ(model->text, c.expected);
    }
    Scalars preset;
    preset.text = "keep";
    EXPECT_EQ(mappedOnto(preset, {{"text", json::object()}}).text, "keep");
}

TEST(ModelMapping, BoolFieldsReadTextsNumbersAndBools) {
    struct Case {
        json value;
        bool initial;
        bool expected;
    };
    const std::vector<Case> cases{
        {"Yes", false, true},
        {"YES", false, true},
        {"yes", false, true},
        {"TRUE", false, true},
        {"true", false, true},
        {"y", false, true},
        {"t", false, true},
        {"1", false, true},
        {"42", false, true},
        {"  +007", false, true},
        {"-1", false, true},
        {"\t\n9", false, true},
        {"0", true, false},
        {"no", true, false},
        {"No", true, false},
        {"false", true, false},
        {"", true, false},
        {"   ", true, false},
        {"000", true, false},
        {"0.5", true, false},
        {"abc", true, false},
        {"+-1", true, false},
        {0, true, false},
        {2, false, true},
        {-1, false, true},
        {0.0, true, false},
        {0.25, false, true},
        {true, false, true},
        {false, true, false},
        {json::object(), true, true},
        {json::array(), true, true},
        {json::object(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump() + " from " + (c.initial ? "YES" : "NO"));
        Scalars start;
        start.flag = c.initial;
        EXPECT_EQ(mappedOnto(start, {{"flag", c.value}}).flag, c.expected);
    }
}

TEST(ModelMapping, NumberFieldsReadNumbersBoolsAndFullyParsedTexts) {
    struct Expected {
        long integer = -7;
        int small = -7;
        double real = -7.5;
        float single = -7.5f;
        std::optional<double> number;
    };
    struct Case {
        const char* name;
        json input;
        Expected expected;
    };
    const std::vector<Case> cases{
        {"numbers",
         {{"integer", 42}, {"small", -3}, {"real", 2.5}, {"single", 0.25}, {"number", 7}},
         {42, -3, 2.5, 0.25f, 7.0}},
        {"number texts",
         {{"integer", "42"},
          {"small", " 17 "},
          {"real", "+2.5"},
          {"single", "-0.25"},
          {"number", "1e3"}},
         {42, 17, 2.5, -0.25f, 1000.0}},
        {"bools are one and zero",
         {{"integer", true},
          {"small", false},
          {"real", true},
          {"single", false},
          {"number", false}},
         {1, 0, 1.0, 0.0f, 0.0}},
        {"fractions truncate in integer fields",
         {{"integer", 12.9}, {"small", "-3.7"}},
         {12, -3, -7.5, -7.5f, std::nullopt}},
        {"texts that do not parse fully stay out",
         {{"integer", "12abc"}, {"small", ""}, {"real", "x"}, {"single", "nan"}, {"number", "inf"}},
         {}},
        {"hex and doubled signs stay out",
         {{"integer", "0x10"}, {"small", "++1"}, {"real", "--1"}, {"number", "1,5"}},
         {}},
        {"values out of range stay out",
         {{"integer", 1e30}, {"small", 3000000000ll}, {"single", 1e40}, {"number", "1e400"}},
         {}},
        {"objects and arrays stay out",
         {{"integer", json::object()},
          {"small", json::array({1})},
          {"real", json::object()},
          {"single", json::array()},
          {"number", json::object()}},
         {}},
        {"null stays out",
         {{"integer", nullptr}, {"small", nullptr}, {"real", nullptr}, {"number", nullptr}},
         {}},
        {"big integers keep their value",
         {{"integer", "9007199254740993"}, {"small", "2147483647"}},
         {9007199254740993l, 2147483647, -7.5, -7.5f, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Scalars model = mapped(c.input);
        EXPECT_EQ(model.integer, c.expected.integer);
        EXPECT_EQ(model.small, c.expected.small);
        EXPECT_DOUBLE_EQ(model.real, c.expected.real);
        EXPECT_FLOAT_EQ(model.single, c.expected.single);
        EXPECT_EQ(model.number, c.expected.number);
    }
}

TEST(ModelMapping, JsonFieldsKeepAnyValueButNull) {
    EXPECT_EQ(mapped({{"raw", {{"a", 1}}}}).raw, json({{"a", 1}}));
    EXPECT_EQ(mapped({{"raw", {1, "x", nullptr}}}).raw, json({1, "x", nullptr}));
    EXPECT_EQ(mapped({{"raw", "text"}}).raw, "text");
}

TEST(ModelMapping, InheritedFieldsFollowTheOwnFieldsOnceEach) {
    std::vector<std::string> names;
    for (const auto& field : Derived::fields()) {
        names.emplace_back(field.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ownText", "shared", "baseText"}));

    const json input{{"ownText", "o"}, {"baseText", "b"}, {"shared", "s"}};
    auto model = sdk::modelFromJson<Derived>(input);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->ownText, "o");
    EXPECT_EQ(model->baseText, "b");
    EXPECT_EQ(model->shared, "s");
    EXPECT_EQ(sdk::toJson(*model), input);
}

TEST(ModelMapping, DottedKeyPathsReadAndWriteNestedObjects) {
    struct Case {
        const char* name;
        json input;
        std::optional<std::string> orderNumber;
        std::optional<std::string> price;
    };
    const std::vector<Case> cases{
        {"nested", {{"data", {{"order", {{"no", "A1"}}}, {"price", "9.99"}}}}, "A1", "9.99"},
        {"path through a text", {{"data", {{"order", "flat"}, {"price", 5}}}}, std::nullopt, "5"},
        {"path through an array",
         {{"data", {{"order", {{{"no", "A1"}}}}}}},
         std::nullopt,
         std::nullopt},
        {"first step not an object", {{"data", "x"}}, std::nullopt, std::nullopt},
        {"dotted key read as a path only", {{"data.price", "1"}}, std::nullopt, std::nullopt},
        {"own names unused when mapped",
         {{"orderNumber", "A1"}, {"price", "1"}},
         std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto order = sdk::modelFromJson<Order>(c.input);
        ASSERT_TRUE(order);
        EXPECT_EQ(order->orderNumber, c.orderNumber);
        EXPECT_EQ(order->price, c.price);
    }

    Order order;
    order.orderNumber = "A1";
    order.price = "9.99";
    const json written = sdk::toJson(order);
    EXPECT_EQ(written["data"], json({{"order", {{"no", "A1"}}}, {"price", "9.99"}}));

    Overlapping overlapping;
    overlapping.flat = "replaced";
    overlapping.nested = "kept";
    EXPECT_EQ(sdk::toJson(overlapping), json({{"x", {{"y", "kept"}}}}));
}

TEST(ModelMapping, KeyMapsFromOutsideFallBackToFieldNames) {
    struct Case {
        const char* name;
        json keyMap;
        json input;
        std::optional<std::string> title;
        std::optional<std::string> body;
    };
    const std::vector<Case> cases{
        {"no key map", nullptr, {{"title", "t"}, {"body", "b"}}, "t", "b"},
        {"key map not an object", "title=head", {{"title", "t"}}, "t", std::nullopt},
        {"entry not a text",
         {{"title", 5}, {"body", "text"}},
         {{"title", "t"}, {"text", "b"}},
         "t",
         "b"},
        {"renamed", {{"title", "head"}}, {{"title", "t"}, {"head", "h"}}, "h", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Configured::keyMap = c.keyMap;
        auto model = sdk::modelFromJson<Configured>(c.input);
        ASSERT_TRUE(model);
        EXPECT_EQ(model->title, c.title);
        EXPECT_EQ(model->body, c.body);
    }
    Configured::keyMap = nullptr;
}

TEST(ModelMapping, ArraysOfModelsMapObjectElementsAndSkipTheRest) {
    const json input{
        {"channels",
         {{{"channel_name", "card"}, {"ui", {{"header", "yes"}}}},
          "text",
          3,
          nullptr,
          {{"channel_name", "wallet"}},
          json::array()}},
        {"preferred", {{"channel_name", "card"}}},
        {"fallback", {{"ui", {{"header", true}}}}},
    };
    auto order = sdk::modelFromJson<Order>(input);
    ASSERT_TRUE(order);
    ASSERT_EQ(order->channels.size(), 2u);
    EXPECT_EQ(order->channels[0].name, "card");
    EXPECT_TRUE(order->channels[0].showsHeader);
    EXPECT_EQ(order->channels[1].name, "wallet");
    EXPECT_FALSE(order->channels[1].showsHeader);
    ASSERT_TRUE(order->preferred);
    EXPECT_EQ(order->preferred->name, "card");
    EXPECT_TRUE(order->fallback.showsHeader);

    const json written = sdk::toJson(*order);
    EXPECT_EQ(written["channels"], json::parse(R"([{"channel_name":"card","ui":{"header":true}},
                              {"channel_name":"wallet","ui":{"header":false}}])"));
    EXPECT_EQ(written["preferred"],
              json::parse(R"({"channel_name":"card","ui":{"header":false}})"));

    struct Mismatch {
        const char* name;
        json input;
    };
    const std::vector<Mismatch> mismatches{
        {"channels not an array", {{"channels", {{"channel_name", "card"}}}}},
        {"models not objects", {{"preferred", "card"}, {"fallback", json::array()}}},
    };
    for (const auto& m : mismatches) {
        SCOPED_TRACE(m.name);
        auto mapped = sdk::modelFromJson<Order>(m.input);
        ASSERT_TRUE(mapped);
        EXPECT_TRUE(mapped->channels.empty());
        EXPECT_FALSE(mapped->preferred);
        EXPECT_FALSE(mapped->fallback.name);
    }
}

TEST(ModelMapping, InputsOfTheWrongKindGiveNoModel) {
    for (const json& value :
         {json::array({json::object()}), json("text"), json(3), json(nullptr), json(true)}) {
        SCOPED_TRACE(value.dump());
        EXPECT_FALSE(sdk::modelFromJson<Scalars>(value));
    }
    for (const json& value : {json::object(), json("[]"), json(nullptr), json(1)}) {
        SCOPED_TRACE(value.dump());
        EXPECT_FALSE(sdk::modelsFromJson<Scalars>(value));
    }
    auto models = sdk::modelsFromJson<Scalars>(
        json::parse(R"([{"text":"a"}, 1, "b", null, [], {"text":"c"}])"));
    ASSERT_TRUE(models);
    ASSERT_EQ(models->size(), 2u);
    EXPECT_EQ((*models)[0].text, "a");
    EXPECT_EQ((*models)[1].text, "c");
    auto none = sdk::modelsFromJson<Scalars>(json::array());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(ModelMapping, DictionaryFormLeavesOutAbsentValuesAndRoundTrips) {
    Scalars model;
    json written = sdk::toJson(model);
    EXPECT_EQ(written, json::parse(R"({"flag":false,"integer":-7,"small":-7,"real":-7.5,
                                       "single":-7.5})"));

    model.text = "";
    model.flag = true;
    model.integer = 9007199254740993l;
    model.number = 12.0;
    model.raw = {{"nested", {1, 2}}};
    written = sdk::toJson(model);
    EXPECT_EQ(written["text"], "");
    EXPECT_TRUE(written["number"].is_number_integer());
    EXPECT_EQ(written["number"], 12);

    auto back = sdk::modelFromJson<Scalars>(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, "");
    EXPECT_TRUE(back->flag);
    EXPECT_EQ(back->integer, 9007199254740993l);
    EXPECT_EQ(back->number, 12.0);
    EXPECT_EQ(back->raw, model.raw);

    Order empty;
    EXPECT_EQ(sdk::toJson(empty), json::parse(R"({"fallback":{"ui":{"header":false}}})"));
}

TEST(ModelMapping, FieldDeclaredTwiceIsRejected) {
    EXPECT_THROW(
        (sdk::FieldTable<Base>{{"baseText", &Base::baseText}, {"baseText", &Base::shared}}),
        std::invalid_argument);
}

TEST(ModelMapping, MappingATemporaryGivesTheSameModel) {
    const std::vector<json> inputs{
        json::parse(R"({"text":"a","flag":"yes","integer":"12","raw":{"k":[1]},"extra":1,
                        "a":0,"zzz":"last","number":null})"),
        json::parse(R"({"small":5,"single":"0.5","real":true,"text":7})"),
        json::object(),
        json::parse(R"({"unknown":"only"})"),
    };
    for (const json& input : inputs) {
        SCOPED_TRACE(input.dump());
        auto fromConst = sdk::modelFromJson<Scalars>(input);
        auto fromTemporary = sdk::modelFromJson<Scalars>(json(input));
        ASSERT_TRUE(fromConst && fromTemporary);
        EXPECT_EQ(sdk::toJson(*fromTemporary), sdk::toJson(*fromConst));
    }

    // Models with key maps read the same place twice safely: nothing is moved out.
    const json order = json::parse(
        R"({"data":{"order":{"no":"A1"},"price":"2"},
            "channels":[{"channel_name":"card"},"x",{"channel_name":"wallet"}]})");
    auto fromTemporary = sdk::modelFromJson<Order>(json(order));
    ASSERT_TRUE(fromTemporary);
    EXPECT_EQ(sdk::toJson(*fromTemporary), sdk::toJson(*sdk::modelFromJson<Order>(order)));
    auto models = sdk::modelsFromJson<Derived>(
        json::parse(R"([{"ownText":"o","shared":"s"},3,{"baseText":"b"}])"));
    ASSERT_TRUE(models);
    ASSERT_EQ(models->size(), 2u);
    EXPECT_EQ((*models)[0].shared, "s");
    EXPECT_EQ((*models)[1].baseText, "b");
    EXPECT_FALSE(sdk::modelFromJson<Scalars>(json::array()));
    EXPECT_FALSE(sdk::modelsFromJson<Scalars>(json::object()));
}
