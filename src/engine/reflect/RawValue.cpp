// Boxed values: names, conversion failures and display texts.
#include "engine/reflect/RawValue.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>

namespace bopper::reflect {
namespace {

// Turns boxed values and type names into text for messages. Demangle yields the full C++ name, or
// the raw one if demangling fails, and DemangledName shortens that for display. BoxedTypeName
// keeps full names; ThrowConversion builds its message from it, and DisplayText falls back on it
// for null and objects.
std::string Demangle(const char* mangled) {
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : mangled;
    // With no buffer given, __cxa_demangle allocates the name with malloc, so it is copied and
    // then freed here; on failure the pointer is null, which free accepts.
    std::free(name);
    return result;
}

std::string BoxedTypeName(const RawValue& raw) {
    // The indices follow the order of RawValue's alternatives, so reordering that variant means
    // renumbering these cases.
    switch (raw.index()) {
        case 0: return "null";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "double";
        case 5: return "string";
        case 6: return Demangle(std::get<EnumBox>(raw).type.name());
        default: return Demangle(std::get<ObjectRef>(raw).type.name());
    }
}

}  // namespace

std::string DemangledName(const std::type_info& type) {
    std::string result = Demangle(type.name());
    // Messages name a type by its last component, as players and authors know it.
    if (result.find('<') == std::string::npos) {
        // "a::b::Clip" becomes "Clip". Names with template arguments stay whole, since their last
        // "::" may lie inside the brackets.
        if (auto pos = result.rfind("::"); pos != std::string::npos) result = result.substr(pos + 2);
    }
    return result;
}

void ThrowConversion(const RawValue& raw, const std::string& target) {
    throw ConversionError("Specified cast is not valid: cannot convert " + BoxedTypeName(raw) + " to " + target);
}

std::string NumberText(float value) {
    char buf[32];
    // to_chars writes no terminating null, so the text ends at r.ptr.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string NumberText(double value) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string DisplayText(const RawValue& raw) {
    if (auto* b = std::get_if<bool>(&raw)) return *b ? "True" : "False";
    if (auto* i = std::get_if<std::int32_t>(&raw)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&raw)) return NumberText(*f);
    if (auto* d = std::get_if<double>(&raw)) return NumberText(*d);
    if (auto* s = std::get_if<std::string>(&raw)) return *s;
    if (auto* e = std::get_if<EnumBox>(&raw)) return std::to_string(e->value);
    return BoxedTypeName(raw);
}

}  // namespace bopper::reflect
