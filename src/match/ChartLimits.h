// ChartLimits: what an imported chart may ask of the game — tempos above 0 BPM, notes that end
// within two hours, and a timeline of at most five million nodes — so that no chart, however
// small its file, can hang a run or take the machine's memory.
#pragma once

#include "match/SongInfo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bopper {

struct ChartLimits {
    static constexpr double kMaxNoteEndMs = 2.0 * 60.0 * 60.0 * 1000.0;
    static constexpr std::int64_t kMaxTimelineNodes = 5'000'000;
    // The biggest chart file read: a bigger one is refused before it is read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

    // The first limit the chart breaks, as one line naming the section and note (and the JSON
    // path where there is one); nothing for a chart within them. `checkSongTempo`: the document
    // gave the song's own tempo, which must then be above 0 too.
    static std::optional<std::string> Check(const SongInfo& chart, bool checkSongTempo);

    // How many nodes the match's handlers make for the chart's timeline, counted without making
    // them (a test holds the count to the build).
    static std::int64_t TimelineNodes(const SongInfo& chart);
    // The nodes of one section besides those of its notes, and those of its note `index`.
    static std::int64_t SectionNodes(const SongSection& section, std::int32_t firstBpm);
    static std::int64_t NoteNodes(const SongSection& section, std::size_t index, float holdSpacing);
    // The spacing of hold checks for the chart: a third of a beat at the first section's tempo.
    static float HoldSpacing(const SongInfo& chart);
};

}  // namespace bopper
