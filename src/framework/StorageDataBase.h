// StorageDataBase: stores and loads a plain data record, as JSON, under a name in the game's
// key-value settings (the one settings store; no second database). A stored record that does not
// read back is kept aside under its name + "_CORRUPT" and reported, so nothing is lost.
#pragma once

#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/storage/Settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace GFramework::Utils {

class StorageDataBase {
public:
    // The store records go to; bound by the app with the game's settings (tests bind their own).
    // Null unbinds: loads find nothing and stores are refused with a warning.
    static void Bind(bopper::Settings* settings) { _settings = settings; }
    static bopper::Settings* Store() { return _settings; }

    // The name under which a record that did not read back is kept.
    static std::string CorruptName(std::string_view name) { return std::string(name) + "_CORRUPT"; }

    // The size of the stored text; 0 (warning) when no store is bound.
    template <class C>
    static std::size_t Save(std::string_view name, const C& data) {
        if (!Bound(name)) return 0;
        std::string text = bopper::reflect::ToJson(data).dump();
        _settings->SetString(name, text);
        return text.size();
    }

    // Nothing when the name holds no record. A record that is not JSON of the class's form gives
    // nothing too, with a warning; its text is moved to CorruptName(name) first (an earlier kept
    // text is not overwritten by an empty one).
    template <class C>
    static std::optional<C> Load(std::string_view name) {
        if (!_settings || !_settings->HasKey(name)) return std::nullopt;
        std::string text = _settings->GetString(name);
        std::string problem;
        try {
            auto json = nlohmann::json::parse(text);
            C value{};
            bopper::reflect::ReadObject(json, value);
            return value;
        } catch (const bopper::reflect::JsonError& e) {
            problem = e.Message();
        } catch (const nlohmann::json::exception& e) {
            problem = e.what();
        }
        KeepAside(name, text, problem);
        return std::nullopt;
    }

    // A stored integer (fallback when absent or unbound), and its write, saved at once.
    static int GetInt(std::string_view key, int fallback);
    static void SetInt(std::string_view key, int value);

    // The day stored under `key` as "YYYY-MM-DD" (local calendar), as a day number; when absent or
    // unreadable, `today` is stored there (and saved) and returned.
    static int FirstDay(std::string_view key, int today);
    // The local date as days since 1970-01-01.
    static int Today();
    // "YYYY-MM-DD" of a day number, and back (nothing for text of another form).
    static std::string DateText(int day);
    static std::optional<int> ParseDate(std::string_view text);

private:
    static bool Bound(std::string_view name);
    static void KeepAside(std::string_view name, const std::string& text, const std::string& problem);

    static inline bopper::Settings* _settings = nullptr;
};

}  // namespace GFramework::Utils
