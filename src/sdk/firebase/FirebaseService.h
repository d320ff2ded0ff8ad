// FirebaseService: the base of the Firebase-shaped services. Started by the container, it waits
// frame by frame for the dependency check (GoogleServiceChecker), writes "[<name>]: <status>",
// and then becomes Available (Enable turns on) or Unvailable, and tells the container's
// observers. Without a checker in the container it becomes Unvailable at once, with an error.
//
// Holds: the enable switch and the service's status.
// Publishes: OnServiceUpdate (through the container) when its status settles.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "sdk/IStartup.h"
#include "sdk/IStatefulService.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class FirebaseService : public bopper::Component, public IStartup, public IStatefulService {
public:
    void Startup() override;

    bool Enable() const { return m_enable; }
    // Turning it on makes the service Available and runs OnServiceEnabled (once per change).
    void SetEnable(bool enable);
    ServiceStatus GetStatus() const override { return serviceStatus; }

    ServiceStatus serviceStatus = ServiceStatus::None;

protected:
    // The name in the status line, such as "Firebase Analytics".
    virtual std::string_view ServiceName() const = 0;
    // The service has just been enabled.
    virtual void OnServiceEnabled() {}

    bool m_enable = false;

private:
    bopper::Routine WaitForDependencies();
    void ReportStatus();
};

}  // namespace Corvane::QuorumSDK::Core
