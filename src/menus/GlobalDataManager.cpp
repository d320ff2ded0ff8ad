// The process-wide progress, session and configuration, and the player data file.
#include "menus/GlobalDataManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"
#include "menus/DevTool.h"
#include "menus/SongSelectionModeData.h"
#include "menus/StoryModeData.h"
#include "services/FirebaseManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace bopper {

// Merges the remote configuration with the built-in catalogues into the lists the menus read,
// handles the player data file, and remembers for the run which songs cannot be played and which
// creative choices were made. SetFirebaseConfig fills the configuration first, because both list
// builders read it, then builds the songs and the weeks as copies that outlive the catalogues.
// Running it again rebuilds both lists, so pointers handed out by FindSong must not be kept across
// it. Before the first run this getter answers with one shared default configuration.
const FirebaseConfigManager& GlobalDataManager::FirebaseConfig() const {
    static const FirebaseConfigManager defaults;
    return _firebaseConfig ? *_firebaseConfig : defaults;
}

namespace {

constexpr std::string_view kTag = "[GlobalDataManager] | SetFirebaseConfig | ";

// Linear search by exact id; the first of several equal ids wins. The result points into `models`,
// so it lasts only until that vector changes, and null means no match.
template <class Model>
const Model* FindById(const std::vector<Model>& models, std::string_view id) {
    const auto it = std::find_if(models.begin(), models.end(), [id](const Model& m) { return m.id() == id; });
    return it == models.end() ? nullptr : &*it;
}

}  // namespace

// Searches the menu list, not the catalogue, so the entry carries the title and unlock state its
// configuration row gave it, and a catalogue song that no row lists gives null.
const SongSelectionModel* GlobalDataManager::FindSong(std::string_view id) const {
    return FindById(_songSelectionDataList, id);
}

void GlobalDataManager::SetFirebaseConfig() {
    if (FirebaseManager* firebase = FirebaseManager::Instance()) {
        _firebaseConfig = firebase->ParseConfig<FirebaseConfigManager>();
    } else {
        Log::Warning(std::string(kTag) + "no FirebaseManager; the default configuration is used");
        // The list builders dereference _firebaseConfig without testing it, so this branch has to
        // fill it too.
        _firebaseConfig = FirebaseConfigManager{};
    }

    // The catalogues are read here and let go at the end; the lists keep copies of their entries.
    std::optional<SongSelectionModeData> songs;
    std::optional<StoryModeData> weeks;
    if (!resources) {
        Log::Error(std::string(kTag) + "no asset roots are set; no song or week is listed");
    } else {
        // The two catalogues load independently: a missing one is reported and treated as empty
        // below.
        songs = SongSelectionModeData::Load(*resources);
        if (!songs)
            Log::Error(std::string(kTag) + "no song catalogue '" + std::string(SongSelectionModeData::kResourcePath) +
                       "'; no song is listed");
        weeks = StoryModeData::Load(*resources);
        if (!weeks)
            Log::Error(std::string(kTag) + "no week catalogue '" + std::string(StoryModeData::kResourcePath) +
                       "'; no week is listed");
    }
    const bool whole = DevTool::IsOverloadFireBaseConfig();
    static const std::vector<SongSelectionModel> noSongs;
    const std::vector<SongSelectionModel>& songCatalogue = songs ? songs->dataList() : noSongs;
    BuildSongList(songCatalogue, whole);
    // Weeks are checked against the song catalogue, not the menu's song list, so a week may play a
    // song the menu does not show. With an empty song catalogue no week keeps a song, and none is
    // listed.
    BuildStoryList(weeks ? weeks->Data : std::vector<StorySongModel>{}, songCatalogue, whole);
}

// With catalogue A, B and rows B, X, A, the list becomes B, A: rows set the order and the unknown
// X is skipped.
void GlobalDataManager::BuildSongList(const std::vector<SongSelectionModel>& catalogue, bool whole) {
    _songSelectionDataList.clear();
    if (!whole) {
        for (const SongMode& row : _firebaseConfig->songMode) {
            const SongSelectionModel* song = FindById(catalogue, row.Id);
            if (!song) {
                Log::Warning(std::string(kTag) + "songMode names the unknown song '" + row.Id + "'; it is skipped");
                continue;
            }
            // Title and unlock state are changed on the copy, leaving the catalogue as authored.
            // The reference is good only until the next emplace_back may move the entries, so it
            // stays inside this pass.
            SongSelectionModel& listed = _songSelectionDataList.emplace_back(*song);
            if (!row.Title.empty()) listed.SetTitle(row.Title);
            listed.SetUnlock(row.IsUnlock);
        }
        // An empty catalogue returns without the warning, since falling back to it would list
        // nothing either.
        if (!_songSelectionDataList.empty() || catalogue.empty()) return;
        Log::Warning(std::string(kTag) + "the remote configuration lists no known song; every built-in song is listed");
    }
    // Reached with the developer switch on or as the fallback; entries keep their authored titles
    // and unlock states.
    _songSelectionDataList = catalogue;
}

void GlobalDataManager::BuildStoryList(const std::vector<StorySongModel>& catalogue,
                                       const std::vector<SongSelectionModel>& songs, bool whole) {
    std::vector<StorySongModel> listed;
    if (!whole) {
        for (const StoryMode& row : _firebaseConfig->storyMode) {
            const StorySongModel* week = FindById(catalogue, row.Id);
            if (!week) {
                Log::Warning(std::string(kTag) + "storyMode names the unknown week '" + row.Id + "'; it is skipped");
                continue;
            }
            StorySongModel& entry = listed.emplace_back(*week);
            if (!row.Title.empty()) entry.SetTitle(row.Title);
            // The row's songs replace the authored ones entirely; the two lists are not merged.
            if (!row.SongList.empty()) entry.SetSongList(row.SongList);
        }
        if (listed.empty() && !catalogue.empty())
            Log::Warning(std::string(kTag) +
                         "the remote configuration lists no known week; every built-in week is listed");
    }
    // Serves both the developer switch and the fallback. The choice rests on week ids alone and
    // comes before the song check, so whole-catalogue weeks are filtered below as well.
    if (listed.empty()) listed = catalogue;

    // A week plays its songs one after the other: one the game does not have would end the
    // session on a missing chart, so it is left out.
    _storyModeDataList.clear();
    // A week with songs a, x, b where x is unknown is listed with a, b; the order is kept. A week
    // whose list is already empty is dropped too.
    for (StorySongModel& week : listed) {
        std::vector<std::string> playable;
        for (const std::string& song : week.songList()) {
            if (FindById(songs, song)) playable.push_back(song);
            else
                Log::Warning(std::string(kTag) + "week '" + week.id() + "' names the unknown song '" + song +
                             "'; it is left out");
        }
        if (playable.empty()) {
            Log::Warning(std::string(kTag) + "week '" + week.id() + "' has no known song; it is not listed");
            continue;
        }
        week.SetSongList(std::move(playable));
        // `listed` is a local list, so its weeks can be moved out; week must not be read after
        // this.
        _storyModeDataList.push_back(std::move(week));
    }
}

std::filesystem::path GlobalDataManager::PlayerDataPath() const {
    const std::string& folder = GetEngine().GetApplication().persistentDataPath;
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / PlayerDataFileName;
}

// The reset comes first so that every early return or failed read leaves a fresh object.
// GlobalData has no fields of its own, so replacing it does not touch the stored settings.
void GlobalDataManager::LoadData() {
    _globalData = bopper::GlobalData{};
    const std::filesystem::path path = PlayerDataPath();
    if (path.empty()) {
        Log::Warning("[GlobalDataManager] | LoadData | no persistent data folder is set; no player data is read");
        return;
    }
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as having no
    // file, and ends here without a message.
    if (!std::filesystem::exists(path, ec)) return;
    try {
        std::optional<std::string> text = Resources::ReadFile(path);
        // Thrown to reach the std::exception handler below, so an unreadable file is reported like
        // any other failure and does not stop the caller.
        if (!text) throw std::runtime_error("cannot read " + path.string());
        // The assignment happens only once parsing and conversion have both succeeded, so a
        // failure midway cannot leave a half-read object.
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
        // A failed deletion is only warned about; the in-memory object is still replaced.
        std::filesystem::remove(path, ec);
        if (ec) Log::Warning("[GlobalDataManager] | ClearData | cannot delete " + path.string() + ": " + ec.message());
    }
    _globalData = bopper::GlobalData{};
}

void GlobalDataManager::SetSongCheck(SongCheck check) {
    _songCheck = std::move(check);
    // Kept answers came from the previous check, so they are dropped and asked again. Reasons set
    // by MarkSongUnavailable go with them.
    _unavailable.clear();
}

// The map's transparent comparison finds a string_view without building a string. An absent choice
// is nullopt, which keeps it distinct from index 0.
std::optional<int> GlobalDataManager::CreativeChoice(std::string_view selector) const {
    const auto found = _creativeChoices.find(selector);
    if (found == _creativeChoices.end()) return std::nullopt;
    return found->second;
}

void GlobalDataManager::SetCreativeChoice(std::string_view selector, int index) {
    if (auto found = _creativeChoices.find(selector); found != _creativeChoices.end())
        found->second = index;
    else
        _creativeChoices.emplace(std::string(selector), index);
}

void GlobalDataManager::MarkSongUnavailable(const std::string& songId, std::string reason) {
    Log::Warning("[GlobalDataManager] | " + songId + " cannot be played: " + reason);
    // Overwrites an empty "it plays" answer the check may have left earlier. The reason is moved
    // here, so the log line has to come first.
    _unavailable.insert_or_assign(songId, std::move(reason));
}

// An empty answer is stored as well, so a playable song is not checked again. The returned
// reference stays valid as other songs are added, since map nodes do not move, but SetSongCheck's
// clear ends it.
const std::string& GlobalDataManager::SongUnavailableReason(const std::string& songId) {
    auto found = _unavailable.find(songId);
    if (found == _unavailable.end()) {
        std::string reason = _songCheck ? _songCheck(songId) : std::string();
        if (!reason.empty()) Log::Warning("[GlobalDataManager] | " + songId + " cannot be played: " + reason);
        found = _unavailable.emplace(songId, std::move(reason)).first;
    }
    return found->second;
}

}  // namespace bopper
