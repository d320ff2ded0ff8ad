// Formatting the singletons' trace lines.
#include "framework/SingletonTrace.h"

#include <algorithm>
#include <cctype>

namespace GFramework {

// Builds one trace line with the type name in capitals, so frame 12 and type Foo start it with
// [12][FOO].
std::string FormatSingletonTrace(std::int64_t frame, std::string_view typeName, std::string_view message) {
    std::string upper(typeName);
    // The unsigned char parameter matters: std::toupper is undefined for negative values other
    // than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "<b>[" + std::to_string(frame) + "][" + upper + "] " + std::string(message) + " </b>";
}

}  // namespace GFramework
