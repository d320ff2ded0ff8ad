// Tween: the handle's set-up calls, applied to its record while the tween runs.
#include "engine/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

#include <cmath>
#include <string>
#include <utility>

namespace bopper {

// Looks up the tween's record afresh on each call instead of holding a pointer to it. Manager
// checks the liveness token before giving out the raw manager pointer, and Live then matches slot
// and generation. The manager raises the generation when it frees a slot, so an old handle cannot
// reach a later tween there. Setters go through Editable and return the handle even when refused,
// so chains carry on.
TweenManager* Tween::Manager() const {
    return _manager && _managerLife.IsBound() && _managerLife.IsAlive() ? _manager : nullptr;
}

bool Tween::IsActive() const {
    TweenManager* m = Manager();
    return m && m->Live(_slot, _generation);
}

TweenRecord* Tween::Editable(const char* what) const {
    TweenManager* m = Manager();
    if (TweenRecord* r = m ? m->Live(_slot, _generation) : nullptr) return r;
    Log::Warning(std::string("[Tween] | ") + what + " | the tween has ended or was never made; nothing changed");
    return nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    TweenRecord* r = Editable("SetEase");
    if (!r) return *this;
    r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRecord* r = Editable("SetLoops");
    if (!r) return *this;
    // kEndless is -1, so this refuses 0 and anything from -2 down, and keeps both the old count
    // and the old loop type.
    if (loops == 0 || loops < kEndless) {
        Log::Warning("[Tween] | SetLoops | loops must be at least 1, or -1 for endless; got " + std::to_string(loops) +
                     "; unchanged");
        return *this;
    }
    r->loops = loops;
    r->loopType = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRecord* r = Editable("SetDelay");
    if (!r) return *this;
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning("[Tween] | SetDelay | a delay must be 0 or more seconds; using 0");
        seconds = 0.0f;
    }
    // Measured from creation, not from this call: a delay of 2 set 0.5 s after creation leaves 1.5
    // s to wait.
    r->delay = seconds;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    TweenRecord* r = Editable("SetUnscaledTime");
    if (!r) return *this;
    // The manager records the birth time on both clocks, so a switch midway goes on from the time
    // elapsed on the other clock and may make the value jump.
    r->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    TweenRecord* r = Editable("OnComplete");
    if (!r) return *this;
    r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    TweenRecord* r = Editable("OnUpdate");
    if (!r) return *this;
    r->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::SetLink(LivenessToken owner) {
    TweenRecord* r = Editable("SetLink");
    if (!r) return *this;
    r->link = std::move(owner);
    return *this;
}

Tween& Tween::SetShakeSeed(std::uint64_t seed) {
    TweenRecord* r = Editable("SetShakeSeed");
    if (!r) return *this;
    if (r->isShake) r->BuildShake(seed);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenManager* m = Manager();
    if (!m) return;
    // A stale handle is ignored without a warning. Inside a tween callback, Finish only marks the
    // record as ended; its slot is freed once the manager's outermost pass is over.
    if (TweenRecord* r = m->Live(_slot, _generation)) m->Finish(*r, complete);
}

}  // namespace bopper
