// EnumNames: the names of the enumerations that table cells may name, registered once per
// type (C++ cannot list an enumeration's names by itself).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace com::vellum {

class EnumNames {
public:
    struct Entry {
        std::string name;
        std::int64_t value;
    };

    // Replaces the names known for E.
    template <class E>
    static void Register(std::initializer_list<std::pair<std::string_view, E>> names) {
        std::vector<Entry> entries;
        for (const auto& [name, value] : names) entries.push_back({std::string(name), static_cast<std::int64_t>(value)});
        Store(typeid(E), std::move(entries));
    }

    // The names of a registered enumeration; nullptr for any other type.
    static const std::vector<Entry>* Find(std::type_index type);
    // The value `text` names (exact case) or spells as a whole number, white space around it
    // allowed; nothing for anything else or for a type that is not registered.
    static std::optional<std::int64_t> Parse(std::type_index type, std::string_view text);
    // The name of `value`, or its number when it has none.
    static std::string NameOf(std::type_index type, std::int64_t value);

private:
    static void Store(std::type_index type, std::vector<Entry> entries);
};

}  // namespace com::vellum
