// The generated charts as the game reads them: they import, their densities rise with the
// difficulty, turns alternate, notes sit on the sixteenth grid of the tempo, and every chart
// note is sung on the vocal track by its singer.
#include "SongFiles.h"

#include "ChartWriter.h"
#include "match/SongInfoAsset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace songgen {
namespace {

using test::BuiltInSongs;

// Sends each song along the game's own route: SongPlan::Build makes the plan, ChartWriter::Write
// turns it into chart text for one difficulty, and SongInfoAsset reads that text back. The tests
// then compare the imported sections with the plan, whose notes are the tones of the vocal track.
// ok tells whether the import succeeded and must be checked before info is used.
struct ImportedChart {
    bool ok = false;
    std::shared_ptr<const bopper::SongInfo> info;
};

ImportedChart Import(const SongPlan& plan, Difficulty difficulty) {
    bopper::SongInfoAsset asset;
    ImportedChart chart;
    chart.ok = asset.FromJson(ChartWriter::Write(plan, difficulty));
    // Shared ownership keeps the chart alive after the local asset is gone.
    chart.info = asset.Value();
    return chart;
}

TEST(SongChart, EveryChartImportsWithFewerNotesOnEasierDifficulties) {
    for (const auto& d : BuiltInSongs()) {
        const SongPlan plan = SongPlan::Build(d);
        // Starting at 0 means even the first difficulty needs a note. The comparison relies on
        // kDifficulties running from easiest to hardest.
        std::size_t previous = 0;
        for (Difficulty difficulty : kDifficulties) {
            const ImportedChart chart = Import(plan, difficulty);
            ASSERT_TRUE(chart.ok && chart.info) << d.song << " " << DifficultyName(difficulty);
            EXPECT_EQ(chart.info->song, d.song);
            EXPECT_EQ(chart.info->bpm, d.bpm);
            std::size_t count = 0;
            // A section may have no note list; it counts as 0.
            for (const auto& section : chart.info->notes) count += section.sectionNotes2 ? section.sectionNotes2->size() : 0;
            EXPECT_GT(count, previous) << d.song << " " << DifficultyName(difficulty);
            previous = count;
        }
    }
}

TEST(SongChart, TurnsAlternateAndNotesFollowTheBeatGridOfTheirSection) {
    for (const auto& d : BuiltInSongs()) {
        const ImportedChart chart = Import(SongPlan::Build(d), Difficulty::Hard);
        ASSERT_TRUE(chart.ok) << d.song;
        double startMs = 0;
        // Below zero, so a first note at exactly 0 ms passes the strict order check.
        double lastNoteMs = -1;
        int bpm = chart.info->bpm;
        for (std::size_t s = 0; s < chart.info->notes.size(); ++s) {
            const auto& section = chart.info->notes[s];
            // Even sections belong to the opponent and odd ones to the player, so the opponent
            // opens every song.
            EXPECT_EQ(section.mustHitSection, s % 2 == 1) << d.song << " section " << s;
            // The flag must be set exactly when the tempo differs from the section before; for
            // section 0 that is the song's own tempo.
            EXPECT_EQ(section.changeBPM, section.bpm != bpm) << d.song << " section " << s;
            bpm = section.bpm;
            // A step is a quarter of a beat: 60000 / bpm / 4. At 120 bpm it is 125 ms, and a
            // section of 16 steps lasts 2000 ms.
            const double stepMs = 15000.0 / section.bpm;
            const double endMs = startMs + section.lengthInSteps * stepMs;
            for (const auto& note : *section.sectionNotes2) {
                EXPECT_GE(note.noteData, 0);
                EXPECT_LE(note.noteData, 3);
                EXPECT_GE(note.strumTime, startMs - 0.01);
                // The hold must also end inside the section, so it never runs into the other
                // singer's turn.
                EXPECT_LT(note.strumTime + note.sustainLength, endMs) << d.song << " section " << s;
                // Strictly later, across sections too, so no two notes start together.
                EXPECT_GT(note.strumTime, lastNoteMs) << "notes are listed in time order";
                // Measured from the section's start, because the step length can change between
                // sections. At 120 bpm a note at 2375 ms in a section starting at 2000 is step 3.
                const double steps = (note.strumTime - startMs) / stepMs;
                EXPECT_NEAR(steps, std::round(steps), 0.01) << d.song << " at " << note.strumTime;
                lastNoteMs = note.strumTime;
            }
            startMs = endMs;
        }
    }
}

TEST(SongChart, EveryChartNoteIsSungByItsSingerForAsLongAsItLasts) {
    for (const auto& d : BuiltInSongs()) {
        const SongPlan plan = SongPlan::Build(d);
        for (Difficulty difficulty : kDifficulties) {
            const ImportedChart chart = Import(plan, difficulty);
            ASSERT_TRUE(chart.ok);
            // The index is not reset per section, so one pass covers the song. Easier charts leave
            // tones out, and the while loop steps over those.
            std::size_t from = 0;  // notes and tones are both in time order
            for (const auto& section : chart.info->notes) {
                for (const auto& note : *section.sectionNotes2) {
                    while (from < plan.notes.size() && plan.notes[from].timeMs < note.strumTime - 0.01) ++from;
                    ASSERT_LT(from, plan.notes.size()) << d.song << ": no tone for the note at " << note.strumTime;
                    const PlannedNote& tone = plan.notes[from];
                    EXPECT_NEAR(tone.timeMs, note.strumTime, 0.01) << d.song;
                    EXPECT_EQ(tone.player, section.mustHitSection) << d.song << " at " << note.strumTime;
                    EXPECT_EQ(tone.lane, note.noteData);
                    // A tone may outlast the note's hold but not stop before it. A note without a
                    // hold has length 0, so the next check is what makes it audible.
                    EXPECT_GE(tone.toneMs, note.sustainLength) << d.song << " at " << note.strumTime;
                    EXPECT_GT(tone.toneMs, 0.0);
                }
            }
        }
    }
}

TEST(SongChart, TheTwoSingersSingInDifferentRegisters) {
    for (const auto& d : BuiltInSongs()) {
        const SongPlan plan = SongPlan::Build(d);
        double opponent = 0, player = 0;
        std::size_t o = 0, p = 0;
        for (const auto& n : plan.notes) (n.player ? (player += n.midi, ++p) : (opponent += n.midi, ++o));
        // Both counts are divisors below.
        ASSERT_GT(o, 0u);
        ASSERT_GT(p, 0u);
        // The player's mean pitch must lie more than 6 semitones, half an octave, above the
        // opponent's.
        EXPECT_GT(player / p - opponent / o, 6.0) << d.song;
    }
}

}  // namespace
}  // namespace songgen
