// StoredSettings: the one key-value store that the game's progress, switches and remote
// configuration live in. The app binds the store it opened at start-up (tests bind their
// own); everything that reads or writes a stored key goes through here, so a value of the
// wrong type or outside its format is reported instead of silently read as something else.
#pragma once

#include "engine/storage/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bopper {

class StoredSettings {
public:
    // Null unbinds. The store must outlive its binding. Binding clears the record of values
    // already reported, so each store reports its own faults. The SDK layer is bound to the same
    // store (CorConfig::Bind), and so is the core library's reporter (DiscordLogger::BindSettings).
    static void Bind(Settings* settings);
    // May be null: reads then give their defaults and writes are lost (reported once).
    static Settings* Get();

    // Binds `settings` for its lifetime and restores the previous binding afterwards.
    class Scope {
    public:
        explicit Scope(Settings& settings);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Settings* _previous;
    };

    // The stored value under `key`; `fallback` when the key is absent. A key holding another
    // type reads as `fallback` with a warning naming `owner`, once per key.
    static int GetInt(std::string_view owner, std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view owner, std::string_view key, float fallback = 0.0f);
    // Nothing when the key is absent or holds another type (warned as above).
    static std::optional<std::string> GetString(std::string_view owner, std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // A value changed from what is stored (a count): read and written in one transaction of the
    // bound store (Settings::UpdateInt), so runs sharing a data folder lose no change.
    static bool UpdateInt(std::string_view key, const std::function<int(std::optional<int>)>& change);
    static void Save();

    // A value of the right type but outside its key's format: one warning per key,
    // "[owner] | stored 'key' " + problem.
    static void ReportBadValue(std::string_view owner, std::string_view key, std::string_view problem);
};

}  // namespace bopper
