// CharacterAnimController: makes the singers move with the song. As a timeline handler it adds,
// for every chart section, the opponent's sing pose at each of its notes (and its return to rest
// at the first note of a player's section), and a return to rest four beats after each of the
// player's notes. On every judged press it makes the player's character sing, or take the miss
// pose of the lane and go back to rest one beat after the last miss.
//
// Animation commands are neutral names ("idle", "singLEFT", "singDOWNmiss", ...); the command
// map of the character's type turns one into the name of a state of that character's rig.
//
// Holds (set by the scene): `match`, the shared match state; `theme`, the stage's ThemeInfoAsset,
// whose characters are read afresh by every callback.
// Subscribes (when it starts, before its first frame): match->noteInputAccuracy ->
// OnInputAccuracy; game state Ready -> OnGameReady.
// Publishes: nothing; it clears the stored judgement of noteInputAccuracy (without notifying)
// whenever an animation event fires. Its delayed rest pose runs through Async under the id
// "ResetMiss".
// List it among the match flow's timeline handlers (GameController::controllers).
#pragma once

#include "engine/core/Component.h"
#include "match/ITimeNodeHandler.h"
#include "match/MatchDataAsset.h"
#include "match/TimeNode.h"
#include "stage/CharacterType.h"
#include "stage/ThemeInfoAsset.h"

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class CharController;

class CharacterAnimController : public Component, public ITimeNodeHandler {
public:
    using AnimMap = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view kResetMissId = "ResetMiss";
    // Beats after a player's note (and its hold) at which the player returns to rest.
    static constexpr float kRestAfterBeats = 4.0f;

    MatchDataAsset* match = nullptr;
    ThemeInfoAsset* theme = nullptr;

    // Indexed by lane 0 to 3: left, down, up, right.
    static constexpr std::array<std::string_view, 4> singAnims = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
    static constexpr std::array<std::string_view, 4> singMissAnims = {"singLEFTmiss", "singDOWNmiss", "singUPmiss",
                                                                      "singRIGHTmiss"};
    // The hero's four miss states and four sing states, from Hero_AnimMap.
    std::vector<std::string_view> MissAnimHash;
    std::vector<std::string_view> SingAnimHash;

    CharacterAnimController();

    // The hero's command map; the others by type (the twins share one). nullptr for a type
    // without a map. Built once.
    static const AnimMap& Hero_AnimMap();
    static const AnimMap* CommandMap(CharacterType type);

    // The state name for a command, for either singer; the empty name (and a warning
    // "Get OpponentAnim problem : ...") for a type without a map or a command its map lacks.
    static std::string_view GetOpponentAnim(CharacterType type, std::string_view animCmd);

    void ClearAndResetTimeNode() override {}
    void AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) override;

    // Timeline callbacks, each given the AnimNodeTM that fired.
    void PlayCharacterAnim(TimeNode& node);
    void CheckResetCharacterAnim(TimeNode& node);

    void OnInputAccuracy();
    void OnGameReady();
    void ResetMissAnim();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    CharController* Player1() const;
    CharController* Player2() const;
    CharController* Girl() const;
    static bool Contains(const std::vector<std::string_view>& set, std::string_view name);
};

}  // namespace bopper
