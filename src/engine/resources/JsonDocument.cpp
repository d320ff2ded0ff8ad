// Parsing with a nesting limit, and short printable excerpts for error messages.
#include "engine/resources/JsonDocument.h"

#include <cstdio>

namespace bopper {
namespace {

using Json = nlohmann::json;

// The length of the well-formed UTF-8 sequence that starts at `i`, or 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return n;
}

void AppendHex(std::string& out, unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", c);
    out += text;
}

// Writes values as JSON until the budget is spent; every step adds at least one character, so
// neither the work nor the recursion goes past the budget.
class ExcerptWriter {
public:
    explicit ExcerptWriter(std::size_t limit) : _limit(limit) {}

    bool Full() const { return _out.size() > _limit; }
    std::string Take() {
        if (Full()) {
            const std::size_t keep = _limit >= 3 ? _limit - 3 : 0;
            _out.resize(keep);
            _out += "...";
        }
        return std::move(_out);
    }

    void Value(const Json& v) {
        if (Full()) return;
        switch (v.type()) {
            case Json::value_t::object: {
                _out += '{';
                bool first = true;
                for (auto it = v.begin(); it != v.end() && !Full(); ++it) {
                    if (!first) _out += ',';
                    first = false;
                    String(it.key());
                    _out += ':';
                    Value(it.value());
                }
                _out += '}';
                break;
            }
            case Json::value_t::array: {
                _out += '[';
                bool first = true;
                for (auto it = v.begin(); it != v.end() && !Full(); ++it) {
                    if (!first) _out += ',';
                    first = false;
                    Value(*it);
                }
                _out += ']';
                break;
            }
            case Json::value_t::string: String(v.get_ref<const std::string&>()); break;
            case Json::value_t::binary: _out += "<binary>"; break;
            case Json::value_t::discarded: _out += "<discarded>"; break;
            default: _out += v.dump(); break;  // a number, a bool or null: a few characters
        }
    }

private:
    void String(std::string_view s) {
        _out += '"';
        for (std::size_t i = 0; i < s.size() && !Full();) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            if (c == '"' || c == '\\') {
                _out += '\\';
                _out += static_cast<char>(c);
                ++i;
            } else if (c < 0x20 || c == 0x7F) {
                AppendHex(_out, c);
                ++i;
            } else if (const std::size_t n = Utf8Length(s, i); n > 0) {
                _out.append(s.substr(i, n));
                i += n;
            } else {
                AppendHex(_out, c);
                ++i;
            }
        }
        _out += '"';
    }

    std::size_t _limit;
    std::string _out;
};

// Builds the document as nlohmann's own DOM builder does, refusing to open a container deeper
// than the limit or to take a value past the count limit. nlohmann's parser keeps its nesting on the heap and frees documents without
// recursion, so with this limit nothing on the way recurses with the input's depth.
class DepthLimitedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DepthLimitedBuilder(Json& result) : _dom(result, true) {}

    bool null() { return Count() && _dom.null(); }
    bool boolean(bool v) { return Count() && _dom.boolean(v); }
    bool number_integer(number_integer_t v) { return Count() && _dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Count() && _dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Count() && _dom.number_float(v, s); }
    bool string(string_t& v) { return Count() && _dom.string(v); }
    bool binary(binary_t& v) { return Count() && _dom.binary(v); }
    bool key(string_t& v) { return _dom.key(v); }
    bool start_object(std::size_t n) {
        Count();
        Enter();
        return _dom.start_object(n);
    }
    bool end_object() {
        --_depth;
        return _dom.end_object();
    }
    bool start_array(std::size_t n) {
        Count();
        Enter();
        return _dom.start_array(n);
    }
    bool end_array() {
        --_depth;
        return _dom.end_array();
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw JsonDocument::ParseError(JsonDocument::Printable(e.what()));
    }

private:
    bool Count() {
        if (++_values > JsonDocument::kMaxValues) {
            throw JsonDocument::ParseError("the document holds more than " + std::to_string(JsonDocument::kMaxValues) +
                                           " values");
        }
        return true;
    }
    void Enter() {
        if (++_depth > JsonDocument::kMaxDepth) {
            throw JsonDocument::ParseError("the document nests deeper than " + std::to_string(JsonDocument::kMaxDepth) +
                                           " levels of objects and arrays");
        }
    }

    nlohmann::detail::json_sax_dom_parser<Json> _dom;
    int _depth = 0;
    std::size_t _values = 0;
};

}  // namespace

Json JsonDocument::Parse(std::string_view text) {
    Json result;
    DepthLimitedBuilder builder(result);
    Json::sax_parse(text, &builder);
    return result;
}

std::string JsonDocument::Excerpt(const Json& value, std::size_t maxChars) {
    ExcerptWriter writer(maxChars);
    writer.Value(value);
    return writer.Take();
}

std::string JsonDocument::Printable(std::string_view text, std::size_t maxBytes) {
    std::string out;
    const std::size_t room = maxBytes >= 3 ? maxBytes - 3 : 0;
    std::size_t cut = std::string::npos;  // where "..." goes if the text turns out too long
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t n = (c < 0x20 || c == 0x7F) ? 0 : Utf8Length(text, i);
        const std::size_t before = out.size();
        if (n > 0) out.append(text.substr(i, n));
        else AppendHex(out, c);
        i += n > 0 ? n : 1;
        if (cut == std::string::npos && out.size() > room) cut = before;
        if (out.size() > maxBytes) {
            out.resize(cut);
            out += "...";
            return out;
        }
    }
    return out;
}

}  // namespace bopper
