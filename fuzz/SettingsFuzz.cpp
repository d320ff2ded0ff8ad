// Fuzz target: the stored settings as another program (or a damaged disk) may leave them. The
// input is a list of records, one a line, each stored under one of the game's own keys in turn
// ("i..." an integer, "r..." a real, "b..." a blob, anything else the line as text), written
// straight into settings.db; the store is then opened and read back by the lane bindings, the
// sound card's buffer setting, the progress, the volumes, the fullscreen switch, the screen the
// menus open on, the developer switches, the player's timing offsets and play options and the
// developer panel's pass-phrase digests. Each record is also parsed as a key and a button name, and stored and read
// back as a string through the store.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/audio/SdlAudioDevice.h"
#include "engine/input/KeyBindings.h"
#include "engine/storage/Settings.h"
#include "match/PlayerOptions.h"
#include "menus/DevTool.h"
#include "menus/EntryScene.h"
#include "menus/GlobalData.h"
#include "menus/PassPhraseGuard.h"
#include "menus/SettingsMenu.h"
#include "menus/StoredKeys.h"
#include "stage/VolumeSettings.h"
#include "services/StoredSettings.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace bopper::fuzz {
namespace {

std::vector<std::string> GameKeys() {
    std::vector<std::string> keys;
    for (int lane = 0; lane < KeyBindings::kLaneCount; ++lane) {
        for (int slot = 0; slot < KeyBindings::kSlotCount; ++slot) {
            keys.push_back(KeyBindings::StorageKey(lane, slot));
            keys.push_back(KeyBindings::ButtonStorageKey(lane, slot));
        }
    }
    keys.push_back(SdlAudioDevice::kBufferFramesKey);
    for (std::string_view key : {StoredKeys::IsVibration, StoredKeys::SongCompletedCountForShowRating,
                                 StoredKeys::isFirstLaunch, StoredKeys::storyModeCurSongModelIndex,
                                 StoredKeys::RATING_IS_RATED, StoredKeys::RATING_SHOW_COUNT, StoredKeys::IS_AUTO_PLAY,
                                 StoredKeys::IS_DEBUG, StoredKeys::IS_DISABLE_ADS_ANDROID,
                                 StoredKeys::IsOverloadFireBaseConfig, StoredKeys::REMOTE_CONFIG_PREF,
                                 StoredKeys::DEV_TOOL_PASS_HASHES, StoredKeys::lastScreen, StoredKeys::musicVolume,
                                 StoredKeys::voiceVolume, StoredKeys::effectsVolume, StoredKeys::fullscreen})
        keys.emplace_back(key);
    for (std::string_view key : {PlayerOptions::kAudioOffsetMs, PlayerOptions::kVisualOffsetMs,
                                 PlayerOptions::kJudgeAtEventTime, PlayerOptions::kScrollSpeed,
                                 PlayerOptions::kConstantScroll, PlayerOptions::kScrollTimeMs, PlayerOptions::kDownscroll,
                                 PlayerOptions::kGhostTapping, PlayerOptions::kJudgementNearTargets,
                                 PlayerOptions::kOffsetMs, PlayerOptions::kHitErrorBar})
        keys.emplace_back(key);
    keys.emplace_back("Tutorial");         // a song's unlock flag
    keys.emplace_back("Tutorial_normal");  // its score
    return keys;
}

std::vector<std::string_view> Records(std::string_view text) {
    std::vector<std::string_view> records;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto newline = text.find('\n', start);
        records.push_back(text.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start));
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return records;
}

// Writes the records as the settings table holds them; false when SQLite cannot.
bool WriteDatabase(const std::filesystem::path& file, const std::vector<std::string_view>& records,
                   const std::vector<std::string>& keys) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    // One transaction: an input of many short lines writes in one go.
    ok = ok && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", -1, &insert,
                                  nullptr) == SQLITE_OK;
    for (std::size_t i = 0; ok && i < records.size(); ++i) {
        const std::string& key = keys[i % keys.size()];
        const std::string_view record = records[i];
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const std::string rest(record.empty() ? std::string_view() : record.substr(1));
        const char kind = record.empty() ? '\0' : record.front();
        if (kind == 'i')
            sqlite3_bind_int64(insert, 2, std::strtoll(rest.c_str(), nullptr, 10));
        else if (kind == 'r')
            sqlite3_bind_double(insert, 2, std::strtod(rest.c_str(), nullptr));
        else if (kind == 'b')
            sqlite3_bind_blob(insert, 2, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(insert, 2, record.data() ? record.data() : "", static_cast<int>(record.size()),
                              SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

void CheckBindings(const KeyBindings& bindings) {
    for (int lane = 0; lane < KeyBindings::kLaneCount; ++lane) {
        for (int slot = 0; slot < KeyBindings::kSlotCount; ++slot) {
            const Key key = bindings.KeyAt(lane, slot);
            BOPPER_FUZZ_CHECK(!KeyBindings::IsPauseKey(key));
            if (key != Key::None) {
                const int pressed = bindings.LaneOf(key);
                BOPPER_FUZZ_CHECK(pressed >= 0 && pressed < KeyBindings::kLaneCount);
            }
            const ControllerButton button = bindings.ButtonAt(lane, slot);
            BOPPER_FUZZ_CHECK(!KeyBindings::IsPauseButton(button));
            if (button != ControllerButton::None) {
                const int pressed = bindings.LaneOf(button);
                BOPPER_FUZZ_CHECK(pressed >= 0 && pressed < KeyBindings::kLaneCount);
            }
        }
    }
}

}  // namespace

int FuzzSettings(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    static const std::vector<std::string> keys = GameKeys();
    const std::filesystem::path folder = ScratchFolder() / "settings";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    if (ec) return 0;

    const std::vector<std::string_view> records = Records(TextOf(data, size));
    if (!WriteDatabase(folder / "settings.db", records, keys)) return 0;

    {
        const std::unique_ptr<Settings> settings = Settings::Open(folder);
        StoredSettings::Scope bound(*settings);
        KeyBindings bindings;
        bindings.Load(settings.get());
        CheckBindings(bindings);

        const int frames = SdlAudioDevice::BufferFramesSetting(*settings);
        BOPPER_FUZZ_CHECK(frames >= 64 && frames <= 8192 && (frames & (frames - 1)) == 0);

        GlobalData progress;
        (void)progress.IsVibration();
        BOPPER_FUZZ_CHECK(progress.SongCompletedCountForShowRating() >= 0);
        (void)progress.SongIsUnlocked("Tutorial");
        BOPPER_FUZZ_CHECK(progress.SongGetScore("Tutorial_normal") >= 0);
        for (AudioBus bus : {AudioBus::Music, AudioBus::Voice, AudioBus::Effects}) {
            const float volume = VolumeSettings::Stored(bus);
            BOPPER_FUZZ_CHECK(volume >= 0.0f && volume <= 1.0f);
        }
        (void)SettingsMenu::StoredFullscreen();
        // Whatever is stored, the options read within their ranges.
        const PlayerOptions options = PlayerOptions::Stored();
        BOPPER_FUZZ_CHECK(std::abs(options.audioOffsetMs) <= PlayerOptions::kMaxOffsetMs);
        BOPPER_FUZZ_CHECK(std::abs(options.visualOffsetMs) <= PlayerOptions::kMaxOffsetMs);
        BOPPER_FUZZ_CHECK(options.scrollSpeed >= PlayerOptions::kMinScrollSpeed &&
                          options.scrollSpeed <= PlayerOptions::kMaxScrollSpeed);
        BOPPER_FUZZ_CHECK(options.scrollTimeMs >= PlayerOptions::kMinScrollTimeMs &&
                          options.scrollTimeMs <= PlayerOptions::kMaxScrollTimeMs);
        const ScreenType screen = EntryScene::StoredLastScreen();
        BOPPER_FUZZ_CHECK(screen != ScreenType::Loading && !ScreenTypeName(screen).empty());
        (void)DevTool::IsAutoPlay();
        (void)DevTool::IsDebug();
        (void)DevTool::IsDisableAdsAndroid();
        (void)DevTool::IsOverloadFireBaseConfig();
        // The stored pass-phrase digests: whatever is there, each entry read is whole.
        for (const PassPhraseGuard::Entry& entry : PassPhraseGuard::AcceptedEntries()) BOPPER_FUZZ_CHECK(!entry.salt.empty());
        (void)PassPhraseGuard::Matches(records.empty() ? std::string_view() : records.front());

        // Any text is stored as it stands.
        for (std::size_t i = 0; i < records.size() && i < 8; ++i) settings->SetString("fuzz.text" + std::to_string(i), records[i]);
    }
    const std::unique_ptr<Settings> reopened = Settings::Open(folder);
    for (std::size_t i = 0; i < records.size() && i < 8; ++i)
        BOPPER_FUZZ_CHECK(reopened->GetString("fuzz.text" + std::to_string(i), "?") == records[i]);

    // Names: what parses names itself.
    for (const std::string_view name : records) {
        if (const std::optional<Key> key = KeyFromName(name)) BOPPER_FUZZ_CHECK(KeyFromName(KeyName(*key)) == key);
        if (const std::optional<ControllerButton> button = ControllerButtonFromName(name))
            BOPPER_FUZZ_CHECK(ControllerButtonFromName(ControllerButtonName(*button)) == button);
    }
    return 0;
}

}  // namespace bopper::fuzz
