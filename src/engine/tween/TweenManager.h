// TweenManager: runs the tweens of one engine. Every engine owns one, made with it (after its
// scene manager) and let go after its scene objects, so components may still kill tweens in their
// OnDestroy; reach it by engine.GetTweens() or TweenManager::For(engine). It registers itself to
// the engine's tween phase (after routines, before render) and steps every tween once a frame on
// the frame's scaled time, or real time for those that ask. Tweens drive their target through a getter and a setter; the
// makers below cover local position and scale of transforms, shakes of scale, and any float,
// vector or colour (a camera's orthographic size, a source's volume, an image's colour).
//
// A tween's clock starts in the frame it is made; it first sets its target in the next tween
// phase, and sets the end value exactly in the frame its time is up. A tween whose target
// component or object is destroyed ends silently: nothing is set and no callback runs.
// Tweens may be made and killed from inside any tween callback. Stepping allocates nothing: tween
// records live in a pool of fixed-size blocks that only grows when more tweens run at once than
// ever before.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/events/Lifetime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTarget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace bopper {

class Engine;
class Time;
class Transform;
struct TweenRecord;

class TweenManager {
public:
    // Runs in `engine`'s tween phase. The engine makes its own; another one made for the same
    // engine logs an error and is never found by For() (its tweens still run). Its destructor does
    // not touch the engine, but nothing may be made or killed through it once the engine is gone.
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager `engine` owns (the same as engine.GetTweens()); nullptr only while the engine is
    // being made or torn down.
    static TweenManager* For(const Engine& engine);

    // From the getter's value when the tween starts to `endValue` over `duration` seconds. A missing
    // getter or setter is refused with a warning (empty handle); a negative or non-finite duration
    // counts as 0, with a warning (the end value is set at the first step).
    Tween To(TweenTarget target, std::function<float()> getter, std::function<void(float)> setter, float endValue,
             float duration);
    Tween To(TweenTarget target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
             Vector3 endValue, float duration);
    Tween To(TweenTarget target, std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
             float duration);

    // Shakes the value around the one it had when the shake started, and ends on that value exactly.
    // `strength` is the largest offset per axis, `vibrato` the swings per second, `randomness` how
    // far (degrees, 0..180) each swing may turn off the line of the one before; with `fadeOut` the
    // swings shrink to nothing by the end. Loops of a shake repeat or reverse the same path.
    Tween Shake(TweenTarget target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // Transform makers; their target is the transform (the same target as its scene object).
    Tween MoveLocal(Transform& transform, Vector3 endValue, float duration);
    Tween ScaleLocal(Transform& transform, Vector3 endValue, float duration);
    Tween ShakeScale(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    Tween ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

    // Ends every tween of `target`, in the order they were made, and returns how many. With
    // `complete` each first takes its end value and calls its OnComplete (see Tween::Kill). Tweens
    // that those callbacks make live on.
    int Kill(TweenTarget target, bool complete = false);
    // Ends every tween running when it is called, as Kill does.
    int KillAll(bool complete = false);

    bool IsTweening(TweenTarget target) const;
    // Tweens not yet ended or killed.
    std::size_t ActiveCount() const { return _running; }

    // Shakes made from now on take their seeds from this sequence (the same seed, the same shakes).
    void SeedShakes(std::uint64_t seed) { _seedState = seed; }
    // Makes room for `count` tweens at once, so that even the first frames allocate nothing.
    void Reserve(std::size_t count);

private:
    friend class Tween;

    static constexpr std::uint32_t kBlockSize = 64;

    TweenRecord& Slot(std::uint32_t index) const;
    // The record a handle names, or nullptr when that tween has ended.
    TweenRecord* Live(std::uint32_t slot, std::uint32_t generation) const;
    template <class T>
    Tween MakeTween(TweenTarget target, std::function<T()> getter, std::function<void(T)> setter, T endValue,
                    float duration, const char* maker);
    // A running record for a new tween; its value channel is the caller's to fill.
    std::uint32_t Make(TweenTarget target, float duration, const char* maker);
    Tween Handle(std::uint32_t slot);
    std::uint64_t NextShakeSeed();
    void AddBlock();

    void RunFrame();
    void Step(TweenRecord& r);
    // Ends a running tween, with its end value and OnComplete when `complete` (and its target lives).
    void End(TweenRecord& r, bool complete);
    // End, from outside a step: releases the slot at once when nothing else is under way.
    void Finish(TweenRecord& r, bool complete);
    template <class Match>
    int EndWhere(Match match, bool complete);
    void ReleaseEnded();

    const Time& _time;
    Lifetime _lifetime;
    std::vector<std::unique_ptr<TweenRecord[]>> _blocks;
    std::vector<std::uint32_t> _free;
    // Running and ended-but-not-released slots, in the order the tweens were made.
    std::vector<std::uint32_t> _order;
    std::size_t _running = 0;
    std::uint64_t _seedState = 0x5EED5EED5EED5EEDull;
    // Ended records are released only outside any step or callback of this manager.
    int _busy = 0;
};

}  // namespace bopper
