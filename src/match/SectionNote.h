// SectionNote: one note of a chart — when to hit it (ms), in which lane, how long to hold.
// Notes are told apart by identity (their address), never by value.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <cstdint>
#include <span>

namespace bopper {

struct SectionNote {
    float strumTime = 0;      // ms from the start of the song
    std::int32_t noteData = 0; // lane code: 0 left, 1 down, 2 up, 3 right; 4 to 7 the other singer's
    float sustainLength = 0;  // hold length in ms; 0 (or less) for a tap

    SectionNote() = default;
    // From a chart note array [time, lane, hold, ...]; fewer than three numbers, or a lane code
    // outside the 32-bit range, is an error (std::out_of_range).
    explicit SectionNote(std::span<const float> rawData);

    bool isLongNote() const { return sustainLength > 0; }

    static const reflect::ClassInfo<SectionNote>& Reflection();
};

}  // namespace bopper
