// AlsaMessages: libasound's error handler, found by name at run time, pointed at the log.
#include "app/AlsaMessages.h"

#include "engine/log/DeveloperLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace bopper {
namespace {

// The shape of libasound's error handler: where, the error, then a printf format and its values.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void ToLog(const char* file, int line, const char* function, int /*err*/, const char* format, ...) {
    char text[512];
    va_list values;
    va_start(values, format);
    std::vsnprintf(text, sizeof text, format ? format : "", values);
    va_end(values);
    std::string message = "[ALSA] | ";
    message += file ? file : "?";
    message += ":" + std::to_string(line) + " (" + (function ? function : "?") + ") " + text;
    WriteForDevelopers(LogLevel::Log, message);
}

}  // namespace

bool AlsaMessages::SendToLog() {
    static const bool sent = [] {
        void* library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (!library) return false;
        const auto set = reinterpret_cast<SetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
        return set && set(&ToLog) == 0;
    }();
    return sent;
}

}  // namespace bopper
