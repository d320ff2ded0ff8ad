// PassPhraseGuard: decides whether a typed pass phrase opens the developer panel, and shuts the
// door for a while after too many wrong ones. A scene-persistent single instance, so the count of
// wrong tries and the lockout outlive the entry scene's reloads; a new run starts afresh.
//
// The accepted phrases are a setting, "DEV_TOOL_PASS_HASHES" in the stored settings: entries
// separated by ';', each "sha256:" + salt + ":" + digest, in lower-case hexadecimal, where the
// digest is SHA-256 of the salt's bytes followed by the phrase (trimmed, lower-cased). Without the
// key the build's default applies (DefaultHashes). No phrase is kept or logged in clear.
//
// Time: the frame's unscaled time, so a lockout runs out while the game is paused and exactly on
// the virtual clock.
#pragma once

#include "engine/crypto/Sha256.h"
#include "framework/ComponentSingleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class PassPhraseGuard : public ComponentSingleton<PassPhraseGuard> {
public:
    // Wrong tries in a row that lock the panel, and for how long.
    static constexpr int MaxWrongTries = 5;
    static constexpr double LockoutSeconds = 60.0;

    enum class Verdict {
        Accepted,
        // A wrong phrase; after the last allowed one the lockout begins.
        Refused,
        // Nothing was typed (only blanks): no try is counted.
        Empty,
        // Still locked out: the phrase was not even looked at.
        LockedOut,
    };

    struct Entry {
        std::string salt;  // the salt's bytes
        Sha256::Digest digest{};
    };

    // A correct phrase ends the run of wrong tries.
    Verdict Try(std::string_view typed);

    bool IsLockedOut() const;
    // Whole seconds of lockout left, rounded up; 0 when not locked out.
    int LockoutSecondsLeft() const;
    // Wrong tries left before the lockout.
    int WrongTriesLeft() const;

    // Surrounding blanks dropped, ASCII letters lower-cased.
    static std::string Normalize(std::string_view typed);
    // One entry of the setting for `phrase` (normalized first) with the salt's bytes.
    static std::string MakeEntry(std::string_view phrase, std::string_view salt);
    // The build's default setting: the digests of its two shipped phrases.
    static std::string_view DefaultHashes();
    // The setting's entries; malformed ones are skipped with a warning (once per stored value).
    static std::vector<Entry> AcceptedEntries();
    // Whether `typed` is one of the accepted phrases; counts nothing.
    static bool Matches(std::string_view typed);

private:
    // Ends a lockout whose time is up, starting a fresh run of tries.
    void Expire();
    double Now() const;

    int _wrongTries = 0;
    double _lockedUntil = 0.0;
    bool _locked = false;
};

}  // namespace bopper
