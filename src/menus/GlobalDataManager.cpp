// The process-wide progress, session and configuration, and the player data file.
#include "menus/GlobalDataManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"
#include "services/FirebaseManager.h"

#include <nlohmann/json.hpp>

#include <system_error>

namespace bopper {

const FirebaseConfigManager& GlobalDataManager::FirebaseConfig() const {
    static const FirebaseConfigManager defaults;
    return _firebaseConfig ? *_firebaseConfig : defaults;
}

void GlobalDataManager::SetFirebaseConfig() {
    if (FirebaseManager* firebase = FirebaseManager::Instance()) {
        _firebaseConfig = firebase->ParseConfig<FirebaseConfigManager>();
    } else {
        Log::Warning("[GlobalDataManager] | SetFirebaseConfig | no FirebaseManager; the default configuration is used");
        _firebaseConfig = FirebaseConfigManager{};
    }
    // The song and week lists are built here from the catalogues "SongSelectionModeData" and
    // "StoryModeData" with _firebaseConfig->songMode and ->storyMode, once those catalogues exist.
}

std::filesystem::path GlobalDataManager::PlayerDataPath() const {
    const std::string& folder = GetEngine().GetApplication().persistentDataPath;
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / PlayerDataFileName;
}

void GlobalDataManager::LoadData() {
    _globalData = bopper::GlobalData{};
    const std::filesystem::path path = PlayerDataPath();
    if (path.empty()) {
        Log::Warning("[GlobalDataManager] | LoadData | no persistent data folder is set; no player data is read");
        return;
    }
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    try {
        std::optional<std::string> text = Resources::ReadFile(path);
        if (!text) throw std::runtime_error("cannot read " + path.string());
        _globalData = reflect::FromJson<bopper::GlobalData>(JsonDocument::Parse(*text));
        Log::Info("Load player data successfully");
    } catch (const reflect::JsonError& e) {
        Log::Error("Problem when loading player data , " + e.Message());
    } catch (const std::exception& e) {
        Log::Error("Problem when loading player data , " + std::string(e.what()));
    }
}

void GlobalDataManager::ClearData() {
    const std::filesystem::path path = PlayerDataPath();
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
        std::filesystem::remove(path, ec);
        if (ec) Log::Warning("[GlobalDataManager] | ClearData | cannot delete " + path.string() + ": " + ec.message());
    }
    _globalData = bopper::GlobalData{};
}

}  // namespace bopper
