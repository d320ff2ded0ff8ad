// CalibrationMenu: a click track made in code, taps timed on its position, and the offset offered.
#include "menus/CalibrationMenu.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "match/PlayerOptions.h"
#include "services/StoredSettings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace bopper {
namespace {

constexpr double kClickSeconds = 0.03;

// "1 tap", "5 taps".
std::string TapsText(int taps) { return std::to_string(taps) + (taps == 1 ? " tap" : " taps"); }

void SetShown(Button* button, bool shown) {
    if (button) button->GetSceneObject().SetActive(shown);
}

}  // namespace

std::shared_ptr<AudioClip> CalibrationMenu::MakeClickTrack(int frequency) {
    constexpr int kChannels = 2;
    const double length = kFirstBeat + Interval() * kBeats;
    const auto frames = static_cast<std::size_t>(std::ceil(length * frequency));
    std::vector<float> samples(frames * kChannels, 0.0f);
    const auto clickFrames = static_cast<std::size_t>(kClickSeconds * frequency);
    for (int beat = 0; beat < kBeats; ++beat) {
        // A short tone that dies away, higher at the start of each bar so the count is easy.
        const double pitch = beat % 4 == 0 ? 1760.0 : 1320.0;
        const auto first = static_cast<std::size_t>(std::llround((kFirstBeat + Interval() * beat) * frequency));
        for (std::size_t i = 0; i < clickFrames && first + i < frames; ++i) {
            const double t = static_cast<double>(i) / frequency;
            const auto value = static_cast<float>(0.8 * std::exp(-t / 0.008) * std::sin(2.0 * std::numbers::pi * pitch * t));
            for (int c = 0; c < kChannels; ++c) samples[(first + i) * kChannels + c] = value;
        }
    }
    return std::make_shared<AudioClip>("CalibrationClicks", frequency, kChannels, std::move(samples));
}

int CalibrationMenu::OfferedMs(const TapCalibration::Estimate& estimate) {
    const double ms = std::round(estimate.offset * 1000.0);
    return static_cast<int>(std::clamp(ms, -static_cast<double>(PlayerOptions::kMaxOffsetMs),
                                       static_cast<double>(PlayerOptions::kMaxOffsetMs)));
}

std::string CalibrationMenu::OffsetText(int ms) {
    if (ms > 0) return "+" + std::to_string(ms) + " ms";
    if (ms < 0) return "\u2212" + std::to_string(-ms) + " ms";
    return "0 ms";
}

void CalibrationMenu::Wire() {
    if (_wired) return;
    _wired = true;
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Add(Listener<&CalibrationMenu::OnKey>());
    input.onControllerButton.Add(Listener<&CalibrationMenu::OnControllerButton>());
    if (tapZone) tapZone->onPointerDown.Add(Listener<&CalibrationMenu::OnTapZoneDown>());
    if (accept) accept->onClick.Add(Listener<&CalibrationMenu::OnClickAccept>());
    if (retry) retry->onClick.Add(Listener<&CalibrationMenu::TryAgain>());
    if (cancel) cancel->onClick.Add(Listener<&CalibrationMenu::Close>());
    if (!clicks) Log::Error("[CalibrationMenu] | no click source assigned; a run cannot be timed");
}

void CalibrationMenu::OnDestroy() {
    if (!_wired) return;
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Remove(Listener<&CalibrationMenu::OnKey>());
    input.onControllerButton.Remove(Listener<&CalibrationMenu::OnControllerButton>());
}

void CalibrationMenu::Open(Kind kind) {
    _kind = kind;
    _accepted.reset();
    GetSceneObject().SetActive(true);
    Wire();
    // The keys the player set may have changed since the last run.
    _bindings.Load(StoredSettings::Get());
    if (heading) heading->text = kind == Kind::Audio ? "Audio calibration" : "Visual calibration";
    if (instructions)
        instructions->text = kind == Kind::Audio
                                 ? "Tap a lane key, a lane button or the screen on every click"
                                 : "Tap a lane key, a lane button or the screen as the square lights";
    StartRun();
}

void CalibrationMenu::StartRun() {
    _taps.Clear();
    _estimate.reset();
    _shownBeat = -2;
    if (result) result->text = "";
    ShowButtons(false, false);
    if (target) target->color = kTargetDark;
    ShowProgress(-1);
    if (!clicks) return;
    if (!_track) _track = MakeClickTrack();
    clicks->clip = _track;
    clicks->mute = _kind == Kind::Visual;
    clicks->loop = false;
    clicks->Play();
    _running = true;
    if (capture) capture->SetActive(true);
}

void CalibrationMenu::TryAgain() {
    StopClicks();
    StartRun();
}

void CalibrationMenu::Close() {
    StopClicks();
    _estimate.reset();
    const bool wasOpen = IsOpen();
    GetSceneObject().SetActive(false);
    if (wasOpen) onClosed.Invoke();
}

void CalibrationMenu::StopClicks() {
    _running = false;
    if (capture) capture->SetActive(false);
    if (clicks) clicks->Stop();
}

bool CalibrationMenu::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }

void CalibrationMenu::OnClickAccept() {
    if (!_estimate || !_estimate->valid) return;
    const int ms = OfferedMs(*_estimate);
    const std::string_view key = _kind == Kind::Audio ? PlayerOptions::kAudioOffsetMs : PlayerOptions::kVisualOffsetMs;
    StoredSettings::SetFloat(key, static_cast<float>(ms));
    _accepted = ms;
    Log::Info("[CalibrationMenu] | " + std::string(key) + " is now " + std::to_string(ms));
    Close();
}

void CalibrationMenu::Tap(double eventTime) {
    if (!_running || !clicks) return;
    double position = clicks->PlaybackPosition();
    // A tap is put on the click track at the moment its event happened, not at the frame that
    // handles it: the frame's reading of the sound card less the time since the event.
    AudioSystem& audio = GetEngine().GetAudio();
    const double reading = audio.ReadingTime();
    if (HasEventTime(eventTime) && HasEventTime(reading) && clicks->isPlaying() && !audio.IsPaused() &&
        std::abs(reading - eventTime) < kMaxEventAge)
        position -= (reading - eventTime) * clicks->Speed();
    _taps.Tap(position);
}

void CalibrationMenu::OnKey(const KeyEvent& event) {
    if (!_running || !event.down || event.repeat) return;
    if (KeyBindings::IsPauseKey(event.key)) return Close();
    if (_bindings.LaneOf(event.key) >= 0) Tap(event.time);
}

void CalibrationMenu::OnControllerButton(const ControllerButtonEvent& event) {
    if (!_running || !event.down) return;
    if (KeyBindings::IsPauseButton(event.button)) return Close();
    if (_bindings.LaneOf(event.button) >= 0) Tap(event.time);
}

void CalibrationMenu::OnTapZoneDown(int) { Tap(tapZone ? tapZone->DownTime() : kNoEventTime); }

void CalibrationMenu::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || !_running) return;
    // Taps made while the window was away say nothing about the player's timing.
    StopClicks();
    if (progress) progress->text = "Stopped: the window lost the focus";
    ShowButtons(true, false);
}

void CalibrationMenu::Update() {
    if (!_running || !clicks) return;
    const double position = clicks->PlaybackPosition();
    const double sinceFirst = position - kFirstBeat;
    const int beat = sinceFirst < 0.0 ? -1 : std::min(static_cast<int>(sinceFirst / Interval()), kBeats - 1);
    if (target) {
        const bool lit = _kind == Kind::Visual && beat >= 0 && position - _taps.BeatTime(beat) < kFlashSeconds;
        target->color = lit ? kTargetLit : kTargetDark;
    }
    if (beat != _shownBeat) ShowProgress(beat);
    // One beat after the last, or the track's end, whichever comes first.
    if (position >= _taps.BeatTime(kBeats - 1) + Interval() * 0.9 || !clicks->isPlaying()) Finish();
}

void CalibrationMenu::ShowProgress(int beat) {
    _shownBeat = beat;
    if (!progress) return;
    progress->text = beat < 0 ? "Get ready…"
                              : "Beat " + std::to_string(beat + 1) + " of " + std::to_string(kBeats) + "  ·  " +
                                    TapsText(_taps.Taps());
}

void CalibrationMenu::Finish() {
    StopClicks();
    if (target) target->color = kTargetDark;
    _estimate = _taps.Result();
    const TapCalibration::Estimate& e = *_estimate;
    if (progress) progress->text = TapsText(_taps.Taps());
    if (!e.valid) {
        if (result) result->text = "Too few steady taps to tell; try again";
        ShowButtons(true, false);
        return;
    }
    const int spread = static_cast<int>(std::lround(e.spread * 1000.0));
    if (result)
        result->text = std::string(_kind == Kind::Audio ? "Audio" : "Visual") + " offset " + OffsetText(OfferedMs(e)) +
                       "  ±" + std::to_string(spread) + " ms  (" + TapsText(e.kept) + ")";
    ShowButtons(true, true);
}

void CalibrationMenu::ShowButtons(bool finished, bool offer) {
    SetShown(accept, finished && offer);
    SetShown(retry, finished);
    if (focus) focus->firstSelected = finished && offer ? static_cast<Component*>(accept)
                                                         : finished ? static_cast<Component*>(retry) : cancel;
    if (focus && finished) {
        if (offer && accept) focus->Focus(*accept);
        else if (retry) focus->Focus(*retry);
    }
}

}  // namespace bopper
