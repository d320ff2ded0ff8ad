// GlobalDataManager: the state that outlives every scene change — the stored progress, the
// play session and the parsed remote configuration — a scene-persistent single instance
// placed in the first scene and reached through Instance().
//
// The song and week lists that the menus show are built from the remote configuration by
// SetFirebaseConfig once the built-in catalogues exist; until then it parses the
// configuration only (see SetFirebaseConfig).
#pragma once

#include "framework/SingletonMono.h"
#include "menus/FirebaseConfigManager.h"
#include "menus/GlobalData.h"
#include "menus/SessionData.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace bopper {

class GlobalDataManager : public GFramework::Utils::SingletonMono<GlobalDataManager> {
public:
    // The player data file, in the application's persistent data folder.
    static constexpr std::string_view PlayerDataFileName = "data.bopper";

    // The parsed remote configuration; the model's defaults until SetFirebaseConfig has run.
    const bopper::FirebaseConfigManager& FirebaseConfig() const;
    bool HasFirebaseConfig() const { return _firebaseConfig.has_value(); }

    bopper::GlobalData& GlobalData() { return _globalData; }
    bopper::SessionData& SessionData() { return _sessionData; }
    const bopper::SessionData& SessionData() const { return _sessionData; }

    // False for a run that must leave the player's progress as it is (one that the command line
    // put on autoplay): a finished song then stores no score and counts for nothing. True at
    // creation; the developer switch's autoplay still plays for the player's progress.
    bool KeepsProgress() const { return _keepsProgress; }
    void SetKeepsProgress(bool keeps) { _keepsProgress = keeps; }

    // True from creation until the entry scene first starts.
    bool IsFirstLoadingGame() const { return _isFirstLoadingGame; }
    void SetIsFirstLoadingGame(bool value) { _isFirstLoadingGame = value; }

    // Called once by the start-up sequence: the current remote-configuration document parsed
    // as a FirebaseConfigManager (defaults without a FirebaseManager or a readable document).
    // The song and week lists (built-in catalogues filtered, ordered and retitled by the
    // configuration's songMode and storyMode rows, or taken whole when the developer switch
    // IsOverloadFireBaseConfig is on) are built here once the catalogues exist.
    void SetFirebaseConfig();

    // A fresh GlobalData, then the one read from the player data file when there is one; an
    // unreadable file is reported and the fresh one kept.
    void LoadData();
    // Deletes the player data file if there is one, and starts a fresh GlobalData.
    void ClearData();

    // Empty when the application has no persistent data folder.
    std::filesystem::path PlayerDataPath() const;

private:
    std::optional<bopper::FirebaseConfigManager> _firebaseConfig;
    bopper::GlobalData _globalData;
    bopper::SessionData _sessionData;
    bool _isFirstLoadingGame = true;
    bool _keepsProgress = true;
};

}  // namespace bopper
