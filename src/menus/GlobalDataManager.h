// GlobalDataManager: the state that outlives every scene change — the stored progress, the
// play session, the parsed remote configuration and the song and week lists the menus show —
// a scene-persistent single instance placed in the first scene and reached through Instance().
//
// Holds: the asset roots the built-in catalogues are read from (`resources`, set by the author).
#pragma once

#include "framework/SingletonMono.h"
#include "menus/FirebaseConfigManager.h"
#include "menus/GlobalData.h"
#include "menus/SessionData.h"
#include "menus/SongSelectionModel.h"
#include "menus/StorySongModel.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Resources;

class GlobalDataManager : public GFramework::Utils::SingletonMono<GlobalDataManager> {
public:
    // The player data file, in the application's persistent data folder.
    static constexpr std::string_view PlayerDataFileName = "data.bopper";

    const Resources* resources = nullptr;

    // The parsed remote configuration; the model's defaults until SetFirebaseConfig has run.
    const bopper::FirebaseConfigManager& FirebaseConfig() const;
    bool HasFirebaseConfig() const { return _firebaseConfig.has_value(); }

    // The songs and the story weeks, in menu order; empty until SetFirebaseConfig has run.
    const std::vector<SongSelectionModel>& SongSelectionDataList() const { return _songSelectionDataList; }
    const std::vector<StorySongModel>& StoryModeDataList() const { return _storyModeDataList; }
    // The first listed song with this id (exact); null when none is listed.
    const SongSelectionModel* FindSong(std::string_view id) const;

    // Says why a song cannot be played — one line: its chart or music missing or broken — or
    // nothing when it can. Set by the run that knows where the charts are; none: every song plays.
    using SongCheck = std::function<std::string(const std::string& songId)>;
    void SetSongCheck(SongCheck check);
    // The check's answer for a listed song, asked once per id and kept; empty when it plays.
    const std::string& SongUnavailableReason(const std::string& songId);
    // What the match found out too late for the check (music that does not decode): the song is
    // unavailable for the rest of the run, for `reason`.
    void MarkSongUnavailable(const std::string& songId, std::string reason);

    // The creative screen's last choice of each of its selectors, by the selector's name, kept
    // for the rest of the run so that a player coming back from a match finds the same choice.
    std::optional<int> CreativeChoice(std::string_view selector) const;
    void SetCreativeChoice(std::string_view selector, int index);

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
    // as a FirebaseConfigManager (defaults without a FirebaseManager or a readable document),
    // then the two lists built from the built-in catalogues:
    // - with the developer switch IsOverloadFireBaseConfig on, every catalogue song and week in
    //   catalogue order, as authored;
    // - otherwise one entry per songMode / storyMode row, in the rows' order: the catalogue entry
    //   with the row's Id (exact), retitled by the row (a row without a title keeps the
    //   authored one), a song unlocked or not as the row says, a week given the row's songs (a
    //   row without songs keeps the authored ones). A row naming no catalogue entry is skipped
    //   with a warning; a repeated row lists its entry twice. Catalogue entries no row names
    //   are not listed.
    // A configuration that lists no known song (or no known week) would leave the menus with
    // nothing to play: the whole catalogue is listed instead, with a warning. A week's song
    // that the song catalogue lacks is dropped from the week with a warning, and a week left
    // with no song is not listed.
    void SetFirebaseConfig();

    // A fresh GlobalData, then the one read from the player data file when there is one; an
    // unreadable file is reported and the fresh one kept.
    void LoadData();
    // Deletes the player data file if there is one, and starts a fresh GlobalData.
    void ClearData();

    // Empty when the application has no persistent data folder.
    std::filesystem::path PlayerDataPath() const;

private:
    void BuildSongList(const std::vector<SongSelectionModel>& catalogue, bool whole);
    void BuildStoryList(const std::vector<StorySongModel>& catalogue, const std::vector<SongSelectionModel>& songs,
                        bool whole);

    std::optional<bopper::FirebaseConfigManager> _firebaseConfig;
    SongCheck _songCheck;
    std::map<std::string, std::string, std::less<>> _unavailable;
    std::map<std::string, int, std::less<>> _creativeChoices;
    std::vector<SongSelectionModel> _songSelectionDataList;
    std::vector<StorySongModel> _storyModeDataList;
    bopper::GlobalData _globalData;
    bopper::SessionData _sessionData;
    bool _isFirstLoadingGame = true;
    bool _keepsProgress = true;
};

}  // namespace bopper
