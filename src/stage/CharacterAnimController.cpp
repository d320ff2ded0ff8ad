// The singers' animation: timeline events per section, poses on judged presses, rest poses.
#include "stage/CharacterAnimController.h"

#include "corelib/Async.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "match/TimeMachine.h"
#include "stage/AnimNodeTM.h"
#include "stage/CharController.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>

namespace bopper {
namespace {

// Idle and the four sing commands. The first eight rigs are drawn facing the other way, so their
// left and right commands take the opposite-named states.
CharacterAnimController::AnimMap SingMap(std::string_view prefix, bool mirrored) {
    const std::string p = prefix.empty() ? std::string() : std::string(prefix) + "_";
    return {{"idle", p + "Idle"},
            {"singUP", p + "SingUp"},
            {"singDOWN", p + "SingDown"},
            {"singLEFT", p + (mirrored ? "SingRight" : "SingLeft")},
            {"singRIGHT", p + (mirrored ? "SingLeft" : "SingRight")}};
}

CharacterAnimController::AnimMap BuildHeroMap() {
    CharacterAnimController::AnimMap map = SingMap("Hero", true);
    map.emplace("singUPmiss", "Hero_SingUpMiss");
    map.emplace("singDOWNmiss", "Hero_SingDownMiss");
    map.emplace("singLEFTmiss", "Hero_SingRightMiss");
    map.emplace("singRIGHTmiss", "Hero_SingLeftMiss");
    map.emplace("firstDeath", "Hero_Death");
    // The rest after every eighth note of the chart asks for "hey": the hero's combo gesture, so
    // that the hero cheers there instead of falling back (with a warning) to its default pose.
    map.emplace("hey", "Hero_ComboHit");
    return map;
}

std::map<CharacterType, const CharacterAnimController::AnimMap*> BuildCommandMaps() {
    using T = CharacterType;
    using AnimMap = CharacterAnimController::AnimMap;
    // Owned here for the whole program; the twins point at one map.
    static std::vector<AnimMap> storage;
    storage.reserve(kCharacterTypeCount);
    std::map<T, const AnimMap*> maps;
    maps[T::Hero] = &CharacterAnimController::Hero_AnimMap();
    for (T t : {T::Companion, T::Crooner, T::Phantom, T::ParentsPair, T::Racer, T::Diva, T::Rocker})
        maps[t] = &storage.emplace_back(SingMap(CharacterTypeName(t), true));
    for (T t : {T::Robot, T::Witch, T::Knight, T::Pirate, T::Ninja, T::Dragon, T::Captain})
        maps[t] = &storage.emplace_back(SingMap(CharacterTypeName(t), false));
    maps[T::Puppet] = &storage.emplace_back(SingMap("", false));
    maps[T::TwinBlue] = maps[T::TwinRed] = &storage.emplace_back(SingMap("", false));
    return maps;
}

// Each type's art is drawn for its usual side: the hero turned round on the player's side, every
// other type unturned on the opponent's. A character put on the other side (a creative match) is
// mirrored the other way, so its left and right poses would point the wrong way on screen: those
// commands swap.
std::string_view SideCommand(const CharController& character, std::string_view command) {
    constexpr float kDegrees = 3.14159265358979f / 180.0f;
    const bool turned = std::cos(character.GetTransform().localRotation.y * kDegrees) < 0.0f;
    if (turned == (character.type == CharacterType::Hero)) return command;
    static constexpr std::pair<std::string_view, std::string_view> kSwaps[] = {
        {"singLEFT", "singRIGHT"}, {"singRIGHT", "singLEFT"}, {"singLEFTmiss", "singRIGHTmiss"},
        {"singRIGHTmiss", "singLEFTmiss"}};
    for (const auto& [from, to] : kSwaps)
        if (command == from) return to;
    return command;
}

std::string_view AnimFor(const CharController& character, std::string_view command) {
    return CharacterAnimController::GetOpponentAnim(character.type, SideCommand(character, command));
}

}  // namespace

const CharacterAnimController::AnimMap& CharacterAnimController::Hero_AnimMap() {
    static const AnimMap map = BuildHeroMap();
    return map;
}

const CharacterAnimController::AnimMap* CharacterAnimController::CommandMap(CharacterType type) {
    static const std::map<CharacterType, const AnimMap*> maps = BuildCommandMaps();
    auto it = maps.find(type);
    return it == maps.end() ? nullptr : it->second;
}

CharacterAnimController::CharacterAnimController() {
    const AnimMap& hero = Hero_AnimMap();
    for (std::string_view cmd : singMissAnims) MissAnimHash.push_back(hero.find(cmd)->second);
    for (std::string_view cmd : singAnims) SingAnimHash.push_back(hero.find(cmd)->second);
}

std::string_view CharacterAnimController::GetOpponentAnim(CharacterType type, std::string_view animCmd) {
    const AnimMap* map = CommandMap(type);
    const char* problem = nullptr;
    if (!map) {
        problem = "no command map for this character type";
    } else if (auto it = map->find(animCmd); it != map->end()) {
        return it->second;
    } else {
        problem = "the command is not in the character's command map";
    }
    Log::Warning("Get OpponentAnim problem : " + std::string(problem) + " | type: " + CharacterTypeName(type) +
                 " | animCmd: " + std::string(animCmd));
    return {};
}

void CharacterAnimController::AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) {
    if (!section.sectionNotes2) return;
    const std::vector<SectionNote>& notes = *section.sectionNotes2;
    const float crochet = gbi.CrochetInSecs();
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const SectionNote& note = notes[i];
        if (!section.mustHitSection) {
            const auto lane = static_cast<std::size_t>(((note.noteData % 4) + 4) % 4);
            tm.Add<AnimNodeTM>(note.strumTime / 1000.0f, Listener<&CharacterAnimController::PlayCharacterAnim>(),
                               PlayerType::Player2, singAnims[lane]);
            continue;
        }
        // The opponent goes back to rest when the player's first note of the section arrives.
        if (i == 0)
            tm.Add<AnimNodeTM>(note.strumTime / 1000.0f, Listener<&CharacterAnimController::PlayCharacterAnim>(),
                               PlayerType::Player2, std::string_view("idle"));
        const bool hey = (static_cast<std::int64_t>(i) + gbi.noteIndex) % 8 == 7;
        tm.Add<AnimNodeTM>((note.strumTime + note.sustainLength) / 1000.0f + kRestAfterBeats * crochet,
                           Listener<&CharacterAnimController::CheckResetCharacterAnim>(), PlayerType::Player1,
                           std::string_view(hey ? "hey" : "idle"));
    }
}

void CharacterAnimController::PlayCharacterAnim(TimeNode& node) {
    auto* anim = dynamic_cast<AnimNodeTM*>(&node);
    if (!anim) return;
    // A new pose of the opponent makes the last judgement stale.
    if (match && match->noteInputAccuracy) match->noteInputAccuracy->SetData(InputResult::None, false);
    if (anim->player == PlayerType::Player2) {
        if (CharController* p2 = Player2()) p2->PlayAnim(AnimFor(*p2, anim->animName));
    } else if (CharController* p1 = Player1()) {
        p1->PlayAnim(AnimFor(*p1, anim->animName));
    }
}

void CharacterAnimController::CheckResetCharacterAnim(TimeNode& node) {
    auto* anim = dynamic_cast<AnimNodeTM*>(&node);
    if (!anim || anim->player != PlayerType::Player1) return;
    if (match && match->AnyKeyIsDown()) return;
    CharController* p1 = Player1();
    if (!p1) return;
    if (Contains(MissAnimHash, p1->currentAnim))
        p1->PlayAnim(GetOpponentAnim(p1->type, "idle"));
    else if (Contains(SingAnimHash, p1->currentAnim))
        p1->PlayAnim(GetOpponentAnim(p1->type, anim->animName));
}

void CharacterAnimController::OnInputAccuracy() {
    if (!match || !match->noteInputAccuracy) return;
    const InputResult r = match->noteInputAccuracy->data;
    const std::int32_t key = match->noteInputAccuracy->key;
    // None: a note expired unhit; lanes 4 to 7 are the opponent's.
    if (r == InputResult::None || key < 0 || key > 3) return;
    const auto lane = static_cast<std::size_t>(key);
    const bool miss = r == InputResult::Miss;
    if (CharController* p1 = Player1())
        p1->PlayAnim(AnimFor(*p1, miss ? singMissAnims[lane] : singAnims[lane]));
    if (!miss) {
        com::vellum::Async::Kill(kResetMissId);
        return;
    }
    // One beat after the last miss; a later miss replaces the pending call.
    double delay = 0.0;
    if (match->bpm && match->bpm->Value()) delay = match->bpm->Value()->Crochet / 1000.0;
    if (!std::isfinite(delay) || delay < 0.0) delay = 0.0;  // no tempo yet: rest at once
    com::vellum::Async::Call([this] { ResetMissAnim(); }, delay, kResetMissId);
}

void CharacterAnimController::ResetMissAnim() {
    CharController* p1 = Player1();
    if (p1 && Contains(MissAnimHash, p1->currentAnim)) p1->PlayAnim(GetOpponentAnim(p1->type, "idle"));
}

void CharacterAnimController::OnGameReady() {
    for (CharController* character : {Player1(), Player2(), Girl()})
        if (character && !character->currentAnim.empty()) character->PlayAnim(character->currentAnim);
}

void CharacterAnimController::Start() {
    if (!match || !match->gameState || !match->noteInputAccuracy) {
        Log::Error("[CharacterAnimController] | Start | no match state assigned");
        return;
    }
    if (!theme) Log::Error("[CharacterAnimController] | Start | no theme assigned; the characters will not move");
    match->noteInputAccuracy->AddListener(Listener<&CharacterAnimController::OnInputAccuracy>());
    match->gameState->AddListener(GameState::Ready, Listener<&CharacterAnimController::OnGameReady>());
}

void CharacterAnimController::OnDestroy() {
    // The pending rest pose would otherwise call a component that is gone.
    com::vellum::Async::Kill(kResetMissId);
}

CharController* CharacterAnimController::Player1() const { return theme && theme->info ? theme->info->player1 : nullptr; }
CharController* CharacterAnimController::Player2() const { return theme && theme->info ? theme->info->player2 : nullptr; }
CharController* CharacterAnimController::Girl() const { return theme && theme->info ? theme->info->girl : nullptr; }

bool CharacterAnimController::Contains(const std::vector<std::string_view>& set, std::string_view name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

}  // namespace bopper
