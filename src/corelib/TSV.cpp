// The tokenizer's line-by-line scan, the header-driven field setting and the sample record.
#include "corelib/TSV.h"

#include "engine/log/Log.h"
#include "engine/reflect/RawValue.h"

#include <limits>
#include <sstream>

namespace com::vellum {

TSV::Lines TSV::Tokenize(std::string_view tsv) {
    return Lines(tsv, 0, static_cast<int>(std::min<std::size_t>(tsv.size(), std::numeric_limits<int>::max() - 1)), TAB);
}

TSV::Lines TSV::Tokenize(std::string_view tsv, int st, int ed, char separator) { return Lines(tsv, st, ed, separator); }

namespace {

struct Scratch {
    std::vector<std::vector<TSV::Token>> sets;
    std::size_t inUse = 0;
};

Scratch& ThreadScratch() {
    thread_local Scratch scratch;
    return scratch;
}

}  // namespace

std::vector<TSV::Token> TSV::Lines::TakeScratch() {
    Scratch& s = ThreadScratch();
    if (s.inUse == s.sets.size()) s.sets.emplace_back().reserve(8);
    return std::move(s.sets[s.inUse++]);
}

void TSV::Lines::GiveScratch(std::vector<Token>&& tokens) {
    Scratch& s = ThreadScratch();
    if (s.inUse > 0) s.sets[--s.inUse] = std::move(tokens);
}

TSV::Lines::Lines(std::string_view tsv, int st, int ed, char separator, std::vector<Token> tokens)
    : _separator(separator) {
    _line.tokens = std::move(tokens);
    _stops[static_cast<unsigned char>(CR)] = _stops[static_cast<unsigned char>(LF)] =
        _stops[static_cast<unsigned char>(separator)] = true;
    if (tsv.empty()) {
        bopper::Log::Warning("Invalid TSV - should not be null or empty!");
        return;
    }
    // Positions are ints; a text beyond their range is refused rather than misread.
    if (tsv.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        bopper::Log::Warning("Invalid TSV - too long to read");
        return;
    }
    const int length = static_cast<int>(tsv.size());
    _line.source = tsv;
    _edBeyond = ed >= length;
    _end = _edBeyond ? length : ed + 1;
    _pos = st;
    _done = st < 0 || st >= _end;
}

void TSV::Lines::StartCell(int k, int at) {
    auto& tokens = _line.tokens;
    if (static_cast<std::size_t>(k) >= tokens.size()) tokens.emplace_back();
    tokens[static_cast<std::size_t>(k)].stCharIdx = at;
    tokens[static_cast<std::size_t>(k)].edCharIdx = at;
}

bool TSV::Lines::Next() {
    if (_done) return false;
    const std::string_view src = _line.source;
    // Line breaks before a line are skipped, the text's leading ones too: empty lines are
    // neither yielded nor numbered.
    while (_pos < _end && (src[static_cast<std::size_t>(_pos)] == CR || src[static_cast<std::size_t>(_pos)] == LF)) ++_pos;
    if (_pos >= _end) {
        _done = true;
        return false;
    }
    if (_started) ++_line.lineIndex;
    else _line.lineIndex = 0;
    _started = true;
    _line.stCharIdx = _pos;
    int k = 0;
    StartCell(0, _pos);
    const int lastPos = _end - 1;
    for (int i = _pos; i < _end; ++i) {
        // Plain characters are passed over with one table look-up each.
        while (i < lastPos && !_stops[static_cast<unsigned char>(src[static_cast<std::size_t>(i)])]) ++i;
        const char c = src[static_cast<std::size_t>(i)];
        const bool last = i == lastPos;
        // The range's terminator (the character at `ed`) only ends the range, whatever it is: a
        // separator there opens no cell beyond the range.
        const bool isSeparator = c == _separator && !(last && !_edBeyond);
        const bool isBreak = c == CR || c == LF;
        if (!isSeparator && !isBreak && !last) continue;
        // At the text's final character (no terminator after it) the character is the cell's.
        const int cellEnd = last && !isSeparator && !isBreak && _edBeyond ? i + 1 : i;
        _line.tokens[static_cast<std::size_t>(k)].edCharIdx = cellEnd;
        ++k;
        // The line's text runs to its break, or through the text's final character.
        const int lineEnd = last && !isBreak && _edBeyond ? i + 1 : i;
        if (isSeparator) {
            StartCell(k, i + 1);
            if (!last) continue;
            _line.nTokens = k + 1;  // a line that ends with a separator has an empty last cell
            _line.edCharIdx = lineEnd;
            _done = true;
            return true;
        }
        _line.nTokens = k;
        _line.edCharIdx = lineEnd;
        if (last) _done = true;
        else _pos = i + 1;
        return true;
    }
    _done = true;  // not reached: the last position always ends a line
    return false;
}

// ---- the sample record ----

namespace {

const bool kEnumTSVNames = (EnumNames::Register<TSV::EnumTSV>(
                                {{"TSV1", TSV::EnumTSV::TSV1}, {"TSV2", TSV::EnumTSV::TSV2}, {"TSV3", TSV::EnumTSV::TSV3}}),
                            true);

// A float-vector field: boxed as a copy, written to JSON as a list of its components.
template <class V, std::size_t N>
bopper::reflect::FieldInfo<TSV::TSVData> VectorField(std::string name, V TSV::TSVData::*member, float V::*const (&parts)[N]) {
    bopper::reflect::FieldInfo<TSV::TSVData> f;
    f.name = std::move(name);
    f.type = bopper::reflect::FieldType::Other;
    f.valueType = typeid(V);
    f.get = [member](const TSV::TSVData& d) { return bopper::reflect::Box(d.*member); };
    f.set = [member](TSV::TSVData& d, const bopper::reflect::RawValue& raw) { d.*member = bopper::reflect::Unbox<V>(raw); };
    f.read = [member, &parts](const nlohmann::json& j, TSV::TSVData& d) {
        if (!j.is_array() || j.size() != N) bopper::reflect::ThrowJsonType(j, "vector");
        for (std::size_t i = 0; i < N; ++i) bopper::reflect::ReadValue(j[i], d.*member.*parts[i]);
    };
    f.write = [member, &parts](const TSV::TSVData& d, nlohmann::json& j) {
        j = nlohmann::json::array();
        for (std::size_t i = 0; i < N; ++i) j.push_back(d.*member.*parts[i]);
    };
    return f;
}

constexpr float bopper::Vector2::*const kVector2Parts[] = {&bopper::Vector2::x, &bopper::Vector2::y};
constexpr float bopper::Vector3::*const kVector3Parts[] = {&bopper::Vector3::x, &bopper::Vector3::y, &bopper::Vector3::z};
constexpr float bopper::Vector4::*const kVector4Parts[] = {&bopper::Vector4::x, &bopper::Vector4::y, &bopper::Vector4::z,
                                                           &bopper::Vector4::w};

}  // namespace

const bopper::reflect::ClassInfo<TSV::TSVData>& TSV::TSVData::Reflection() {
    (void)kEnumTSVNames;
    using bopper::reflect::Field;
    static const bopper::reflect::ClassInfo<TSVData> info{
        Field("floatValue", &TSVData::floatValue),
        Field("intValue", &TSVData::intValue),
        Field("stringValue", &TSVData::stringValue),
        VectorField("vector2Value", &TSVData::vector2Value, kVector2Parts),
        VectorField("vector3Value", &TSVData::vector3Value, kVector3Parts),
        VectorField("vector4Value", &TSVData::vector4Value, kVector4Parts),
        Field("enumValue", &TSVData::enumValue),
    };
    return info;
}

void TSV::TSVData::Read(const TSVLineInfo& line) {
    floatValue = line.ReadFloat(0, 0);
    intValue = line.ReadInt(1, 0);
    stringValue = line.ReadString(2, false, "default-string-value", false);
    vector2Value = line.ReadVector2(3, bopper::Vector2{});
    enumValue = line.ReadEnum<EnumTSV>(4);
}

std::string TSV::TSVData::ToTSV() const {
    return bopper::reflect::NumberText(floatValue) + "\t" + std::to_string(intValue) + "\t" + stringValue + "\t" +
           bopper::reflect::NumberText(vector2Value.x) + "," + bopper::reflect::NumberText(vector2Value.y) + "\t" +
           EnumNames::NameOf(typeid(EnumTSV), static_cast<std::int64_t>(enumValue));
}

}  // namespace com::vellum
