// AudioController: the match's sound and its clock. It plays the song's instrumental and vocal
// tracks, publishes the music's playback position as the match's song time every frame, and ends
// the song (game state SongEnd) once the music is within 0.1 s of its end. It mutes the vocal
// track while the player misses in the player's turn, follows the match's pause and resume, and
// pauses the sound and the game's time (time scale 0) when the application loses focus. Regaining
// focus restores the time scale and resumes the tracks, unless the player has paused the match:
// those wait for Resume, like the song clock.
//
// The song time is the music source's own position, read every frame; nothing here counts time.
// On the headless platform at N frames per second, frame n after Start publishes exactly n / N
// (times the sources' speed, when the scene sets a practice rate on them).
// The player's audio offset (the match's options, timing.audioOffsetMs) is taken off that position:
// a positive offset says the sound reaches the player later than the clock, so the judge and the
// lanes see the song that much earlier (times the music's speed at a practice rate, since the
// offset is the player's own time). The song time never goes backwards from one frame to the
// next (it waits at 0 at the start, and where it stood at a resume, until the music catches up);
// only a start from the beginning puts it back to 0. The song's end is the music's own.
//
// Holds (set by the scene before the object becomes active, since it subscribes when it wakes):
// `music`, the source of the instrumental track; `voice`, the source of the vocal track (may be
// absent); `match`, the shared match state. The clips come from the match's chart asset
// (SongInfoAsset inst, required, and voice, may be empty) at every Start. The sources' own
// settings (volume, loop off, the music and voice buses) are the scene's; when it wakes it puts
// the player's stored volumes (VolumeSettings) on the engine's buses.
// Subscriptions (when it wakes, never removed): game state Start -> OnGameStart, SongEnd and
// Die -> OnGameEnd, Pause -> OnGamePause, Resume -> OnGameResume; the match's noteInputAccuracy
// -> OnNoteInputAccuracy; the match's playerTurn -> OnChangePlayer; the application's focus.
// Create the match timeline (BopperTimeMachine) before this component: both react to Start, and
// the timeline must be sorted and playing before the first song time is published.
// With the player's option judge.atEventTime it also publishes the song clock's reading with the
// song time (the clock time of the frame's audio reading and the music's speed), so the judge can
// put a press on the song at its event's own time; then a song time the judge has already moved
// past is not published again (the song time never goes back), and the clock has no reading while
// it stands.
// Publishes: the match's song time (every frame while playing); game state SongEnd.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "match/MatchDataAsset.h"

namespace bopper {

class AudioController : public Component {
public:
    // The song ends this long before the music's true end.
    static constexpr float kEndMargin = 0.1f;

    AudioSource* music = nullptr;
    AudioSource* voice = nullptr;
    MatchDataAsset* match = nullptr;

    // Puts the song's tracks on the sources and plays them from the start.
    void OnGameStart();
    // Stops both sources, restarts the song time at 0, plays from the beginning and (re)starts
    // the song clock.
    void StartPlay();
    void OnGamePause();
    void OnGameResume();
    // Stops both sources, removes their clips and stops the song clock.
    void OnGameEnd();
    // In the player's turn: the vocal track is silent after a None or Miss, at full volume after
    // any other judgement. In the opponent's turn judgements change nothing.
    void OnNoteInputAccuracy();
    // The opponent's turn always brings the vocal track back to full volume.
    void OnChangePlayer();

    // The song clock: publishes the music's position each frame until the end margin is reached,
    // then sets SongEnd. Started only by StartPlay and OnGameResume.
    Routine UpdateSongTime();

    bool IsSongClockRunning() const { return IsRoutineRunning(_corouSongTime); }

    // The song time to publish for the music at `position`, with the audio offset `offsetSeconds`,
    // after `published` was: the position less the offset, never below what was published.
    static float SongTimeAt(float position, double offsetSeconds, float published);

protected:
    void Awake() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void RestartSongClock();
    // The frame's song time, `position` of the music, and with judge.atEventTime its clock reading.
    void PublishSongTime(float position);
    // With judge.atEventTime: the song clock stands (no reading) until the next publish.
    void StopSongClockReading();

    RoutineHandle _corouSongTime;
};

}  // namespace bopper
