// JsonDocument: the one way outside text becomes a JSON document — nesting limited while parsing,
// so neither the parser nor anything that walks the result goes deep — and the bounded, printable
// excerpts that error messages quote instead of the whole offending value.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bopper {

class JsonDocument {
public:
    // Objects and arrays inside one another, the outermost counted as 1.
    static constexpr int kMaxDepth = 256;
    // Values of any kind (containers, numbers, strings, …) one document may hold: a chart at the
    // timeline's size limit holds about half as many. Above it the text is refused while parsing,
    // so a big file of small values (16 bytes each once parsed) costs at most about 250 MB.
    static constexpr std::size_t kMaxValues = 8'000'000;
    // The longest part of a parser's message an error line quotes.
    static constexpr std::size_t kMaxMessageBytes = 300;

    // Text that is not JSON, nests deeper than kMaxDepth or holds more than kMaxValues values.
    // The message is short and printable.
    class ParseError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The document in `text`; ParseError when it is not one.
    static nlohmann::json Parse(std::string_view text);

    // The value written as JSON, cut to at most `maxChars` characters ("..." ending a cut), with
    // bytes that are not UTF-8 written as \xNN. Costs no more than the excerpt, however big the value.
    static std::string Excerpt(const nlohmann::json& value, std::size_t maxChars = 60);

    // `text` fit for one line on a terminal: cut to at most `maxBytes` bytes ("..." ending a cut),
    // control characters and bytes that are not UTF-8 written as \xNN.
    static std::string Printable(std::string_view text, std::size_t maxBytes = kMaxMessageBytes);
};

}  // namespace bopper
