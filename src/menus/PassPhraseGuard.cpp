// PassPhraseGuard: salted digests read from the settings, compared in constant time, and a count
// of wrong tries that locks the panel for a minute.
#include "menus/PassPhraseGuard.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace bopper {
namespace {

// Judges a typed phrase by hashing it with each configured salt and comparing digests, and wraps
// that test in a count of failures and a timed lock. Try is the call that changes this state: it
// lets a finished lockout lapse, refuses while locked, passes over blank input and otherwise asks
// Matches, which reads the setting afresh through AcceptedEntries. The const queries work from the
// clock without clearing the lock, so they allow for one that has run out but is still flagged.
// MakeEntry and Matches share Normalize and Digest, so changing either can stop stored entries
// from matching.
constexpr std::string_view kOwner = "DevTool";
constexpr std::string_view kScheme = "sha256:";

// The shipped phrases, one of six digits and one of six lower-case letters, as salted digests.
constexpr std::string_view kDefaultHashes =
    "sha256:e65690a0fba22f8926e7c61a0747883b:9f7cdc91d9954a8f5da7a2f50a9598e283025b7133f4c7ed11da8876264b3647;"
    "sha256:cea38718054243af7c39b11c4db84e6d:27966ef7a8d9fa177a25d8901841209c5bcd8be5b1324e50aa9c85db2ea030b6";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f'; }

// Takes lower-case digits only, the form ToHexBytes writes. Any other character, A to F included,
// gives -1, which makes FromHex reject the whole string.
int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// Two digits make one byte: "1f" gives 1 * 16 + 15 = 31. An odd length or a single bad digit
// yields nothing rather than a partial result. Empty text decodes to empty bytes, which is why
// ParseEntry tests the salt for emptiness itself.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

std::string ToHexBytes(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (char ch : bytes) {
        // Plain char may be signed, so a byte such as 0xe6 could be negative and its shift would
        // index before the start of kDigits.
        const auto byte = static_cast<unsigned char>(ch);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

Sha256::Digest Digest(std::string_view salt, std::string_view normalized) {
    Sha256 hasher;
    // The salt goes in before the phrase, and that order is part of the stored format: swapping
    // the two would invalidate existing entries.
    hasher.Update(salt);
    hasher.Update(normalized);
    return hasher.Finish();
}

// "sha256:<salt>:<digest>"; nothing for anything else.
std::optional<PassPhraseGuard::Entry> ParseEntry(std::string_view text) {
    if (!text.starts_with(kScheme)) return std::nullopt;
    text.remove_prefix(kScheme.size());
    // Splits at the first colon after the scheme. A further colon falls into the digest part,
    // where FromHex rejects it.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto salt = FromHex(text.substr(0, colon));
    const auto digest = FromHex(text.substr(colon + 1));
    // The size test also protects the loop below, which indexes the decoded text by the length of
    // the digest array.
    if (!salt || salt->empty() || !digest || digest->size() != Sha256::Digest{}.size()) return std::nullopt;
    PassPhraseGuard::Entry entry;
    entry.salt = *salt;
    for (std::size_t i = 0; i < entry.digest.size(); ++i) entry.digest[i] = static_cast<std::uint8_t>((*digest)[i]);
    return entry;
}

}  // namespace

std::string PassPhraseGuard::Normalize(std::string_view typed) {
    std::string out(Trim(typed));
    for (char& ch : out) {
        // Compares ASCII ranges instead of calling tolower, so the result does not depend on the
        // locale and the bytes of non-ASCII characters stay as typed. A digest made on one machine
        // then matches on another.
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
}

std::string PassPhraseGuard::MakeEntry(std::string_view phrase, std::string_view salt) {
    return std::string(kScheme) + ToHexBytes(salt) + ":" + Sha256::ToHex(Digest(salt, Normalize(phrase)));
}

std::string_view PassPhraseGuard::DefaultHashes() { return kDefaultHashes; }

std::vector<PassPhraseGuard::Entry> PassPhraseGuard::AcceptedEntries() {
    const std::optional<std::string> stored = StoredSettings::GetString(kOwner, StoredKeys::DEV_TOOL_PASS_HASHES);
    // The default applies only when GetString yields nothing. A stored value without a usable
    // entry is not replaced by it, so every phrase is then refused.
    const std::string setting = stored ? *stored : std::string(kDefaultHashes);
    std::vector<Entry> entries;
    std::string_view rest = setting;
    int malformed = 0;
    while (!rest.empty()) {
        // With no ';' left, end is npos: the item is the whole remainder, and rest becomes empty,
        // which ends the loop.
        const std::size_t end = rest.find(';');
        const std::string_view item = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Blank pieces, such as the one between two semicolons in a row, are skipped without
        // counting as malformed.
        if (item.empty()) continue;
        if (auto entry = ParseEntry(item)) entries.push_back(std::move(*entry));
        else ++malformed;
    }
    // The entries themselves are not logged: they are as good as the phrases to a guesser.
    if (entries.empty())
        StoredSettings::ReportBadValue(kOwner, StoredKeys::DEV_TOOL_PASS_HASHES,
                                       "holds no usable \"sha256:<salt hex>:<digest hex>\" entry; no pass phrase "
                                       "opens the developer panel");
    else if (malformed > 0)
        StoredSettings::ReportBadValue(kOwner, StoredKeys::DEV_TOOL_PASS_HASHES,
                                       "has " + std::to_string(malformed) +
                                           " entries that are not \"sha256:<salt hex>:<digest hex>\"; "
                                           "they are skipped");
    return entries;
}

bool PassPhraseGuard::Matches(std::string_view typed) {
    const std::string normalized = Normalize(typed);
    bool matched = false;
    // Every entry is hashed and compared, so the time taken does not tell which one matched.
    for (const Entry& entry : AcceptedEntries()) matched |= Sha256::Equal(Digest(entry.salt, normalized), entry.digest);
    return matched;
}

PassPhraseGuard::Verdict PassPhraseGuard::Try(std::string_view typed) {
    // Comes before the lock test because nothing else clears _locked: without it, one lockout
    // would make Try refuse for the rest of the run.
    Expire();
    if (_locked) return Verdict::LockedOut;
    if (Trim(typed).empty()) return Verdict::Empty;
    if (Matches(typed)) {
        _wrongTries = 0;
        return Verdict::Accepted;
    }
    // Counts first, then compares: with a limit of 5, the fifth wrong phrase starts the lock but
    // still returns Refused. LockedOut is first returned by the next try within the lockout time.
    if (++_wrongTries >= MaxWrongTries) {
        _locked = true;
        _lockedUntil = Now() + LockoutSeconds;
        Log::Warning("[DevTool] | OnLoginWithPass | " + std::to_string(MaxWrongTries) +
                     " wrong pass phrases in a row; the panel refuses for " +
                     std::to_string(static_cast<int>(LockoutSeconds)) + " s");
    }
    return Verdict::Refused;
}

bool PassPhraseGuard::IsLockedOut() const { return _locked && Now() < _lockedUntil; }

int PassPhraseGuard::LockoutSecondsLeft() const {
    // Rounding up keeps the number at 1 or more for as long as the lock holds: 0.2 s left reads as
    // 1.
    return IsLockedOut() ? static_cast<int>(std::ceil(_lockedUntil - Now())) : 0;
}

int PassPhraseGuard::WrongTriesLeft() const {
    // The flag stays set after the time is up until the next Try. The full 5 is reported in that
    // state, because Expire will reset the count before the next phrase is judged.
    if (_locked) return IsLockedOut() ? 0 : MaxWrongTries;
    return MaxWrongTries - _wrongTries;
}

void PassPhraseGuard::Expire() {
    if (_locked && Now() >= _lockedUntil) {
        _locked = false;
        _wrongTries = 0;
    }
}

double PassPhraseGuard::Now() const { return GetTime().unscaledTime; }

}  // namespace bopper
