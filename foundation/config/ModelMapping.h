#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

// Maps JSON objects to plain model structs and back.
//
// A model declares its fields once, in a static field table:
//
//     struct PayChannel {
//         bool showsHeader = false;
//         std::optional<std::string> name;
//         static const sdk::FieldTable<PayChannel>& fields() {
//             static const sdk::FieldTable<PayChannel> table{
//                 {"showsHeader", &PayChannel::showsHeader},
//                 {"name", &PayChannel::name},
//             };
//             return table;
//         }
//         // Optional: field name -> key path ("a.b" reaches into nested objects).
//         static nlohmann::json keyMapping();
//     };
//
// A model that extends another lists its own fields and then the base's:
//     static const auto table = sdk::FieldTable<Derived>{{...own...}}.extending(Base::fields());
//
// Field types and their type names:
//     std::optional<std::string>  "NSString"  (absent and "" stay different)
//     bool                        "BOOL"
//     long                        "NSInteger"
//     int                         "int"
//     double, float               "double", "float"
//     std::optional<double>       "NSNumber"
//     nlohmann::json              "json"      (any value kept as it is)
//     a model, std::optional<model>  "model"
//     std::vector<model>          "NSArray"   (object elements become models, others are skipped)
// The element model of an array field is the vector's element type.
//
// Reading a value into a field (null, a missing key or a path through a non-object leaves the
// field untouched):
//     text field: a text as it is; a number as its decimal text; a bool as "1" or "0".
//     BOOL: a bool as it is; a number is YES when non-zero; a text is YES when it starts, after
//         leading white space, an optional sign and leading zeros, with Y, y, T, t or a digit 1-9
//         (so "yes", "true", "Yes", "1", " +007" are YES, "no", "0", "false", "" are NO).
//     numbers (NSInteger, int, double, float, NSNumber): a number, a bool as 1 or 0, or a text
//         that parses fully as a number (surrounding ASCII white space allowed); integer fields
//         truncate a fraction; a value out of the field's range leaves it untouched.
//     model: an object becomes a fresh model of the field's type.
// Any other mismatch leaves the field untouched.
//
// Writing (toJson): every present field under its key; absent texts, absent numbers, null json
// values and empty arrays are left out; "a.b" keys are stored inside nested objects.

namespace sdk {

template <class M>
class FieldTable;

template <class Base, class Derived>
concept BaseOf = std::derived_from<Derived, Base>;
template <class Base, class Derived>
concept StrictBaseOf = std::derived_from<Derived, Base> && !std::same_as<Derived, Base>;

template <class M>
concept MappedModel = requires {
    { M::fields() } -> std::convertible_to<const FieldTable<M>&>;
};

template <MappedModel M>
std::optional<M> modelFromJson(const nlohmann::json& value);
template <MappedModel M>
std::optional<M> modelFromJson(nlohmann::json&& value);
template <MappedModel M>
std::optional<std::vector<M>> modelsFromJson(const nlohmann::json& value);
template <MappedModel M>
std::optional<std::vector<M>> modelsFromJson(nlohmann::json&& value);
template <MappedModel M>
nlohmann::json toJson(const M& model);

namespace detail {

// Non-template helpers of the mapping (ModelMapping.cpp).
const nlohmann::json* valueAtKeyPath(const nlohmann::json& object, std::string_view keyPath);
void storeAtKeyPath(nlohmann::json& object, std::string_view keyPath, nlohmann::json value);
std::string_view keyPathFor(const nlohmann::json& keyMap, std::string_view fieldName);

void readText(std::optional<std::string>& field, const nlohmann::json& value);
void readBool(bool& field, const nlohmann::json& value);
void readLong(long& field, const nlohmann::json& value);
void readInt(int& field, const nlohmann::json& value);
void readDouble(double& field, const nlohmann::json& value);
void readFloat(float& field, const nlohmann::json& value);
void readNumber(std::optional<double>& field, const nlohmann::json& value);
nlohmann::json numberJson(double number);

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Value = T;
};

// Read and write rules per field type. `read` leaves the field untouched when the value does
// not fit; `write` answers false when the field has nothing to write.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<std::optional<std::string>> {
    static constexpr std::string_view typeName = "NSString";
    static void read(std::optional<std::string>& f, const nlohmann::json& v) { readText(f, v); }
    static void take(std::optional<std::string>& f, nlohmann::json& v) {
        if (v.is_string()) {
            f = std::move(v.get_ref<std::string&>());
        } else {
            readText(f, v);
        }
    }
    static bool write(const std::optional<std::string>& f, nlohmann::json& out) {
        if (!f) {
            return false;
        }
        out = *f;
        return true;
    }
};

template <class T, void (*Read)(T&, const nlohmann::json&)>
struct ScalarCodec {
    static void read(T& f, const nlohmann::json& v) { Read(f, v); }
    static bool write(const T& f, nlohmann::json& out) {
        out = f;
        return true;
    }
};

template <>
struct FieldCodec<bool> : ScalarCodec<bool, readBool> {
    static constexpr std::string_view typeName = "BOOL";
};
template <>
struct FieldCodec<long> : ScalarCodec<long, readLong> {
    static constexpr std::string_view typeName = "NSInteger";
};
template <>
struct FieldCodec<int> : ScalarCodec<int, readInt> {
    static constexpr std::string_view typeName = "int";
};
template <>
struct FieldCodec<double> : ScalarCodec<double, readDouble> {
    static constexpr std::string_view typeName = "double";
};
template <>
struct FieldCodec<float> : ScalarCodec<float, readFloat> {
    static constexpr std::string_view typeName = "float";
};

template <>
struct FieldCodec<std::optional<double>> {
    static constexpr std::string_view typeName = "NSNumber";
    static void read(std::optional<double>& f, const nlohmann::json& v) { readNumber(f, v); }
    static bool write(const std::optional<double>& f, nlohmann::json& out) {
        if (!f) {
            return false;
        }
        out = numberJson(*f);
        return true;
    }
};

template <>
struct FieldCodec<nlohmann::json> {
    static constexpr std::string_view typeName = "json";
    static void read(nlohmann::json& f, const nlohmann::json& v) { f = v; }
    static void take(nlohmann::json& f, nlohmann::json& v) { f = std::move(v); }
    static bool write(const nlohmann::json& f, nlohmann::json& out) {
        if (f.is_null() || f.is_discarded()) {
            return false;
        }
        out = f;
        return true;
    }
};

template <MappedModel T>
struct FieldCodec<T> {
    static constexpr std::string_view typeName = "model";
    static void read(T& f, const nlohmann::json& v) {
        if (auto model = modelFromJson<T>(v)) {
            f = std::move(*model);
        }
    }
    static void take(T& f, nlohmann::json& v) {
        if (auto model = modelFromJson<T>(std::move(v))) {
            f = std::move(*model);
        }
    }
    static bool write(const T& f, nlohmann::json& out) {
        out = toJson(f);
        return true;
    }
};

template <MappedModel T>
struct FieldCodec<std::optional<T>> {
    static constexpr std::string_view typeName = "model";
    static void read(std::optional<T>& f, const nlohmann::json& v) {
        if (auto model = modelFromJson<T>(v)) {
            f = std::move(model);
        }
    }
    static void take(std::optional<T>& f, nlohmann::json& v) {
        if (auto model = modelFromJson<T>(std::move(v))) {
            f = std::move(model);
        }
    }
    static bool write(const std::optional<T>& f, nlohmann::json& out) {
        if (!f) {
            return false;
        }
        out = toJson(*f);
        return true;
    }
};

template <MappedModel T>
struct FieldCodec<std::vector<T>> {
    static constexpr std::string_view typeName = "NSArray";
    static void read(std::vector<T>& f, const nlohmann::json& v) {
        if (auto models = modelsFromJson<T>(v)) {
            f = std::move(*models);
        }
    }
    static void take(std::vector<T>& f, nlohmann::json& v) {
        if (auto models = modelsFromJson<T>(std::move(v))) {
            f = std::move(*models);
        }
    }
    static bool write(const std::vector<T>& f, nlohmann::json& out) {
        if (f.empty()) {
            return false;
        }
        out = nlohmann::json::array();
        for (const T& element : f) {
            out.push_back(toJson(element));
        }
        return true;
    }
};

template <class T>
concept MappableField = requires(T& f, const T& cf, const nlohmann::json& v, nlohmann::json& out) {
    { FieldCodec<T>::typeName } -> std::convertible_to<std::string_view>;
    FieldCodec<T>::read(f, v);
    { FieldCodec<T>::write(cf, out) } -> std::same_as<bool>;
};

}  // namespace detail

// One declared field of model M: its name, its type name and how to read and write it.
template <class M>
class Field {
  public:
    template <detail::MappableField T, BaseOf<M> Owner>
    Field(std::string_view name, T Owner::*member)
        : name_(name),
          typeName_(detail::FieldCodec<T>::typeName),
          read_([member](M& model, const nlohmann::json& value) {
              detail::FieldCodec<T>::read(model.*member, value);
          }),
          take_([member](M& model, nlohmann::json& value) {
              if constexpr (requires { detail::FieldCodec<T>::take(model.*member, value); }) {
                  detail::FieldCodec<T>::take(model.*member, value);
              } else {
                  detail::FieldCodec<T>::read(model.*member, value);
              }
          }),
          write_([member](const M& model, nlohmann::json& out) {
              return detail::FieldCodec<T>::write(model.*member, out);
          }) {}

    // A base model's field, applied to the base part of M.
    template <StrictBaseOf<M> Base>
    explicit Field(const Field<Base>& base)
        : name_(base.name()),
          typeName_(base.typeName()),
          read_([base](M& model, const nlohmann::json& value) { base.read(model, value); }),
          take_([base](M& model, nlohmann::json& value) { base.take(model, value); }),
          write_([base](const M& model, nlohmann::json& out) { return base.write(model, out); }) {}

    std::string_view name() const { return name_; }
    std::string_view typeName() const { return typeName_; }
    void read(M& model, const nlohmann::json& value) const { read_(model, value); }
    // Like read, but may move the value's contents into the field.
    void take(M& model, nlohmann::json& value) const { take_(model, value); }
    bool write(const M& model, nlohmann::json& out) const { return write_(model, out); }

  private:
    std::string_view name_;
    std::string_view typeName_;
    std::function<void(M&, const nlohmann::json&)> read_;
    std::function<void(M&, nlohmann::json&)> take_;
    std::function<bool(const M&, nlohmann::json&)> write_;
};

// The ordered field list of model M, each name once.
template <class M>
class FieldTable {
  public:
    FieldTable(std::initializer_list<Field<M>> fields) : fields_(fields) { index(); }

    // This table followed by the base model's fields whose names it does not declare itself.
    template <StrictBaseOf<M> Base>
    FieldTable extending(const FieldTable<Base>& base) && {
        for (const Field<Base>& field : base) {
            if (!contains(field.name())) {
                fields_.emplace_back(field);
            }
        }
        index();
        return std::move(*this);
    }

    bool contains(std::string_view name) const {
        const auto found = std::lower_bound(
            byName_.begin(), byName_.end(), name,
            [this](std::size_t i, std::string_view key) { return fields_[i].name() < key; });
        return found != byName_.end() && fields_[*found].name() == name;
    }

    // True when no field name holds a ".", so that without a key map every field reads its own
    // distinct key.
    bool namesArePlainKeys() const { return plainKeys_; }

    // Positions of the fields in the order of their names.
    const std::vector<std::size_t>& byName() const { return byName_; }
    const Field<M>& operator[](std::size_t i) const { return fields_[i]; }

    auto begin() const { return fields_.begin(); }
    auto end() const { return fields_.end(); }
    std::size_t size() const { return fields_.size(); }

  private:
    void index() {
        byName_.resize(fields_.size());
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            byName_[i] = i;
        }
        std::sort(byName_.begin(), byName_.end(), [this](std::size_t a, std::size_t b) {
            return fields_[a].name() < fields_[b].name();
        });
        for (std::size_t i = 1; i < byName_.size(); ++i) {
            if (fields_[byName_[i - 1]].name() == fields_[byName_[i]].name()) {
                throw std::invalid_argument("field declared twice: " +
                                            std::string(fields_[byName_[i]].name()));
            }
        }
        plainKeys_ = std::none_of(fields_.begin(), fields_.end(), [](const Field<M>& field) {
            return field.name().find('.') != std::string_view::npos;
        });
    }

    std::vector<Field<M>> fields_;
    std::vector<std::size_t> byName_;
    bool plainKeys_ = true;
};

namespace detail {

const nlohmann::json& noKeyMap();

// The model's key map: by reference when the model keeps one, by value when it builds one.
template <class M>
decltype(auto) keyMapOf() {
    if constexpr (requires { M::keyMapping(); }) {
        return M::keyMapping();
    } else {
        return noKeyMap();
    }
}

// Hands each field its non-null value when every field reads its own name: one walk over the
// object's keys and the field names side by side, both in name order.
template <class M, class Object, class Apply>
void forEachOwnNamedValue(Object& object, Apply apply) {
    const FieldTable<M>& table = M::fields();
    auto entry = object.begin();
    const auto end = object.end();
    for (std::size_t i : table.byName()) {
        const Field<M>& field = table[i];
        while (entry != end && std::string_view(entry.key()) < field.name()) {
            ++entry;
        }
        if (entry == end) {
            return;
        }
        if (std::string_view(entry.key()) == field.name() && !entry->is_null()) {
            apply(field, *entry);
        }
    }
}

}  // namespace detail

// A model filled from a JSON object, or nothing when the value is not an object.
template <MappedModel M>
std::optional<M> modelFromJson(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    std::optional<M> model(std::in_place);
    const auto& keyMap = detail::keyMapOf<M>();
    if (!keyMap.is_object() && M::fields().namesArePlainKeys()) {
        detail::forEachOwnNamedValue<M>(
            value,
            [&](const Field<M>& field, const nlohmann::json& found) { field.read(*model, found); });
        return model;
    }
    for (const Field<M>& field : M::fields()) {
        const nlohmann::json* found =
            detail::valueAtKeyPath(value, detail::keyPathFor(keyMap, field.name()));
        if (found && !found->is_null()) {
            field.read(*model, *found);
        }
    }
    return model;
}

// The same, moving texts and nested values out of the given value where no two fields can read
// the same place (the model has no key map and its field names are plain keys).
template <MappedModel M>
std::optional<M> modelFromJson(nlohmann::json&& value) {
    const auto& keyMap = detail::keyMapOf<M>();
    if (keyMap.is_object() || !M::fields().namesArePlainKeys()) {
        return modelFromJson<M>(std::as_const(value));
    }
    if (!value.is_object()) {
        return std::nullopt;
    }
    std::optional<M> model(std::in_place);
    detail::forEachOwnNamedValue<M>(
        value, [&](const Field<M>& field, nlohmann::json& found) { field.take(*model, found); });
    return model;
}

// One model per object element of a JSON array (other elements are skipped), or nothing when
// the value is not an array.
template <MappedModel M>
std::optional<std::vector<M>> modelsFromJson(const nlohmann::json& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::vector<M> models;
    models.reserve(value.size());
    for (const nlohmann::json& element : value) {
        if (auto model = modelFromJson<M>(element)) {
            models.push_back(std::move(*model));
        }
    }
    return models;
}

template <MappedModel M>
std::optional<std::vector<M>> modelsFromJson(nlohmann::json&& value) {
    if (!value.is_array()) {
        return std::nullopt;
    }
    std::vector<M> models;
    models.reserve(value.size());
    for (nlohmann::json& element : value) {
        if (auto model = modelFromJson<M>(std::move(element))) {
            models.push_back(std::move(*model));
        }
    }
    return models;
}

// The JSON object form of a model: its present fields under their keys.
template <MappedModel M>
nlohmann::json toJson(const M& model) {
    nlohmann::json object = nlohmann::json::object();
    const auto& keyMap = detail::keyMapOf<M>();
    for (const Field<M>& field : M::fields()) {
        nlohmann::json value;
        if (field.write(model, value)) {
            detail::storeAtKeyPath(object, detail::keyPathFor(keyMap, field.name()),
                                   std::move(value));
        }
    }
    return object;
}

}  // namespace sdk
