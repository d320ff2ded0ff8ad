// TSV: reads tables of tab-separated text (rows of cells, the first row a header) and
// comma lists inside a cell into typed values. The tokenizer walks the text once, lazily, and
// reuses one line record and its cell records for every line; numbers are read from a shared
// reusable buffer, never from a new text. There is no quoting, escaping or comment syntax:
// cells are split at every separator, and a run of CR and LF is one line break.
#pragma once

#include "corelib/EnumNames.h"
#include "corelib/Parser.h"
#include "corelib/TempString.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/reflect/RawValue.h"
#include "engine/render/Vector2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace com::vellum {

class TSV {
public:
    static constexpr char CR = '\r';
    static constexpr char LF = '\n';
    static constexpr char TAB = '\t';

    // One cell of the current line: [stCharIdx, edCharIdx) of the source text.
    struct Token {
        int stCharIdx = 0;
        int edCharIdx = 0;
    };

    class TSVLineInfo;
    class Lines;

    // Record types that read themselves from a line.
    class ITSVLine {
    public:
        virtual ~ITSVLine() = default;
        virtual void FromTSVLine(const TSVLineInfo& line) = 0;
    };

    enum class EnumTSV { TSV1 = 0, TSV2 = 1, TSV3 = 2 };
    class TSVData;

    // The lines of the whole text, cells split at tabs.
    static Lines Tokenize(std::string_view tsv);
    // The lines of [st, ed] of the text, cells split at `separator`. The character at `ed` is the
    // range's terminator and belongs to no cell (the end of the text when `ed` is at or beyond
    // it). An empty text writes "Invalid TSV - should not be null or empty!" and gives no line.
    static Lines Tokenize(std::string_view tsv, int st, int ed, char separator);

    // A table: records that read themselves (ITSVLine) take every line after the first; other
    // (reflected) records take their fields from the columns whose header names them.
    template <class T>
    static std::vector<T> Parse(std::string_view tsv);
    // One record from one line: each header position with a field reads its cell as that field's type.
    template <class T>
    static T ParseTSVClass(const std::vector<const bopper::reflect::FieldInfo<T>*>& fields, const TSVLineInfo& info);
    // T's fields by name (exact case); nullptr for a name that is no field.
    template <class T>
    static std::vector<const bopper::reflect::FieldInfo<T>*> GetFieldInfos(const std::vector<std::string>& fieldNames);

    // Reads the cell that starts at `stIndex` as T and moves `stIndex` past it. A cell ended by a
    // line break moves it beyond the text, so one call sequence reads one line. False when the
    // cell does not parse or `stIndex` is outside the text (`result` then untouched).
    template <class T>
    static bool ParseField(std::string_view tsv, int& stIndex, T& result);

private:
    template <class T>
    static void SetField(const TSVLineInfo& info, int tokenIdx, const bopper::reflect::FieldInfo<T>& field, T& record);
};

// The current line of a tokenization. The record and its `tokens` are reused for every line:
// `tokens` may hold more entries than `nTokens`, left from longer earlier lines, and only the
// first `nTokens` belong to this line. Every reader takes a cell index; an index outside
// [0, nTokens) reads as an empty cell.
class TSV::TSVLineInfo {
public:
    std::string_view source;
    int lineIndex = 0;  // among the lines yielded so far, from 0
    int nTokens = 0;
    int stCharIdx = 0;  // the line's text, without its line break
    int edCharIdx = 0;
    std::vector<Token> tokens;

    // The buffer the number, flag, enumeration and colour readers copy a cell into (one for all lines).
    static TempString& tempString();
    // The cells' number syntax: white space, sign, decimal point, thousands separators, exponent.
    static constexpr int NUMBER_STYLE = 231;

    // The cell's text; with `trim`, spaces are removed from both ends. An empty result gives
    // `fallback` when there is one. Beyond the cells: the empty text. With `useCache` the text is interned.
    std::string ReadString(int tokenIdx, bool trim = true, std::optional<std::string_view> fallback = std::nullopt,
                           bool useCache = false) const;
    // The cell in the number syntax; `fallback` when it does not parse (or the type cannot hold it).
    std::int32_t ReadInt(int tokenIdx, std::int32_t fallback = 0) const;
    std::uint32_t ReadUint(int tokenIdx, std::uint32_t fallback = 0) const;
    std::int64_t ReadLong(int tokenIdx, std::int64_t fallback = 0) const;
    std::uint64_t ReadUlong(int tokenIdx, std::uint64_t fallback = 0) const;
    float ReadFloat(int tokenIdx, float fallback = 0) const;
    double ReadDouble(int tokenIdx, double fallback = 0) const;
    // "1", "true", "T" and "0", "false", "F" exactly; `fallback` for anything else.
    bool ReadBool(int tokenIdx, bool fallback = false) const;
    // An empty cell gives 0; otherwise the value the cell names (or spells as a number); if
    // none, the warning "ReadEnum Failed: {type} : <{cell}>" and 0.
    std::int64_t ReadEnum(std::type_index enumType, int tokenIdx) const;
    template <class T>
    T ReadEnum(int tokenIdx) const {
        return static_cast<T>(ReadEnum(std::type_index(typeid(T)), tokenIdx));
    }
    // The cell's comma list as a line of its own (its items are the cells) handed to `func`;
    // `defaultValue` when the cell gives no line.
    template <class T, class F>
    T ReadCSVArray(int tokenIdx, F&& func, T defaultValue) const;
    // Exactly 2 (3, 4) comma-separated floats, each read with fallback 0; else `fallback`.
    // ReadVector2 also logs "<first> | <second>" every time it reads a pair.
    bopper::Vector2 ReadVector2(int tokenIdx, bopper::Vector2 fallback = {}) const;
    bopper::Vector3 ReadVector3(int tokenIdx, bopper::Vector3 fallback = {}) const;
    bopper::Vector4 ReadVector4(int tokenIdx, bopper::Vector4 fallback = {}) const;
    // An HTML-style colour (#RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name); else `fallback`.
    bopper::Color ReadColor(int tokenIdx, bopper::Color fallback = {}) const;
    // The line's text without its line break.
    std::string_view ReadLine() const;
    // The cell as `type`, boxed: texts (trimmed), the number types, bool, registered
    // enumerations (a number, else a name: a cell that is neither throws std::invalid_argument),
    // Vector2/3/4 and colours. Any other type: the warning "Unsupported type: {type}" and none.
    bopper::reflect::RawValue Read(int tokenIdx, std::type_index type) const;
    // "Token {i}: <{trimmed text}>" for each cell.
    void LogTokens() const;
    // "{lineIndex} | {nTokens} | <{line}>".
    std::string ToString() const;

    // Pairs of (output, cell index), up to ten: each output gets its cell, in order.
    template <class... Pairs>
    void ReadFloats(Pairs&&... pairs) const {
        static_assert(sizeof...(Pairs) % 2 == 0 && sizeof...(Pairs) >= 2 && sizeof...(Pairs) <= 20);
        ReadPairs<float>([this](int tk) { return ReadFloat(tk, 0); }, pairs...);
    }
    template <class... Pairs>
    void ReadInts(Pairs&&... pairs) const {
        static_assert(sizeof...(Pairs) % 2 == 0 && sizeof...(Pairs) >= 2 && sizeof...(Pairs) <= 20);
        ReadPairs<std::int32_t>([this](int tk) { return ReadInt(tk, 0); }, pairs...);
    }
    template <class... Pairs>
    void ReadStrings(Pairs&&... pairs) const {
        static_assert(sizeof...(Pairs) % 2 == 0 && sizeof...(Pairs) >= 2 && sizeof...(Pairs) <= 20);
        ReadPairs<std::string>([this](int tk) { return ReadString(tk, true, std::nullopt, false); }, pairs...);
    }

    // The cell's characters (empty outside the line's cells).
    std::string_view Cell(int tokenIdx) const;

private:
    friend class Lines;
    // The cell copied into the shared buffer (throws std::out_of_range beyond 1023 characters).
    std::string_view Slice(int tokenIdx) const;
    bool HasCell(int tokenIdx) const { return tokenIdx >= 0 && tokenIdx < nTokens; }

    template <class V, class R>
    static void ReadPairs(const R&) {}
    template <class V, class R, class... Rest>
    static void ReadPairs(const R& read, V& var, int tk, Rest&&... rest) {
        var = read(tk);
        ReadPairs<V>(read, rest...);
    }
};

// The lazily made sequence of lines: each element is the same reused TSVLineInfo, valid until
// the sequence is advanced. Iterate it once (an input range); keep it where it is while iterating.
class TSV::Lines {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TSVLineInfo;
        using difference_type = std::ptrdiff_t;
        using pointer = const TSVLineInfo*;
        using reference = const TSVLineInfo&;

        iterator() = default;
        reference operator*() const { return _lines->_line; }
        pointer operator->() const { return &_lines->_line; }
        iterator& operator++() {
            if (!_lines->Next()) _lines = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& a, const iterator& b) { return a._lines == b._lines; }

    private:
        friend class Lines;
        explicit iterator(Lines* lines) : _lines(lines) {}
        Lines* _lines = nullptr;
    };

    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    Lines(Lines&&) = default;

    // The first line (the scan starts here, once).
    iterator begin() { return Next() ? iterator(this) : iterator(); }
    iterator end() { return iterator(); }

    // Makes the next line; false at the end of the range.
    bool Next();

private:
    friend class TSV;
    friend class TSVLineInfo;
    Lines(std::string_view tsv, int st, int ed, char separator, std::vector<Token> tokens = {});
    // Cell records kept for comma lists, one set per nesting depth.
    static std::vector<Token> TakeScratch();
    static void GiveScratch(std::vector<Token>&& tokens);
    void StartCell(int k, int at);

    TSVLineInfo _line;
    int _end = 0;         // one past the last scanned position
    int _pos = 0;         // where the next line's scan begins
    bool _edBeyond = false;  // the range runs to the end of the text (its final character is a cell's)
    bool _started = false;
    bool _done = true;
    char _separator = TAB;
    std::array<bool, 256> _stops{};  // the characters that end a cell: CR, LF, the separator
};

// A sample record: a float, an int, a text, a pair of floats and an enumeration, one per cell.
class TSV::TSVData {
public:
    float floatValue = 0;
    std::int32_t intValue = 0;
    std::string stringValue;
    bopper::Vector2 vector2Value;
    bopper::Vector3 vector3Value;
    bopper::Vector4 vector4Value;
    EnumTSV enumValue = EnumTSV::TSV1;

    void Read(const TSVLineInfo& line);
    // "{float}\t{int}\t{text}\t{x},{y}\t{enum name}": read back by Read.
    std::string ToTSV() const;

    static const bopper::reflect::ClassInfo<TSVData>& Reflection();
};

// ---- templates ----

template <class T, class F>
T TSV::TSVLineInfo::ReadCSVArray(int tokenIdx, F&& func, T defaultValue) const {
    // The cell and its terminator: the terminator (tab, line break or end of text) ends the
    // sub-range, so the items are exactly the cell's comma-separated parts.
    int st = stCharIdx, ed = stCharIdx;
    if (HasCell(tokenIdx)) {
        st = tokens[static_cast<std::size_t>(tokenIdx)].stCharIdx;
        ed = tokens[static_cast<std::size_t>(tokenIdx)].edCharIdx;
    } else {
        return defaultValue;  // no cell: no line
    }
    // The item line's cell records come from a per-thread store, so a comma list allocates nothing.
    Lines items(source, st, ed, ',', Lines::TakeScratch());
    struct GiveBack {
        Lines& lines;
        ~GiveBack() { Lines::GiveScratch(std::move(lines._line.tokens)); }
    } giveBack{items};
    for (const TSVLineInfo& line : items) return func(line);
    return defaultValue;
}

template <class T>
std::vector<const bopper::reflect::FieldInfo<T>*> TSV::GetFieldInfos(const std::vector<std::string>& fieldNames) {
    std::vector<const bopper::reflect::FieldInfo<T>*> fields;
    fields.reserve(fieldNames.size());
    for (const std::string& name : fieldNames) fields.push_back(T::Reflection().Find(name));
    return fields;
}

template <class T>
void TSV::SetField(const TSVLineInfo& info, int tokenIdx, const bopper::reflect::FieldInfo<T>& field, T& record) {
    const bopper::reflect::RawValue raw = info.Read(tokenIdx, field.valueType);
    if (std::holds_alternative<std::monostate>(raw)) return;  // an unsupported type keeps its default
    if (field.valueType == std::type_index(typeid(bopper::Color))) {
        // Colour fields are not boxed by the field table; they read through its JSON form.
        nlohmann::json j;
        bopper::reflect::WriteColor(bopper::reflect::Unbox<bopper::Color>(raw), j);
        field.read(j, record);
        return;
    }
    field.set(record, raw);
}

template <class T>
T TSV::ParseTSVClass(const std::vector<const bopper::reflect::FieldInfo<T>*>& fields, const TSVLineInfo& info) {
    T record{};
    for (std::size_t k = 0; k < fields.size(); ++k)
        if (fields[k]) SetField(info, static_cast<int>(k), *fields[k], record);
    return record;
}

template <class T>
std::vector<T> TSV::Parse(std::string_view tsv) {
    std::vector<T> records;
    if constexpr (std::is_base_of_v<ITSVLine, T>) {
        for (const TSVLineInfo& line : Tokenize(tsv)) {
            if (line.lineIndex == 0) continue;  // the header
            records.emplace_back();
            records.back().FromTSVLine(line);
        }
    } else {
        static_assert(bopper::reflect::Reflected<T>, "Parse reads records that read themselves or reflected ones");
        std::vector<const bopper::reflect::FieldInfo<T>*> fields;
        for (const TSVLineInfo& line : Tokenize(tsv)) {
            if (line.lineIndex == 0) {
                std::vector<std::string> names;
                for (int k = 0; k < line.nTokens; ++k) names.push_back(line.ReadString(k, true, std::nullopt, false));
                fields = GetFieldInfos<T>(names);
                continue;
            }
            records.push_back(ParseTSVClass<T>(fields, line));
        }
    }
    return records;
}

template <class T>
bool TSV::ParseField(std::string_view tsv, int& stIndex, T& result) {
    const int n = static_cast<int>(tsv.size());
    if (stIndex == n) return Parser::TryParse<T>(tsv, n, n, result);
    if (stIndex < 0 || stIndex > n) return false;
    int end = n;
    char terminator = '\0';
    for (int i = stIndex; i < n; ++i) {
        const char c = tsv[static_cast<std::size_t>(i)];
        if (c == TAB || c == CR || c == LF) {
            end = i;
            terminator = c;
            break;
        }
    }
    const bool parsed = Parser::TryParse<T>(tsv, stIndex, end, result);
    if (terminator == CR || terminator == LF) stIndex = n + 1;
    else stIndex = terminator == TAB ? end + 1 : n;
    return parsed;
}

}  // namespace com::vellum
