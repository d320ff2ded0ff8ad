// Tween: the handle of one running tween, returned by the TweenManager's makers and used to set it
// up in a chain (`tweens.MoveLocal(t, to, 2.0f).SetEase(Ease::OutQuad).OnComplete(done)`). The
// handle goes stale when the tween ends or its manager goes: killing it then is harmless, and
// setting one up logs a warning and changes nothing.
#pragma once

#include "engine/events/Lifetime.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace bopper {

class TweenManager;
struct TweenRecord;

enum class LoopType {
    // Every loop runs from the start value to the end value.
    Restart,
    // Loops alternate forwards and backwards (back and forth).
    Yoyo,
};

class Tween {
public:
    // SetLoops(kEndless, ...) repeats until the tween is killed.
    static constexpr int kEndless = -1;

    Tween() = default;

    // Not ended, not killed and its manager alive.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Default Linear.
    Tween& SetEase(Ease ease);
    // `loops` passes in all (default 1), or kEndless. 0 and counts below -1 are refused with a warning.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the first pass, counted from the tween's creation on the tween's own clock. The
    // start value is read from the target when the delay is over. Negative or non-finite: 0, with a warning.
    Tween& SetDelay(float seconds);
    // Runs on real (unscaled) time: neither the time scale nor a time scale of 0 slows it.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Called once when the last pass ends, or when the tween is killed with `complete`; never for an
    // endless tween left to run. Replaces an earlier callback.
    Tween& OnComplete(std::function<void()> callback);
    // Called after every step that sets the target's value.
    Tween& OnUpdate(std::function<void()> callback);
    // The tween also ends, silently, once `owner` is gone (the component that started it, say).
    Tween& SetLink(LivenessToken owner);
    // The seed of a shake's path (shakes take one from their manager otherwise); no effect on others.
    Tween& SetShakeSeed(std::uint64_t seed);

    // Ends it now. With `complete`, the target first takes the value of the end of its last pass (for
    // an endless tween, of the pass it is in) and OnComplete is called.
    void Kill(bool complete = false);

    // The same tween (two empty handles are equal).
    friend bool operator==(const Tween& a, const Tween& b) {
        return a._manager == b._manager && a._slot == b._slot && a._generation == b._generation;
    }

private:
    friend class TweenManager;

    Tween(TweenManager* manager, LivenessToken managerLife, std::uint32_t slot, std::uint32_t generation)
        : _manager(manager), _managerLife(std::move(managerLife)), _slot(slot), _generation(generation) {}

    TweenManager* Manager() const;
    // The running record, or nullptr with a warning naming `what`.
    TweenRecord* Editable(const char* what) const;

    TweenManager* _manager = nullptr;
    LivenessToken _managerLife;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace bopper
