// Development: the SDK layer's log and its switch. Every line of the layer goes through Log():
// nothing while the switch is off; otherwise an assertion writes nothing, a warning a warning, a
// plain log a plain line, and an error or an exception an error line.
#pragma once

#include "sdk/IDebug.h"
#include "sdk/PlainService.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class Development : public PlainService, public IDebug {
public:
    // On when the game starts.
    static inline bool isActiveLog = true;

    static void Log(std::string_view s, bopper::LogLevel type);
    static void SetActiveLog(bool isActive) { isActiveLog = isActive; }

    void WriteLog(std::string_view s, bopper::LogLevel type) override { Log(s, type); }
};

}  // namespace Corvane::QuorumSDK::Core
