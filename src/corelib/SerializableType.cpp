// Logic classes looked up by their registered names.
#include "corelib/SerializableType.h"

namespace com::vellum {
namespace {

// The result views the caller's characters, so it lives no longer than they do; "  Foo\n" gives
// first 2, last 4 and a length of 3.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kWhite = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kWhite);
    // All-white text leaves here, since substr from npos would throw.
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kWhite);
    return text.substr(first, last - first + 1);
}

}  // namespace

const bopper::reflect::ComponentType* SerializableType::Type() {
    // Only a hit is kept: changing `fullTypeName` afterwards has no effect until `cacheType` is
    // reset to null.
    if (!cacheType) cacheType = GetTypeByName(fullTypeName);
    return cacheType;
}

const bopper::reflect::ComponentType* SerializableType::GetTypeByName(std::string_view fullTypeName) {
    const std::string_view name = Trim(fullTypeName);
    if (name.empty()) return nullptr;
    return bopper::reflect::ComponentFactory::Find(name);
}

}  // namespace com::vellum
