// The cell readers of a tokenized line.
#include "corelib/CachedString.h"
#include "corelib/NumberSyntax.h"
#include "corelib/TSV.h"
#include "engine/core/HtmlColor.h"
#include "engine/log/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <stdexcept>

namespace com::vellum {

// Turns the cells of one tokenized line into typed values. The number, flag, enum and colour
// readers go through Slice, which copies the cell into a buffer shared by every line on the
// thread, so a view from Slice lasts only until the next Slice there. Cell and ReadLine return
// views into the source text instead. The vector readers have the cell split into a nested line
// and run the same readers on its items. Read chooses a reader from a runtime type.
static_assert(TSV::TSVLineInfo::NUMBER_STYLE == NumberSyntax::Any);

namespace {

using Line = TSV::TSVLineInfo;

// Strips only the space character, so tabs stay; the result is a narrower view of the same
// characters and lives no longer than they do.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates the name with malloc, so it is copied into text before being freed.
    // On failure the raw type name is used, and freeing a null pointer does nothing.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

// T follows the type of the fallback, which is how each caller picks its number type. Parsing goes
// into a separate local, so whatever a failed parse leaves there never reaches the caller.
template <class T>
T ReadNumber(T fallback, std::string_view slice) {
    T value{};
    return NumberSyntax::TryParse(slice, Line::NUMBER_STYLE, value) ? value : fallback;
}

// Up to N comma-separated floats of a cell; the count of items, or -1 when it is not N.
template <std::size_t N>
int ReadFloatList(const Line& line, int tokenIdx, float (&out)[N]) {
    return line.ReadCSVArray<int>(
        tokenIdx,
        [&out](const Line& items) {
            // The count must match exactly: for N = 3 the cell "1,2" gives -1 and leaves out
            // untouched, so callers must not read their array then. An unreadable item does not
            // fail the list; "1,x,3" gives 1, 0, 3.
            if (items.nTokens != static_cast<int>(N)) return -1;
            for (std::size_t i = 0; i < N; ++i) out[i] = items.ReadFloat(static_cast<int>(i), 0);
            return static_cast<int>(N);
        },
        -1);
}

}  // namespace

// One buffer per thread, so threads cannot overwrite each other's slices, but two slices on one
// thread can.
TempString& TSV::TSVLineInfo::tempString() {
    thread_local TempString buffer;
    return buffer;
}

std::string_view TSV::TSVLineInfo::Cell(int tokenIdx) const {
    if (!HasCell(tokenIdx)) return {};
    const Token& t = tokens[static_cast<std::size_t>(tokenIdx)];
    return source.substr(static_cast<std::size_t>(t.stCharIdx), static_cast<std::size_t>(t.edCharIdx - t.stCharIdx));
}

std::string_view TSV::TSVLineInfo::Slice(int tokenIdx) const {
    TempString& buffer = tempString();
    if (!HasCell(tokenIdx)) {
        // Copying an empty range clears what the previous cell left in the buffer.
        buffer.TempSlice(source, 0, 0);  // an empty cell
        return buffer.current();
    }
    const Token& t = tokens[static_cast<std::size_t>(tokenIdx)];
    // A cell longer than 1023 characters makes TempSlice throw, so the readers built on Slice
    // throw too instead of giving their fallback.
    buffer.TempSlice(source, t.stCharIdx, t.edCharIdx);
    return buffer.current();
}

std::string TSV::TSVLineInfo::ReadString(int tokenIdx, bool trim, std::optional<std::string_view> fallback,
                                         bool useCache) const {
    if (!HasCell(tokenIdx)) return std::string();
    const Token& t = tokens[static_cast<std::size_t>(tokenIdx)];
    int st = t.stCharIdx, ed = t.edCharIdx;
    if (trim) {
        while (st < ed && source[static_cast<std::size_t>(st)] == ' ') ++st;
        while (ed > st && source[static_cast<std::size_t>(ed - 1)] == ' ') --ed;
    }
    // The fallback stands in for a cell that is empty after any trimming. With trim, a cell of
    // three spaces moves st up to ed and ends here; without trim the three spaces are returned.
    if (st == ed) return fallback ? std::string(*fallback) : std::string();
    if (useCache) return CachedString::Substring(source, st, ed);
    return std::string(source.substr(static_cast<std::size_t>(st), static_cast<std::size_t>(ed - st)));
}

std::int32_t TSV::TSVLineInfo::ReadInt(int tokenIdx, std::int32_t fallback) const {
    return ReadNumber(fallback, Slice(tokenIdx));
}
std::uint32_t TSV::TSVLineInfo::ReadUint(int tokenIdx, std::uint32_t fallback) const {
    return ReadNumber(fallback, Slice(tokenIdx));
}
std::int64_t TSV::TSVLineInfo::ReadLong(int tokenIdx, std::int64_t fallback) const {
    return ReadNumber(fallback, Slice(tokenIdx));
}
std::uint64_t TSV::TSVLineInfo::ReadUlong(int tokenIdx, std::uint64_t fallback) const {
    return ReadNumber(fallback, Slice(tokenIdx));
}
float TSV::TSVLineInfo::ReadFloat(int tokenIdx, float fallback) const {
    return ReadNumber(fallback, Slice(tokenIdx));
}
double TSV::TSVLineInfo::ReadDouble(int tokenIdx, double fallback) const {
    return ReadNumber(fallback, Slice(tokenIdx));
}

// The match is exact, with no trimming or case folding: "T" is true, while "TRUE" or " 1" gives
// the fallback.
bool TSV::TSVLineInfo::ReadBool(int tokenIdx, bool fallback) const {
    const std::string_view s = Slice(tokenIdx);
    if (s == "1" || s == "true" || s == "T") return true;
    if (s == "0" || s == "false" || s == "F") return false;
    return fallback;
}

// An empty cell gives 0 silently and an unknown name gives 0 with a warning, so a caller cannot
// tell either from a member whose value is 0.
std::int64_t TSV::TSVLineInfo::ReadEnum(std::type_index enumType, int tokenIdx) const {
    const std::string_view s = Slice(tokenIdx);
    if (s.empty()) return 0;
    if (auto value = EnumNames::Parse(enumType, s)) return *value;
    bopper::Log::Warning("ReadEnum Failed: " + TypeName(enumType) + " : <" + std::string(s) + ">");
    return 0;
}

bopper::Vector2 TSV::TSVLineInfo::ReadVector2(int tokenIdx, bopper::Vector2 fallback) const {
    // Logged every time it runs, as the table authors' check of what a pair cell holds.
    bool ran = false;
    // The returned flag is not used; the callback writes into fallback, which is this method's own
    // copy. "3,4" logs both items and gives (3, 4), while "3,4,5" logs the first two and keeps the
    // fallback.
    ReadCSVArray<bool>(
        tokenIdx,
        [&fallback, &ran](const TSVLineInfo& items) {
            ran = true;
            bopper::Log::Info("<" + items.ReadString(0, true) + "> | <" + items.ReadString(1, true) + ">");
            if (items.nTokens != 2) return false;
            fallback = {items.ReadFloat(0, 0), items.ReadFloat(1, 0)};
            return true;
        },
        false);
    if (!ran) bopper::Log::Info("<> | <>");
    return fallback;
}

bopper::Vector3 TSV::TSVLineInfo::ReadVector3(int tokenIdx, bopper::Vector3 fallback) const {
    float v[3];
    // On a negative count v is still uninitialised, so the return must come before any use of it.
    if (ReadFloatList(*this, tokenIdx, v) < 0) return fallback;
    return {v[0], v[1], v[2]};
}

bopper::Vector4 TSV::TSVLineInfo::ReadVector4(int tokenIdx, bopper::Vector4 fallback) const {
    float v[4];
    if (ReadFloatList(*this, tokenIdx, v) < 0) return fallback;
    return {v[0], v[1], v[2], v[3]};
}

bopper::Color TSV::TSVLineInfo::ReadColor(int tokenIdx, bopper::Color fallback) const {
    return bopper::ParseHtmlColor(Slice(tokenIdx)).value_or(fallback);
}

std::string_view TSV::TSVLineInfo::ReadLine() const {
    // A negative length cast to size_t would become huge and take the rest of the source, so a
    // reversed range yields an empty view.
    if (edCharIdx < stCharIdx) return {};
    return source.substr(static_cast<std::size_t>(stCharIdx), static_cast<std::size_t>(edCharIdx - stCharIdx));
}

bopper::reflect::RawValue TSV::TSVLineInfo::Read(int tokenIdx, std::type_index type) const {
    using bopper::reflect::Box;
    using bopper::reflect::RawValue;
    if (type == typeid(std::string)) return RawValue(ReadString(tokenIdx, true, std::nullopt, false));
    if (type == typeid(std::int32_t)) return RawValue(ReadInt(tokenIdx, 0));
    if (type == typeid(float)) return RawValue(ReadFloat(tokenIdx, 0));
    if (type == typeid(bool)) return RawValue(ReadBool(tokenIdx, false));
    if (type == typeid(double)) return RawValue(ReadDouble(tokenIdx, 0));
    if (type == typeid(std::int64_t)) return Box(ReadLong(tokenIdx, 0));
    if (type == typeid(std::uint32_t)) return Box(ReadUint(tokenIdx, 0));
    if (type == typeid(std::uint64_t)) return Box(ReadUlong(tokenIdx, 0));
    if (type == typeid(bopper::Vector2)) return Box(ReadVector2(tokenIdx, {}));
    if (type == typeid(bopper::Vector3)) return Box(ReadVector3(tokenIdx, {}));
    if (type == typeid(bopper::Vector4)) return Box(ReadVector4(tokenIdx, {}));
    if (type == typeid(bopper::Color)) return Box(ReadColor(tokenIdx, {}));
    // The enum test comes after the built-in types and accepts either a number or a name.
    if (EnumNames::Find(type)) {
        const std::string_view s = Slice(tokenIdx);
        // An empty cell (a short line too) is the zero value, as ReadEnum has it, rather than a
        // failure that would lose the whole table.
        if (s.empty()) return RawValue(bopper::reflect::EnumBox{0, type});
        std::int32_t number = 0;
        // The number is tried before the name and is not checked against the enum's members, so
        // "7" is boxed as 7 even if no member has that value.
        if (NumberSyntax::TryParse(s, NUMBER_STYLE, number)) return RawValue(bopper::reflect::EnumBox{number, type});
        const auto named = EnumNames::Parse(type, s);
        // Unlike ReadEnum, an unknown name throws here, so callers of Read must expect an
        // exception.
        if (!named)
            throw std::invalid_argument("Requested value '" + std::string(s) + "' was not found in " +
                                        TypeName(type));
        return RawValue(bopper::reflect::EnumBox{*named, type});
    }
    bopper::Log::Warning("Unsupported type: " + TypeName(type));
    return RawValue();
}

void TSV::TSVLineInfo::LogTokens() const {
    // Reads through Cell, so logging leaves the shared buffer alone and has no length limit.
    for (int i = 0; i < nTokens; ++i)
        bopper::Log::Info("Token " + std::to_string(i) + ": <" + std::string(TrimSpaces(Cell(i))) + ">");
}

std::string TSV::TSVLineInfo::ToString() const {
    return std::to_string(lineIndex) + " | " + std::to_string(nTokens) + " | <" + std::string(ReadLine()) + ">";
}

}  // namespace com::vellum
