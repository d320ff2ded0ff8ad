// The command registry: registration, lookup and the caught failures of a command.
#include "corelib/ApiSystem.h"

#include "engine/log/Log.h"

#include <exception>

namespace com::vellum {

// Keeps one function per text id in a map built on first use, so registration works even during
// static initialization. AddCommand fills the map; Execute and HasCommand search it. Refused
// registrations and failed runs end as warnings, which isLog can silence, and not as exceptions.
std::map<std::string, ApiSystem::Command, std::less<>>& ApiSystem::Map() {
    static std::map<std::string, Command, std::less<>> map;
    return map;
}

void ApiSystem::AddCommand(const std::string& commandId, Command cmd) {
    if (!cmd) {
        LogWarning("Can not register a null cmd, commandId = " + commandId);
        return;
    }
    auto& map = Map();
    if (map.contains(commandId)) {
        LogWarning("CommandId " + commandId + " registered before!");
        return;
    }
    map.emplace(commandId, std::move(cmd));
}

std::any ApiSystem::Execute(const std::string& commandId, const Args& args) {
    auto& map = Map();
    const auto found = map.find(commandId);
    if (found == map.end()) {
        LogWarning("Command " + commandId + " can not be found!");
        return {};
    }
    try {
        // Inserting into a std::map leaves its other entries in place, so a command may register
        // further commands while it runs.
        return found->second(args);
    } catch (...) {
        LogWarning("Exception when executing command " + commandId + " \n " + bopper::Log::Describe(std::current_exception()));
        return {};
    }
}

void ApiSystem::LogWarning(std::string_view message) {
    if (isLog) bopper::Log::Warning(message);
}

bool ApiSystem::HasCommand(std::string_view commandId) { return Map().contains(commandId); }

}  // namespace com::vellum
