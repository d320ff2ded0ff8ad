// RawValue: a boxed field or asset value, for code that handles values whose type
// it does not know (class assets mirroring fields into child assets). Boxing a
// number or an object reference never allocates.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>

namespace bopper::reflect {

struct EnumBox {
    std::int64_t value;
    std::type_index type;
};

// A shared reference to an object of a reflected class (the "reference types").
struct ObjectRef {
    std::shared_ptr<void> ptr;
    std::type_index type;
};

using RawValue = std::variant<std::monostate, bool, std::int32_t, float, double, std::string, EnumBox, ObjectRef>;

// A boxed value of the wrong type for where it was put.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string DemangledName(const std::type_info& type);

template <class T>
std::string TypeNameOf() {
    return DemangledName(typeid(T));
}

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {
    using Element = U;
};

template <class T>
RawValue Box(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, double> || std::is_same_v<T, std::string>) {
        return RawValue(value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return value ? RawValue(*value) : RawValue();
    } else if constexpr (std::is_enum_v<T>) {
        return RawValue(EnumBox{static_cast<std::int64_t>(value), std::type_index(typeid(T))});
    } else if constexpr (IsSharedPtr<T>::value) {
        if (!value) return RawValue();
        return RawValue(ObjectRef{std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<typename IsSharedPtr<T>::Element>>(value)),
                                  std::type_index(typeid(typename IsSharedPtr<T>::Element))});
    } else {
        // Any other value type is boxed as a copy of its own (boxing a struct allocates).
        return RawValue(ObjectRef{std::make_shared<T>(value), std::type_index(typeid(T))});
    }
}

[[noreturn]] void ThrowConversion(const RawValue& raw, const std::string& target);

// Unboxes `raw` as exactly `T`: a value type needs its own boxed type; a reference
// type (string, object) also accepts none. Anything else is a ConversionError.
template <class T>
T Unbox(const RawValue& raw) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&raw)) return *s;
        if (std::holds_alternative<std::monostate>(raw)) return std::string();
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (auto* s = std::get_if<std::string>(&raw)) return *s;
        if (std::holds_alternative<std::monostate>(raw)) return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        if (auto* e = std::get_if<EnumBox>(&raw); e && e->type == std::type_index(typeid(T)))
            return static_cast<T>(e->value);
    } else if constexpr (IsSharedPtr<T>::value) {
        using U = typename IsSharedPtr<T>::Element;
        if (std::holds_alternative<std::monostate>(raw)) return T();
        if (auto* o = std::get_if<ObjectRef>(&raw); o && o->type == std::type_index(typeid(std::remove_const_t<U>)))
            return std::static_pointer_cast<U>(o->ptr);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> ||
                         std::is_same_v<T, double>) {
        if (auto* v = std::get_if<T>(&raw)) return *v;
    } else {
        if (auto* o = std::get_if<ObjectRef>(&raw); o && o->type == std::type_index(typeid(T)))
            return *std::static_pointer_cast<T>(o->ptr);
    }
    ThrowConversion(raw, TypeNameOf<T>());
}

// The value's text as messages show it: numbers in their shortest form, True/False, the
// string itself, an object's type name, "null" for none.
std::string DisplayText(const RawValue& raw);

// Shortest text that reads back to the same number.
std::string NumberText(float value);
std::string NumberText(double value);

}  // namespace bopper::reflect
