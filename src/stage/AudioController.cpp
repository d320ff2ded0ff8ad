// The match's tracks, its song clock, vocal muting, pause and focus.
#include "stage/AudioController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "stage/VolumeSettings.h"

#include <algorithm>

namespace bopper {

void AudioController::Awake() {
    // The player's volumes as stored now; the settings screen changes them while the menus play.
    VolumeSettings::Apply(GetEngine().GetAudio());
    if (!match || !match->gameState) {
        Log::Error("[AudioController] | Awake | no match state assigned");
        return;
    }
    GameStateAsset& state = *match->gameState;
    state.AddListener(GameState::Start, Listener<&AudioController::OnGameStart>());
    state.AddListener(GameState::SongEnd, Listener<&AudioController::OnGameEnd>());
    state.AddListener(GameState::Die, Listener<&AudioController::OnGameEnd>());
    state.AddListener(GameState::Pause, Listener<&AudioController::OnGamePause>());
    state.AddListener(GameState::Resume, Listener<&AudioController::OnGameResume>());
    if (match->noteInputAccuracy)
        match->noteInputAccuracy->AddListener(Listener<&AudioController::OnNoteInputAccuracy>());
    if (match->playerTurn) match->playerTurn->AddListener(Listener<&AudioController::OnChangePlayer>());
    if (!music) Log::Error("[AudioController] | Awake | no music source assigned");
}

void AudioController::OnGameStart() {
    if (!music) {
        Log::Error("[AudioController] | OnGameStart | no music source assigned; the song cannot play");
        return;
    }
    SongInfoAsset* song = match->songInfo;
    if (!song || !song->inst) {
        // Without music there is no clock: the song would end at once with nothing played.
        Log::Error("[AudioController] | OnGameStart | the song has no music clip; it cannot play");
        return;
    }
    music->clip = song->inst;
    if (voice) voice->clip = song->voice;
    StartPlay();
}

void AudioController::StartPlay() {
    if (!music) return;
    music->Stop();
    if (voice) voice->Stop();
    match->SetSongTime(0);
    StopSongClockReading();
    music->Play();
    if (voice && voice->clip) voice->Play();
    RestartSongClock();
}

void AudioController::OnGamePause() {
    if (music) music->Pause();
    if (voice) voice->Pause();
    StopRoutine(_corouSongTime);
    StopSongClockReading();
}

void AudioController::OnGameResume() {
    if (music) music->UnPause();
    if (voice) voice->UnPause();
    RestartSongClock();
}

void AudioController::OnGameEnd() {
    if (music) {
        music->Stop();
        music->clip = nullptr;
    }
    if (voice) {
        voice->Stop();
        voice->clip = nullptr;
    }
    StopRoutine(_corouSongTime);
    StopSongClockReading();
}

void AudioController::RestartSongClock() {
    StopRoutine(_corouSongTime);
    _corouSongTime = StartRoutine(UpdateSongTime());
}

Routine AudioController::UpdateSongTime() {
    if (!music || !music->clip) {
        // A resume with no song on (before the start, after the end): nothing to time or to end.
        Log::Warning("[AudioController] | UpdateSongTime | the music source has no clip; "
                     "the song clock stays stopped");
        co_return;
    }
    while (true) {
        const float position = music->time();
        const float length = music->clip ? static_cast<float>(music->clip->Length()) : 0.0f;
        if (!(position < length - kEndMargin)) break;
        PublishSongTime(position);
        co_await NextFrame{};
    }
    // Reaches OnGameEnd of this component, which stops and clears both tracks.
    match->gameState->SetState(GameState::SongEnd);
}

float AudioController::SongTimeAt(float position, double offsetSeconds, float published) {
    // Without an offset the position is published as it is read, to the last bit.
    const float heard = offsetSeconds == 0.0 ? position : static_cast<float>(position - offsetSeconds);
    return std::max(heard, published);
}

void AudioController::PublishSongTime(float position) {
    // The offset is the player's own time; at a practice rate it spans that much more or less music.
    const double offset = match->options.AudioOffsetSeconds() * music->Speed();
    if (match->options.judgeAtEventTime) {
        // The reading as it was taken (less the offset), so that a press maps onto the clock exactly.
        AudioSystem& audio = GetEngine().GetAudio();
        const bool running = music->isPlaying() && !audio.IsPaused();
        match->SetSongClock({position - offset, audio.ReadingTime(), running ? music->Speed() : 0.0});
    }
    match->SetSongTime(SongTimeAt(position, offset, match->songTime()));
}

void AudioController::StopSongClockReading() {
    if (match && match->options.judgeAtEventTime) match->SetSongClock({});
}

void AudioController::OnNoteInputAccuracy() {
    if (!voice || !match->playerTurn || !match->playerTurn->isPlayer1()) return;
    // None (expired unhit) and Miss (a press with nothing to hit) silence the singer.
    voice->volume = match->noteInputAccuracy->data < InputResult::Shit ? 0.0f : 1.0f;
}

void AudioController::OnChangePlayer() {
    if (voice && match->playerTurn && !match->playerTurn->isPlayer1()) voice->volume = 1.0f;
}

void AudioController::OnApplicationFocus(bool hasFocus) {
    Time& time = GetTime();
    if (!hasFocus) {
        if (music) music->Pause();
        if (voice) voice->Pause();
        time.timeScale = 0.0;
        StopSongClockReading();
        return;
    }
    // A match the player paused stays paused: its tracks wait for Resume, like its clock.
    const bool pausedByPlayer = match && match->gameState && match->gameState->Current() == GameState::Pause;
    if (!pausedByPlayer) {
        if (music && music->clip) music->UnPause();
        if (voice && voice->clip) voice->UnPause();
    }
    time.timeScale = 1.0;
}

}  // namespace bopper
