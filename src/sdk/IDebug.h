// IDebug: writes a log line of one of the five log types (the engine's levels: 0 error,
// 1 assertion, 2 warning, 3 plain log, 4 exception).
#pragma once

#include "engine/log/Log.h"

#include <string_view>

namespace Corvane::QuorumSDK::Core {

class IDebug {
public:
    virtual ~IDebug() = default;
    virtual void WriteLog(std::string_view s, bopper::LogLevel type) = 0;
};

}  // namespace Corvane::QuorumSDK::Core
