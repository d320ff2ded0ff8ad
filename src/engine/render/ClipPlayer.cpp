// ClipPlayer: playing, stopping and advancing clips, with their events and scale track.
#include "engine/render/ClipPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace bopper {

namespace {
// Clip times are authored as floats and frame times summed as doubles: 6 frames at 60 fps must
// reach an event at 0.1f, although 0.1f is a little above the double 0.1.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void ClipPlayer::AddClip(const AnimationClip* namedClip, std::string name) {
    const auto it = std::find_if(_clips.begin(), _clips.end(), [&](const auto& entry) { return entry.first == name; });
    if (it != _clips.end()) _clips.erase(it);
    if (namedClip) _clips.emplace_back(std::move(name), namedClip);
}

const AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    for (const auto& [clipName, named] : _clips) {
        if (clipName == name) return named;
    }
    return clip && clip->Name() == name ? clip : nullptr;
}

bool ClipPlayer::Play() {
    if (!clip) {
        Log::Warning("[ClipPlayer] | Play | " + GetSceneObject().Name() + " has no default clip");
        return false;
    }
    Begin(*clip);
    return true;
}

bool ClipPlayer::Play(std::string_view clipName) {
    const AnimationClip* named = GetClip(clipName);
    if (!named) {
        Log::Warning("[ClipPlayer] | Play | " + GetSceneObject().Name() + " has no clip <" + std::string(clipName) + ">");
        return false;
    }
    Begin(*named);
    return true;
}

void ClipPlayer::Stop() {
    ++_generation;
    _playing = false;
    _time = 0.0;
    _nextEvent = 0;
}

double ClipPlayer::NormalizedTime() const {
    if (!_current) return 0.0;
    const double length = _current->Length();
    return length > 0.0 ? _time / length : 1.0;
}

void ClipPlayer::Advance(double seconds) {
    if (!_playing || !_current || !std::isfinite(seconds) || seconds <= 0.0) return;
    const AnimationClip& playing = *_current;
    const double length = playing.Length();
    double target = _time + seconds;
    // A stall spanning many passes of a short loop runs the last two passes only (their events
    // included) rather than spinning through every pass.
    if (playing.Loop() && target > 2.0 * length) target = length + std::fmod(target, length);

    // Bounded: with the stall cap above no advance needs more than three passes, even for a loop
    // shorter than the rounding allowance.
    for (int pass = 0; pass < 3; ++pass) {
        const bool reachesEnd = target >= length - kTimeEpsilon;
        _time = reachesEnd ? length : std::max(target, 0.0);
        Apply();
        if (!PublishEventsDue()) return;
        if (!reachesEnd) return;
        if (!playing.Loop()) {
            _playing = false;
            onFinished.Invoke();
            return;
        }
        target -= length;
        _time = 0.0;
        _nextEvent = 0;
    }
}

void ClipPlayer::Start() {
    if (playAutomatically && clip) Play();
}

void ClipPlayer::Update() { Advance(GetTime().deltaTime); }

void ClipPlayer::Begin(const AnimationClip& played) {
    ++_generation;
    _current = &played;
    _playing = true;
    _time = 0.0;
    _nextEvent = 0;
    Apply();
}

void ClipPlayer::Apply() {
    if (!_current->ScaleKeys().empty()) GetTransform().localScale = _current->SampleScale(_time);
}

bool ClipPlayer::PublishEventsDue() {
    const std::uint64_t generation = _generation;
    const auto& events = _current->Events();
    while (_nextEvent < events.size()) {
        const AnimationClip::Event& event = events[_nextEvent];
        if (event.time > _time + kTimeEpsilon) break;
        ++_nextEvent;
        onEvent.Invoke(event.name);
        if (generation != _generation) return false;
    }
    return true;
}

}  // namespace bopper
