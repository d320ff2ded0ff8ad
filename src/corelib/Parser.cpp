// Parser's buffer and its slice-then-parse readers.
#include "corelib/Parser.h"

#include <stdexcept>

namespace com::vellum {

// Reads a number from part of a text in two steps: the range is checked and copied into the
// thread's buffer, then parsed there; a bad range throws, while a slice that is no number only
// gives false.
bool Parser::useCacheString = false;

TempString& Parser::tempString() {
    thread_local TempString buffer;
    return buffer;
}

std::set<std::type_index>& Parser::UnsupportedTypes() {
    static std::set<std::type_index> types;
    return types;
}

void Parser::TempSlice(std::string_view source, int st, int ed) {
    const int length = ed - st;
    // At most 1023 characters pass; 1024 throws. The cast of ed is sound because st and the length
    // must already be non-negative when it is reached.
    if (length < 0 || length > TempString::MAX_SIZE - 1 || st < 0 || static_cast<std::size_t>(ed) > source.size())
        throw std::out_of_range("Invalid TempSlice length " + std::to_string(length));
    tempString().TempSlice(source, st, ed);
}

bool Parser::ReadInt(std::string_view source, int st, int ed, std::int32_t& result) {
    TempSlice(source, st, ed);
    return NumberSyntax::TryParse(tempString().current(), NumberSyntax::Integer, result);
}

bool Parser::ReadFloat(std::string_view source, int st, int ed, float& result) {
    TempSlice(source, st, ed);
    return NumberSyntax::TryParse(tempString().current(), NumberSyntax::Float, result);
}

bool Parser::ReadDouble(std::string_view source, int st, int ed, double& result) {
    TempSlice(source, st, ed);
    return NumberSyntax::TryParse(tempString().current(), NumberSyntax::Float, result);
}

}  // namespace com::vellum
