// TweenManager: the pool of tween records and the once-a-frame step that moves them.
#include "engine/tween/TweenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRecord.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace bopper {
namespace {

// Frame times are sums of doubles; a tween whose time is up within this much counts as done, so a
// 1 s tween begun at any frame of a 60 fps clock ends on the 60th frame after it, not the 61st.
constexpr double kTimeSlack = 1e-6;

std::uint64_t Mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

float Lerp(float a, float b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
Color Lerp(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// Where a tween is at play time p (seconds since its delay ended): the progress through the
// current pass (already turned round on the backward passes of a yoyo) and whether all passes are done.
struct Position {
    float progress;
    bool finished;
};

float FinalProgress(const TweenRecord& r) {
    if (r.loopType == LoopType::Restart) return 1.0f;
    return (r.loops - 1) % 2 == 0 ? 1.0f : 0.0f;
}

Position Locate(const TweenRecord& r, double p) {
    const double d = r.duration;
    if (r.loops > 0 && p >= d * r.loops - kTimeSlack) return {FinalProgress(r), true};
    if (d <= 0.0) return {1.0f, false};  // an endless tween of no length sits on its end value
    auto pass = static_cast<std::int64_t>(std::floor(p / d));
    if (r.loops > 0) pass = std::min<std::int64_t>(pass, r.loops - 1);
    const double local = std::clamp((p - static_cast<double>(pass) * d) / d, 0.0, 1.0);
    const bool forward = r.loopType == LoopType::Restart || pass % 2 == 0;
    return {static_cast<float>(forward ? local : 1.0 - local), false};
}

// The progress a kill with completion leaves the target at: the end of the last pass, or of the
// pass an endless tween is in.
float CompletionProgress(const TweenRecord& r, double p) {
    if (r.loops > 0) return FinalProgress(r);
    if (r.loopType == LoopType::Restart || r.duration <= 0.0f) return 1.0f;
    const auto pass = static_cast<std::int64_t>(std::floor(std::max(p, 0.0) / r.duration));
    return pass % 2 == 0 ? 1.0f : 0.0f;
}

void Begin(TweenRecord& r) {
    std::visit([](auto& ch) { ch.start = ch.get(); }, r.channel);
    r.started = true;
}

void Apply(TweenRecord& r, float progress) {
    const float eased = EvaluateEase(r.ease, progress);
    if (r.isShake) {
        auto& ch = std::get<TweenChannel<Vector3>>(r.channel);
        ch.set(ch.start + r.shakePath.OffsetAt(eased));
        return;
    }
    std::visit([eased](auto& ch) { ch.set(Lerp(ch.start, ch.end, eased)); }, r.channel);
}

// Runs a callback held in `slot`, moved out for the call so that the callback may replace or
// clear it (or end its own tween) while it runs. Its exception is logged and goes no further.
void Invoke(std::function<void()>& slot, const char* what, bool putBack) {
    std::function<void()> callback = std::move(slot);
    slot = nullptr;
    try {
        callback();
    } catch (...) {
        Log::Exception(std::string("[Tween] | ") + what + " | " + Log::Describe(std::current_exception()));
    }
    if (putBack && !slot) slot = std::move(callback);
}

float CheckedDuration(float duration, const char* maker) {
    if (std::isfinite(duration) && duration >= 0.0f) return duration;
    Log::Warning(std::string("[Tween] | ") + maker + " | duration must be 0 or more seconds; using 0");
    return 0.0f;
}

}  // namespace

TweenManager::TweenManager(Engine& engine) : _time(engine.GetTime()) {
    if (For(engine)) {
        Log::Error("[Tween] | TweenManager | the engine already has a tween manager; this one runs its tweens but "
                   "TweenManager::For does not find it");
    }
    // Owned by this manager's lifetime: once it is gone the engine skips the listener, so the
    // destructor never needs to reach the engine.
    engine.tweenPhase.Add(Delegate<void()>::Bind<&TweenManager::RunFrame>(this, _lifetime.Token()));
}

TweenManager::~TweenManager() { _lifetime.End(); }

TweenManager* TweenManager::For(const Engine& engine) { return engine._tweens.get(); }

TweenRecord& TweenManager::Slot(std::uint32_t index) const { return _blocks[index / kBlockSize][index % kBlockSize]; }

TweenRecord* TweenManager::Live(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= _blocks.size() * kBlockSize) return nullptr;
    TweenRecord& r = Slot(slot);
    return r.IsRunning() && r.generation == generation ? &r : nullptr;
}

Tween TweenManager::Handle(std::uint32_t slot) {
    return Tween(this, _lifetime.Token(), slot, Slot(slot).generation);
}

void TweenManager::AddBlock() {
    const auto first = static_cast<std::uint32_t>(_blocks.size() * kBlockSize);
    _blocks.push_back(std::make_unique<TweenRecord[]>(kBlockSize));
    const std::size_t capacity = _blocks.size() * kBlockSize;
    _free.reserve(capacity);
    _order.reserve(capacity);
    // Lowest slots first.
    for (std::uint32_t i = kBlockSize; i-- > 0;) _free.push_back(first + i);
}

void TweenManager::Reserve(std::size_t count) {
    while (_blocks.size() * kBlockSize < count) AddBlock();
}

std::uint64_t TweenManager::NextShakeSeed() {
    _seedState += 0x9E3779B97F4A7C15ull;
    return Mix(_seedState);
}

std::uint32_t TweenManager::Make(TweenTarget target, float duration, const char* maker) {
    if (_free.empty()) AddBlock();
    const std::uint32_t slot = _free.back();
    _free.pop_back();
    TweenRecord& r = Slot(slot);
    r.state = TweenRecord::State::Running;
    r.started = false;
    r.unscaled = false;
    r.isShake = false;
    r.target = target.Id();
    r.targetLife = target.Life();
    r.link = {};
    r.bornScaled = _time.time;
    r.bornUnscaled = _time.unscaledTime;
    r.duration = CheckedDuration(duration, maker);
    r.delay = 0.0f;
    r.loops = 1;
    r.loopType = LoopType::Restart;
    r.ease = Ease::Linear;
    _order.push_back(slot);
    ++_running;
    return slot;
}

template <class T>
Tween TweenManager::MakeTween(TweenTarget target, std::function<T()> getter, std::function<void(T)> setter,
                              T endValue, float duration, const char* maker) {
    if (!getter || !setter) {
        Log::Warning(std::string("[Tween] | ") + maker + " | a tween needs a getter and a setter; none made");
        return {};
    }
    const std::uint32_t slot = Make(std::move(target), duration, maker);
    Slot(slot).channel = TweenChannel<T>{std::move(getter), std::move(setter), T{}, endValue};
    return Handle(slot);
}

Tween TweenManager::To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration) {
    return MakeTween<float>(std::move(target), std::move(getter), std::move(setter), endValue, duration, "To");
}

Tween TweenManager::To(TweenTarget target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                       Vector3 endValue, float duration) {
    return MakeTween<Vector3>(std::move(target), std::move(getter), std::move(setter), endValue, duration, "To");
}

Tween TweenManager::To(TweenTarget target, std::function<Color()> getter, std::function<void(Color)> setter,
                       Color endValue, float duration) {
    return MakeTween<Color>(std::move(target), std::move(getter), std::move(setter), endValue, duration, "To");
}

Tween TweenManager::Shake(TweenTarget target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                          float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    if (vibrato < 1) {
        Log::Warning("[Tween] | Shake | vibrato must be at least 1; using 1");
        vibrato = 1;
    }
    Tween tween = MakeTween<Vector3>(std::move(target), std::move(getter), std::move(setter), Vector3{}, duration,
                                     "Shake");
    if (TweenRecord* r = Live(tween._slot, tween._generation)) {
        r->isShake = true;
        r->shakeStrength = strength;
        r->shakeVibrato = vibrato;
        r->shakeRandomness = randomness;
        r->shakeFadeOut = fadeOut;
        r->BuildShake(NextShakeSeed());
    }
    return tween;
}

Tween TweenManager::MoveLocal(Transform& transform, Vector3 endValue, float duration) {
    Transform* t = &transform;
    return To(
        transform, [t] { return t->localPosition; }, [t](Vector3 v) { t->localPosition = v; }, endValue, duration);
}

Tween TweenManager::ScaleLocal(Transform& transform, Vector3 endValue, float duration) {
    Transform* t = &transform;
    return To(
        transform, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, endValue, duration);
}

Tween TweenManager::ShakeScale(Transform& transform, float duration, float strength, int vibrato, float randomness,
                               bool fadeOut) {
    return ShakeScale(transform, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween TweenManager::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                               bool fadeOut) {
    Transform* t = &transform;
    return Shake(
        transform, [t] { return t->localScale; }, [t](Vector3 v) { t->localScale = v; }, duration, strength, vibrato,
        randomness, fadeOut);
}

template <class Match>
int TweenManager::EndWhere(Match match, bool complete) {
    ++_busy;
    int ended = 0;
    // Only the tweens running when the call began: those that callbacks make during it live on.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = Slot(_order[i]);
        if (!r.IsRunning() || !match(r)) continue;
        End(r, complete);
        ++ended;
    }
    --_busy;
    ReleaseEnded();
    return ended;
}

int TweenManager::Kill(TweenTarget target, bool complete) {
    return EndWhere([id = target.Id()](const TweenRecord& r) { return r.target == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return EndWhere([](const TweenRecord&) { return true; }, complete);
}

bool TweenManager::IsTweening(TweenTarget target) const {
    return std::any_of(_order.begin(), _order.end(), [&](std::uint32_t slot) {
        const TweenRecord& r = Slot(slot);
        return r.IsRunning() && r.target == target.Id();
    });
}

void TweenManager::RunFrame() {
    if (_busy > 0) {
        Log::Error("[Tween] | RunFrame | called from inside a tween callback; ignored");
        return;
    }
    ++_busy;
    // Tweens made by callbacks during this step first move in the next frame.
    const std::size_t count = _order.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = Slot(_order[i]);
        if (r.IsRunning()) Step(r);
    }
    --_busy;
    ReleaseEnded();
}

void TweenManager::Step(TweenRecord& r) {
    try {
        if (!r.IsTargetAlive()) {
            End(r, false);
            return;
        }
        double p = (r.unscaled ? _time.unscaledTime - r.bornUnscaled : _time.time - r.bornScaled) - r.delay;
        if (p < -kTimeSlack) return;  // still in its delay
        p = std::max(p, 0.0);
        if (!r.started) {
            Begin(r);
            if (!r.IsRunning()) return;
        }
        const Position at = Locate(r, p);
        Apply(r, at.progress);
        if (!r.IsRunning()) return;
        if (r.onUpdate) {
            Invoke(r.onUpdate, "OnUpdate", true);
            if (!r.IsRunning()) return;
        }
        if (at.finished) {
            r.state = TweenRecord::State::Ended;
            --_running;
            if (r.onComplete) Invoke(r.onComplete, "OnComplete", false);
        }
    } catch (...) {
        // A getter or setter that throws would throw every frame: the tween ends here.
        Log::Exception("[Tween] | Step | " + Log::Describe(std::current_exception()) + "; the tween is killed");
        if (r.IsRunning()) {
            r.state = TweenRecord::State::Ended;
            --_running;
        }
    }
}

void TweenManager::End(TweenRecord& r, bool complete) {
    if (!r.IsRunning()) return;
    const bool completing = complete && r.IsTargetAlive();
    if (completing) {
        try {
            if (!r.started) Begin(r);
            if (r.IsRunning()) {
                const double p =
                    (r.unscaled ? _time.unscaledTime - r.bornUnscaled : _time.time - r.bornScaled) - r.delay;
                Apply(r, CompletionProgress(r, p));
            }
        } catch (...) {
            Log::Exception("[Tween] | Kill | " + Log::Describe(std::current_exception()));
        }
        // The getter or setter may have ended it already (and called OnComplete).
        if (!r.IsRunning()) return;
    }
    r.state = TweenRecord::State::Ended;
    --_running;
    if (completing && r.onComplete) Invoke(r.onComplete, "OnComplete", false);
}

void TweenManager::Finish(TweenRecord& r, bool complete) {
    ++_busy;
    End(r, complete);
    --_busy;
    ReleaseEnded();
}

void TweenManager::ReleaseEnded() {
    if (_busy > 0) return;
    ++_busy;  // destroying a callback may run code that kills tweens: it only marks them
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _order.size(); ++i) {
        const std::uint32_t slot = _order[i];
        TweenRecord& r = Slot(slot);
        if (r.IsRunning()) {
            _order[kept++] = slot;
            continue;
        }
        r.state = TweenRecord::State::Free;
        ++r.generation;
        r.channel = TweenChannel<float>{};
        r.onComplete = nullptr;
        r.onUpdate = nullptr;
        r.targetLife = {};
        r.link = {};
        r.target = nullptr;
        _free.push_back(slot);
    }
    _order.resize(kept);
    --_busy;
}

}  // namespace bopper
