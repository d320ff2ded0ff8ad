// StorageDataBase: keeping a record that did not read back aside.
#include "framework/StorageDataBase.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace GFramework::Utils {

// Does the untyped work of the record store: setting damaged text aside, reading and writing
// integers, and keeping calendar days as text. With no store bound, reads fall back and writes are
// refused through Bound, which warns; KeepAside makes no such check and relies on Load having made
// it. Days are handled as counts since 1970-01-01 and become text only for storage, so DateText
// and ParseDate have to agree on the format.
void StorageDataBase::KeepAside(std::string_view name, const std::string& text, const std::string& problem) {
    const std::string aside = CorruptName(name);
    // A key of another type (not text) reads as empty: there is nothing to keep but the key itself.
    if (!text.empty() || !_settings->HasKey(aside)) _settings->SetString(aside, text);
    // Deleted only after the copy is written; with the key gone, the next Load finds no record and
    // does not report the same damage again.
    _settings->DeleteKey(name);
    bopper::Log::Warning("[StorageDataBase] | Load | stored '" + std::string(name) + "' is damaged (" + problem +
                         "); defaults are used and the stored text is kept under '" + aside + "'");
}

bool StorageDataBase::Bound(std::string_view name) {
    if (_settings) return true;
    bopper::Log::Warning("[StorageDataBase] | no settings store; '" + std::string(name) + "' is not stored");
    return false;
}

int StorageDataBase::GetInt(std::string_view key, int fallback) {
    return _settings ? _settings->GetInt(key, fallback) : fallback;
}

void StorageDataBase::SetInt(std::string_view key, int value) {
    if (!Bound(key)) return;
    _settings->SetInt(key, value);
    _settings->Save();
}

int StorageDataBase::FirstDay(std::string_view key, int today) {
    if (_settings) {
        // A valid stored day wins over today, so later calls keep returning the first one; text
        // that does not parse falls through and is overwritten.
        if (auto stored = ParseDate(_settings->GetString(key))) return *stored;
    }
    if (Bound(key)) {
        _settings->SetString(key, DateText(today));
        _settings->Save();
    }
    return today;
}

int StorageDataBase::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // The tm fields count years from 1900 and months from 0: tm_year 125 with tm_mon 0 is January
    // 2025.
    year_month_day date{year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
                        day(static_cast<unsigned>(local.tm_mday))};
    // Counting from the local calendar date makes the day change at local midnight, not at
    // midnight UTC.
    return sys_days(date).time_since_epoch().count();
}

std::string StorageDataBase::DateText(int dayNumber) {
    using namespace std::chrono;
    year_month_day date{sys_days(days(dayNumber))};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return text;
}

std::optional<int> StorageDataBase::ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        auto [end, error] = std::from_chars(text.data() + at, text.data() + at + length, value);
        // from_chars stops at the first non-digit without an error, so "1x" would pass as 1 if the
        // end were not compared.
        if (error != std::errc() || end != text.data() + at + length) return std::nullopt;
        return value;
    };
    auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    using namespace std::chrono;
    year_month_day date{year(*y), month(static_cast<unsigned>(*m)), day(static_cast<unsigned>(*d))};
    // Refuses dates that fit the pattern but do not exist, such as 2023-02-29.
    if (!date.ok()) return std::nullopt;
    return sys_days(date).time_since_epoch().count();
}

}  // namespace GFramework::Utils
