// Fuzz target: a tab-separated table read every way the game can read one — tokenized whole and
// in sub-ranges, each cell through every reader, as header-driven records and as records that
// read themselves, and one line at a time with typed outputs. Its promises: cells lie inside
// their line and hold no separator or line break, and nothing fails but the documented
// failures (a cell over 1023 characters for a number reader; an enumeration cell that names
// no value in a header-driven read).
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "corelib/TSV.h"
#include "corelib/Vlm.h"

#include <stdexcept>
#include <string>

namespace bopper::fuzz {
namespace {

using com::vellum::TSV;

struct Row : TSV::ITSVLine {
    std::string id;
    float value = 0;
    void FromTSVLine(const TSV::TSVLineInfo& line) override {
        id = line.ReadString(0, true, std::nullopt, true);
        value = line.ReadFloat(1, 0);
    }
};

void CheckLine(const TSV::TSVLineInfo& line, char separator) {
    const auto size = static_cast<int>(line.source.size());
    BOPPER_FUZZ_CHECK(line.nTokens >= 1);
    BOPPER_FUZZ_CHECK(line.nTokens <= static_cast<int>(line.tokens.size()));
    BOPPER_FUZZ_CHECK(0 <= line.stCharIdx && line.stCharIdx <= line.edCharIdx && line.edCharIdx <= size);
    for (int k = 0; k < line.nTokens; ++k) {
        const TSV::Token& t = line.tokens[static_cast<std::size_t>(k)];
        BOPPER_FUZZ_CHECK(line.stCharIdx <= t.stCharIdx && t.stCharIdx <= t.edCharIdx && t.edCharIdx <= line.edCharIdx);
        for (char c : line.Cell(k)) BOPPER_FUZZ_CHECK(c != separator && c != TSV::CR && c != TSV::LF);
    }
}

// Every reader on a cell; only the documented range failure may leave a number reader.
void ReadCell(const TSV::TSVLineInfo& line, int k) {
    (void)line.ReadString(k, true, "fb", false);
    (void)line.ReadString(k, false, std::nullopt, true);
    try {
        (void)line.ReadInt(k, 0);
        (void)line.ReadUint(k, 0);
        (void)line.ReadLong(k, 0);
        (void)line.ReadUlong(k, 0);
        (void)line.ReadFloat(k, 0);
        (void)line.ReadDouble(k, 0);
        (void)line.ReadBool(k, false);
        (void)line.ReadEnum<TSV::EnumTSV>(k);
        (void)line.ReadVector2(k, {});
        (void)line.ReadVector3(k, {});
        (void)line.ReadVector4(k, {});
        (void)line.ReadColor(k, {});
        for (const std::type_index type : {std::type_index(typeid(std::string)), std::type_index(typeid(std::int32_t)),
                                           std::type_index(typeid(double)), std::type_index(typeid(bopper::Color))})
            (void)line.Read(k, type);
        try {
            (void)line.Read(k, typeid(TSV::EnumTSV));
        } catch (const std::invalid_argument&) {
        }
        const int items = line.ReadCSVArray<int>(
            k,
            [](const TSV::TSVLineInfo& csv) {
                CheckLine(csv, ',');
                for (int i = 0; i < csv.nTokens; ++i) (void)csv.ReadInt(i, 0);
                return csv.nTokens;
            },
            0);
        BOPPER_FUZZ_CHECK(items >= 0);
    } catch (const std::out_of_range&) {
        BOPPER_FUZZ_CHECK(line.Cell(k).size() > 1023);
    }
}

}  // namespace

int FuzzTsv(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::string text(TextOf(data, size));
    int lines = 0;
    for (const TSV::TSVLineInfo& line : TSV::Tokenize(text)) {
        CheckLine(line, TSV::TAB);
        BOPPER_FUZZ_CHECK(line.lineIndex == lines++);
        for (int k = -1; k <= line.nTokens; ++k) ReadCell(line, k);
        std::string a, b;
        line.ReadStrings(a, 0, b, line.nTokens + 3);
        BOPPER_FUZZ_CHECK(b.empty());
        (void)line.ToString();
    }
    // A sub-range with commas, as a cell's list is read.
    if (size >= 2) {
        const int st = data[0] % static_cast<int>(size);
        const int ed = st + data[1] % static_cast<int>(size);
        for (const TSV::TSVLineInfo& line : TSV::Tokenize(text, st, ed, ',')) CheckLine(line, ',');
    }
    try {
        (void)TSV::Parse<TSV::TSVData>(text);
    } catch (const std::out_of_range&) {
    } catch (const std::invalid_argument&) {
    }
    try {
        (void)TSV::Parse<Row>(text);
    } catch (const std::out_of_range&) {
    }
    int i = 0;
    float f = 0;
    std::string s;
    bool flag = false;
    (void)com::vellum::Vlm::TryParseTSV(text, &s, &i, &f, &flag);
    (void)com::vellum::Vlm::TryParseTSV(text, size > 0 ? data[0] % static_cast<int>(size + 1) : 0, &i, &i);
    return 0;
}

}  // namespace bopper::fuzz
