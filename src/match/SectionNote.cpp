// A chart note made from its note array.
#include "match/SectionNote.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace bopper {

SectionNote::SectionNote(std::span<const float> rawData) {
    if (rawData.size() < 3) {
        throw std::out_of_range("a note needs three numbers [time, lane, hold length], found " +
                                std::to_string(rawData.size()));
    }
    // Truncation toward zero is defined only for codes that fit the lane field.
    const double lane = rawData[1];
    if (!(lane > -2147483649.0 && lane < 2147483648.0)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", lane);
        throw std::out_of_range(std::string("a note's lane code must fit a 32-bit integer, found ") + text);
    }
    strumTime = rawData[0];
    noteData = static_cast<std::int32_t>(rawData[1]);  // truncation toward zero
    sustainLength = rawData[2];
}

const reflect::ClassInfo<SectionNote>& SectionNote::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<SectionNote> info{
        Field("strumTime", &SectionNote::strumTime),
        Field("noteData", &SectionNote::noteData),
        Field("sustainLength", &SectionNote::sustainLength),
    };
    return info;
}

}  // namespace bopper
