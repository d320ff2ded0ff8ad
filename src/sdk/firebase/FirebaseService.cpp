// FirebaseService: waiting for the dependency check and settling the status.
#include "sdk/firebase/FirebaseService.h"

#include "sdk/Bootstrap.h"
#include "sdk/Development.h"
#include "sdk/firebase/GoogleServiceChecker.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

// Brings a service from Initializing to its settled status. Startup starts a coroutine that waits
// for the checker's result; a passed check goes through SetEnable, which runs the derived class's
// OnServiceEnabled, and another result leaves the service Unvailable. ReportStatus comes last on
// each path, so the container hears of the service after its enabling work has run.
void FirebaseService::Startup() {
    serviceStatus = ServiceStatus::Initializing;
    StartRoutine(WaitForDependencies());
}

void FirebaseService::SetEnable(bool enable) {
    if (enable == m_enable) return;
    m_enable = enable;
    if (!enable) return;
    // Set before the hook, so code in OnServiceEnabled already sees the service as Available.
    serviceStatus = ServiceStatus::Available;
    OnServiceEnabled();
}

bopper::Routine FirebaseService::WaitForDependencies() {
    GoogleServiceChecker* checker = Bootstrap::GetService<GoogleServiceChecker>();
    if (!checker) {
        Development::Log(std::string(ServiceName()) + " is unavailable: the container has no dependency checker",
                         bopper::LogLevel::Error);
        serviceStatus = ServiceStatus::Unvailable;
        ReportStatus();
        co_return;
    }
    while (!checker->IsFinished()) {
        co_await bopper::NextFrame{};
        // Fetched again after each frame, since the checker may leave the container while the
        // routine is suspended. A missing one counts as Unavailable below.
        checker = Bootstrap::GetService<GoogleServiceChecker>();
        if (!checker) break;
    }
    const DependencyStatus status = checker ? checker->Status() : DependencyStatus::Unavailable;
    Development::Log("[" + std::string(ServiceName()) + "]: " + std::string(DependencyStatusName(status)),
                     bopper::LogLevel::Log);
    if (status == DependencyStatus::Available)
        SetEnable(true);
    else
        serviceStatus = ServiceStatus::Unvailable;
    ReportStatus();
}

void FirebaseService::ReportStatus() {
    if (Bootstrap::Instance) Bootstrap::Instance->OnServiceUpdate(ServiceInstance(*this));
}

}  // namespace Corvane::QuorumSDK::Core
