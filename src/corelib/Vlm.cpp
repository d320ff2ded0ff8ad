// The timestamp, the data-folder paths and the walk up a hierarchy.
#include "corelib/Vlm.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace com::vellum {
namespace {

// Builds file paths under the application's data folders, computes a local-time second count and
// lists a transform's ancestors. Both path getters ask the current engine for their folder and
// pass it here to be joined. A folder that cannot be created only causes a warning, and the path
// is still returned, so success does not mean that the folder exists.
std::string JoinPath(const std::string& folder, std::string_view path, std::string_view fileName, bool createDir) {
    std::filesystem::path dir = std::filesystem::path(folder) / std::filesystem::path(path);
    if (createDir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) bopper::Log::Warning("[Vlm] | could not create " + dir.string() + ": " + ec.message());
    }
    return (dir / std::filesystem::path(fileName)).string();
}

// Null when no engine is current; the path getters then join onto an empty folder name, which
// leaves a relative path relative.
const bopper::Application* CurrentApplication() {
    bopper::Engine* engine = bopper::Engine::Current();
    return engine ? &engine->GetApplication() : nullptr;
}

}  // namespace

int Vlm::SecondsTS() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Both instants as wall-clock times, so a change of daylight saving time does not count.
    std::tm start{};
    start.tm_year = 2010 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    // timegm reads the local fields as if they were UTC, so the difference counts wall-clock
    // seconds: local midnight on 2 January 2010 gives 86400.
    const std::time_t wallNow = timegm(&local);
    const std::time_t wallStart = timegm(&start);
    return static_cast<int>(wallNow - wallStart);
}

std::string Vlm::GetTempPath(std::string_view path, std::string_view fileName, bool createDir) {
    const bopper::Application* app = CurrentApplication();
    return JoinPath(app ? app->temporaryCachePath : std::string(), path, fileName, createDir);
}

std::string Vlm::GetPersistentPath(std::string_view path, std::string_view fileName, bool createDir) {
    const bopper::Application* app = CurrentApplication();
    return JoinPath(app ? app->persistentDataPath : std::string(), path, fileName, createDir);
}

std::vector<bopper::Transform*> Vlm::GetParents(bopper::Transform& child, bool includeMe, const bopper::Transform* root) {
    std::vector<bopper::Transform*> parents;
    if (includeMe) parents.push_back(&child);
    // When child is root itself the climb is skipped, since it would start above root and run on
    // to the top.
    if (&child != root) {
        for (bopper::Transform* p = child.Parent(); p; p = p->Parent()) {
            parents.push_back(p);
            if (p == root) break;
        }
    }
    // The climb collects nearest first, so the list is reversed to put the topmost ancestor first.
    std::reverse(parents.begin(), parents.end());
    return parents;
}

}  // namespace com::vellum
