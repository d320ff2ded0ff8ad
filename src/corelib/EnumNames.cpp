// The registry of enumeration names.
#include "corelib/EnumNames.h"

#include "corelib/NumberSyntax.h"

#include <unordered_map>

namespace com::vellum {
namespace {

// One process-wide table maps a type to its list of names, built on first use so that registration
// during static initialisation finds it ready. Parse() and NameOf() scan a type's list in order,
// so the first match wins when a name or value repeats.
std::unordered_map<std::type_index, std::vector<EnumNames::Entry>>& Table() {
    static std::unordered_map<std::type_index, std::vector<EnumNames::Entry>> table;
    return table;
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void EnumNames::Store(std::type_index type, std::vector<Entry> entries) { Table()[type] = std::move(entries); }

const std::vector<EnumNames::Entry>* EnumNames::Find(std::type_index type) {
    // The pointer survives the registration of other types, but registering this type again
    // replaces the entries behind it.
    const auto it = Table().find(type);
    return it == Table().end() ? nullptr : &it->second;
}

std::optional<std::int64_t> EnumNames::Parse(std::type_index type, std::string_view text) {
    const auto* entries = Find(type);
    if (!entries) return std::nullopt;
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    for (const Entry& e : *entries)
        if (e.name == text) return e.value;
    // Names are tried first. A number that parses is returned without being compared with the
    // registered values.
    std::int64_t number = 0;
    if (!text.empty() && (text.front() == '-' || text.front() == '+' || (text.front() >= '0' && text.front() <= '9')) &&
        NumberSyntax::TryParse(text, NumberSyntax::Integer, number))
        return number;
    return std::nullopt;
}

std::string EnumNames::NameOf(std::type_index type, std::int64_t value) {
    if (const auto* entries = Find(type))
        for (const Entry& e : *entries)
            if (e.value == value) return e.name;
    return std::to_string(value);
}

}  // namespace com::vellum
