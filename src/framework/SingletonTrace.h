// The trace line of the singleton bases: "<b>[frame][TYPE] message </b>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace GFramework {

std::string FormatSingletonTrace(std::int64_t frame, std::string_view typeName, std::string_view message);

// How a scene was loaded, as the scene-loaded notification tells it.
enum class LoadSceneMode { Single = 0, Additive = 1 };

}  // namespace GFramework
