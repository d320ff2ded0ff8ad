// ClassInfo: the field table of a plain data class, one per class, in declaration
// order. It serves JSON conversion and the class assets that mirror fields into
// child assets. A class opts in with `static const ClassInfo<C>& Reflection();`.
#pragma once

#include "engine/core/Color.h"
#include "engine/reflect/RawValue.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace bopper::reflect {

// The field types that have a mirroring asset kind; anything else is Other. A Reference is a
// member that refers to an engine object (a scene object's transform, a component): it is boxed
// and unboxed as a value of its own type, and left out of JSON (references are set up by the
// scene, never read from a document). Which reference it is, `valueType` tells.
enum class FieldType { Bool, Int, Float, Double, String, Reference, Other };

// A member type that refers to an engine object declares the type it refers to.
template <class M>
concept ReferenceMember = requires { typename M::ReferencedType; };

template <class M>
constexpr FieldType FieldTypeOf() {
    if constexpr (std::is_same_v<M, bool>) return FieldType::Bool;
    else if constexpr (std::is_same_v<M, std::int32_t>) return FieldType::Int;
    else if constexpr (std::is_same_v<M, float>) return FieldType::Float;
    else if constexpr (std::is_same_v<M, double>) return FieldType::Double;
    else if constexpr (std::is_same_v<M, std::string>) return FieldType::String;
    else if constexpr (ReferenceMember<M>) return FieldType::Reference;
    else return FieldType::Other;
}

// A document that does not fit the class: the message names the value, the type and the path.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string what, std::string path) : std::runtime_error(std::move(what)), _path(std::move(path)) {}
    const std::string& Path() const { return _path; }
    std::string Message() const {
        return std::string(what()) + ". Path '" + _path + "'";
    }
    JsonError Within(std::string_view outer) const {
        std::string p(outer);
        if (!_path.empty()) p += _path.front() == '[' ? _path : "." + _path;
        return JsonError(what(), std::move(p));
    }

private:
    std::string _path;
};

template <class C>
concept Reflected = requires { C::Reflection(); };

template <class C>
struct FieldInfo {
    std::string name;
    FieldType type;
    std::type_index valueType = typeid(void);  // the member's own type (readers that need more than `type`)
    std::function<RawValue(const C&)> get;
    std::function<void(C&, const RawValue&)> set;  // ConversionError on a value of the wrong type
    std::function<void(const nlohmann::json&, C&)> read;  // JsonError on a value of the wrong type
    std::function<void(const C&, nlohmann::json&)> write;
};

template <class C>
class ClassInfo {
public:
    ClassInfo(std::initializer_list<FieldInfo<C>> fields) : _fields(fields) {}
    const std::vector<FieldInfo<C>>& Fields() const { return _fields; }
    const FieldInfo<C>* Find(std::string_view name) const {
        for (const auto& f : _fields)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    std::vector<FieldInfo<C>> _fields;
};

// ---- JSON reading and writing of single values ----

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {
    using Element = U;
};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {
    using Element = U;
};

[[noreturn]] void ThrowJsonType(const nlohmann::json& value, std::string_view type);
// A number the type cannot hold: beyond a float's range, or infinite.
[[noreturn]] void ThrowOutOfRange(const nlohmann::json& value, std::string_view type);

// A colour is [red, green, blue] or [red, green, blue, alpha], each 0 to 1 (alpha 1 when left
// out); written with all four.
void ReadColor(const nlohmann::json& j, Color& out);
void WriteColor(const Color& c, nlohmann::json& out);

template <class C>
void ReadObject(const nlohmann::json& json, C& out);
template <class C>
void WriteObject(const C& value, nlohmann::json& out);

template <class T>
void ReadValue(const nlohmann::json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowJsonType(j, "bool");
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        if (j.is_number_integer()) {
            auto v = j.get<std::int64_t>();
            if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                ThrowJsonType(j, "int");
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                ThrowJsonType(j, "int");
            out = static_cast<std::int32_t>(v);
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (d != std::trunc(d) || d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
                ThrowJsonType(j, "int");
            out = static_cast<std::int32_t>(d);
        } else {
            ThrowJsonType(j, "int");
        }
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        constexpr std::string_view type = std::is_same_v<T, float> ? "float" : "double";
        if (!j.is_number()) ThrowJsonType(j, type);
        // Converting a double outside the float's range is undefined; a number too big for a
        // double has been read as an infinity. Neither is a value any field can use.
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            ThrowOutOfRange(j, type);
        out = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) out.clear();
        else if (j.is_string()) out = j.get_ref<const std::string&>();
        else ThrowJsonType(j, "string");
    } else if constexpr (std::is_same_v<T, Color>) {
        ReadColor(j, out);
    } else if constexpr (std::is_enum_v<T>) {
        std::int32_t v = 0;
        ReadValue(j, v);
        out = static_cast<T>(v);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            out.emplace();
            ReadValue(j, *out);
        }
    } else if constexpr (IsVector<T>::value) {
        if (j.is_null()) {
            out.clear();
            return;
        }
        if (!j.is_array()) ThrowJsonType(j, "list");
        out.clear();
        out.reserve(j.size());
        std::size_t i = 0;
        try {
            for (; i < j.size(); ++i) {
                out.emplace_back();
                ReadValue(j[i], out.back());
            }
        } catch (const JsonError& e) {
            throw e.Within("[" + std::to_string(i) + "]");
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            out = std::make_shared<typename IsSharedPtr<T>::Element>();
            ReadValue(j, *out);
        }
    } else if constexpr (Reflected<T>) {
        ReadObject(j, out);
    } else if constexpr (ReferenceMember<T>) {
        (void)j;
        (void)out;  // a reference keeps what the scene set up
    } else {
        static_assert(sizeof(T) == 0, "no JSON reading for this type");
    }
}

template <class T>
void WriteValue(const T& v, nlohmann::json& out) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
        out = v;
    } else if constexpr (std::is_same_v<T, Color>) {
        WriteColor(v, out);
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<std::int32_t>(v);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (!v) out = nullptr;
        else WriteValue(*v, out);
    } else if constexpr (IsVector<T>::value) {
        out = nlohmann::json::array();
        for (const auto& e : v) {
            nlohmann::json item;
            WriteValue(e, item);
            out.push_back(std::move(item));
        }
    } else if constexpr (Reflected<T>) {
        WriteObject(v, out);
    } else if constexpr (ReferenceMember<T>) {
        (void)v;
        out = nullptr;
    } else {
        static_assert(sizeof(T) == 0, "no JSON writing for this type");
    }
}

// Reads the keys the class knows; keys it does not know are ignored, missing keys
// keep the field's default.
template <class C>
void ReadObject(const nlohmann::json& json, C& out) {
    if (!json.is_object()) ThrowJsonType(json, TypeNameOf<C>());
    for (const auto& field : C::Reflection().Fields()) {
        auto it = json.find(field.name);
        if (it == json.end()) continue;
        try {
            field.read(*it, out);
        } catch (const JsonError& e) {
            throw e.Within(field.name);
        }
    }
}

template <class C>
void WriteObject(const C& value, nlohmann::json& out) {
    out = nlohmann::json::object();
    for (const auto& field : C::Reflection().Fields()) field.write(value, out[field.name]);
}

// ---- building a table ----

template <class C, class M>
FieldInfo<C> Field(std::string name, M C::*member) {
    FieldInfo<C> f;
    f.name = std::move(name);
    f.type = FieldTypeOf<M>();
    f.valueType = typeid(M);
    f.read = [member](const nlohmann::json& j, C& c) { ReadValue(j, c.*member); };
    f.write = [member](const C& c, nlohmann::json& j) { WriteValue(c.*member, j); };
    if constexpr (FieldTypeOf<M>() != FieldType::Other || std::is_enum_v<M> || IsSharedPtr<M>::value) {
        f.get = [member](const C& c) { return Box(c.*member); };
        f.set = [member](C& c, const RawValue& raw) { c.*member = Unbox<M>(raw); };
    } else {
        // Lists and nested records are not boxed; nothing mirrors them.
        f.get = [](const C&) { return RawValue(); };
        f.set = [](C&, const RawValue&) {};
    }
    return f;
}

// Whole documents.
template <class C>
C FromJson(const nlohmann::json& json) {
    C value{};
    ReadObject(json, value);
    return value;
}

template <class C>
nlohmann::json ToJson(const C& value) {
    nlohmann::json j;
    WriteObject(value, j);
    return j;
}

}  // namespace bopper::reflect
