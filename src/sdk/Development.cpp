// Development: the log types mapped onto the engine's log.
#include "sdk/Development.h"

namespace Corvane::QuorumSDK::Core {

// Routes the SDK layer's lines to the engine log by level; a value that matches no case leaves the
// switch and is written as an error instead of being lost.
void Development::Log(std::string_view s, bopper::LogLevel type) {
    if (!isActiveLog) return;
    switch (type) {
        case bopper::LogLevel::Assert:
            return;
        case bopper::LogLevel::Warning:
            bopper::Log::Warning(s);
            return;
        case bopper::LogLevel::Log:
            bopper::Log::Info(s);
            return;
        case bopper::LogLevel::Error:
        case bopper::LogLevel::Exception:
            break;
    }
    bopper::Log::Error(s);
}

}  // namespace Corvane::QuorumSDK::Core
