// GoogleServiceChecker: checks once, when it is started, that what the Firebase-shaped services
// need is there, and keeps the result; those services wait for it before they come up. On the
// desktop our own back ends need nothing beyond the game itself, so the check passes unless a
// caller (a test, a start-up that knows better) has set `check` to say otherwise.
//
// Holds: the result of the check, none until it has run.
#pragma once

#include "engine/core/Component.h"
#include "sdk/IStartup.h"
#include "sdk/firebase/DependencyStatus.h"

#include <functional>
#include <optional>

namespace Corvane::QuorumSDK::Core {

class GoogleServiceChecker : public bopper::Component, public IStartup {
public:
    // What the check finds; Available when empty.
    static inline std::function<DependencyStatus()> check;

    // Runs the check; an unavailable result writes the error
    // "Could not resolve all Firebase dependencies: <status>".
    void Startup() override;

    bool IsFinished() const { return _status.has_value(); }
    // Unavailable until the check has run.
    DependencyStatus Status() const { return _status.value_or(DependencyStatus::Unavailable); }

private:
    std::optional<DependencyStatus> _status;
};

}  // namespace Corvane::QuorumSDK::Core
