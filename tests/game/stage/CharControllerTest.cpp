// Characters: every shipped template is a playable rig of its type, named states play with
// the fallback to the type's default, and the command tables name states the rigs have.
#include "StageRig.h"

#include "engine/render/Animator.h"
#include "stage/AnimCmdMapper.h"
#include "stage/CharController.h"
#include "stage/CharacterAnimController.h"
#include "stage/CharacterRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bopper::stage_test {
namespace {

// A plain helper that each test creates as a local, not a gtest fixture. Make gives null both when
// the template cannot be instantiated and when its object has no CharController, so callers assert
// on the result first.
struct CharacterRigFixture : StageRig {
    CharController* Make(std::string_view path) {
        SceneObject* object = templates.Instantiate(path, engine.GetSceneManager(), nullptr, store);
        return object ? object->GetComponent<CharController>() : nullptr;
    }
};

// ---- the shipped templates ----

class ShippedCharacter : public ::testing::TestWithParam<int> {};

// Runs once per character type and holds the template, the type's list of playable states, its
// command map and the mapper against each other. Adding a type means supplying all of them.
TEST_P(ShippedCharacter, IsARigOfItsTypeWhoseStatesCoverItsListAndMaps) {
    CharacterRigFixture rig;
    const auto type = static_cast<CharacterType>(GetParam());
    // The type's name is the key to everything else: Hero leads to Character/Hero, Icon/Hero/Fun
    // and Icon/Hero/Sad.
    const std::string name = CharacterTypeName(type);
    CharController* character = rig.Make("Character/" + name);
    ASSERT_NE(character, nullptr) << name;
    EXPECT_EQ(character->type, type);
    EXPECT_EQ(character->iconFunName(), "Icon/" + name + "/Fun");
    EXPECT_EQ(character->iconSadName(), "Icon/" + name + "/Sad");

    // Two sets are compared from here on: the states the rig really has, and the list of names
    // that PlayAnim accepts for the type.
    const AnimatorController& states = character->GetSceneObject().GetComponent<CharacterRig>()->controller();
    const std::vector<std::string>& list = character->AvailableAnims();
    ASSERT_FALSE(list.empty());
    ASSERT_NE(states.DefaultState(), nullptr);
    EXPECT_EQ(states.DefaultState()->name, list.front()) << "the rig rests in the type's default state";
    // The check goes one way only. A rig may hold more states than its type lists, as the mapper's
    // states are looked up in the rig alone.
    for (const std::string& state : list) EXPECT_TRUE(states.HasState(state)) << name << " lacks " << state;

    // The map's target states have to be in the list and not just in the rig, because PlayAnim
    // refuses an unlisted name and falls back to the default.
    const auto* map = CharacterAnimController::CommandMap(type);
    ASSERT_NE(map, nullptr);
    for (const auto& [command, state] : *map)
        EXPECT_THAT(list, ::testing::Contains(state)) << name << ": " << command;
    for (int cmd = 0; cmd < AnimCmdMapper::kCommandCount; ++cmd) {
        std::string_view state = AnimCmdMapper::GetExactAnimByCmd(static_cast<AnimCmdMapper::Command_Type>(cmd), type);
        // An empty name means that the type has no state for this command, which is allowed;
        // AnimCmdMapper's own test below fixes which ones may be empty.
        if (!state.empty()) {
            EXPECT_TRUE(states.HasState(state)) << name << " lacks mapper state " << state;
        }
    }

    // Its first frame plays the template's initial state, not merely the rig's default.
    EXPECT_THAT(list, ::testing::Contains(character->currentAnim));
    // The comparison with currentAnim needs one frame, as it is the first frame that starts the
    // initial state.
    rig.engine.StepFrame();
    EXPECT_EQ(character->animator->CurrentStateName(), character->currentAnim);
    EXPECT_EQ(rig.log.Count(LogLevel::Error) + rig.log.Count(LogLevel::Warning), 0);
}

// Range leaves out its end value, so the parameters are exactly the valid type numbers. The lambda
// names each test after its type, and gtest needs those names to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllTypes, ShippedCharacter, ::testing::Range(0, kCharacterTypeCount),
                         [](const auto& info) { return CharacterTypeName(static_cast<CharacterType>(info.param)); });

// The first entry of a list matters most, as it is the state that PlayAnim falls back to. For
// Witch that is a singing pose and not an idle one.
TEST(CharacterAnimMap, HasTheHeroAndTheOddListsItPromises) {
    const auto& map = CharController::CharacterAnimMap();
    EXPECT_EQ(map.size(), static_cast<std::size_t>(kCharacterTypeCount));
    EXPECT_EQ(map.at(CharacterType::Hero).size(), 11u);
    EXPECT_EQ(map.at(CharacterType::Hero).front(), "Hero_Idle");
    EXPECT_EQ(map.at(CharacterType::Witch).front(), "Witch_SingDown");
    EXPECT_EQ(map.at(CharacterType::Rocker).size(), 6u);
    EXPECT_EQ(map.at(CharacterType::TwinBlue), map.at(CharacterType::TwinRed));
    EXPECT_EQ(map.at(CharacterType::Puppet), map.at(CharacterType::TwinRed));
    // CommandMap returns a pointer, so this asserts that the twins share one table, whereas the
    // lists above are compared by content.
    EXPECT_EQ(CharacterAnimController::CommandMap(CharacterType::TwinRed),
              CharacterAnimController::CommandMap(CharacterType::TwinBlue));
}

// ---- playing a state ----

struct PlayCase {
    const char* name;
    const char* path;
    const char* before;     // played first, so an unchanged currentAnim can be seen
    const char* requested;
    // The value PlayAnim returns: false also when the default state was played instead of the
    // requested one.
    bool played;
    const char* state;      // the animator's state afterwards
    const char* current;    // currentAnim afterwards
    const char* warning;    // a warning containing this, or none
};

class PlayAnim : public ::testing::TestWithParam<PlayCase> {};

// On a fallback the animator and currentAnim part ways. Asking for "singUP" after Hero_SingLeft
// returns false and moves the animator to Hero_Idle, yet currentAnim still says Hero_SingLeft.
TEST_P(PlayAnim, PlaysListedStatesAndFallsBackToTheTypesDefault) {
    const PlayCase& c = GetParam();
    CharacterRigFixture rig;
    CharController* character = rig.Make(c.path);
    ASSERT_NE(character, nullptr);
    rig.engine.StepFrame();
    ASSERT_TRUE(character->PlayAnim(c.before));
    // Drops what the set-up and the first state logged, so the warning checks see the requested
    // call alone.
    rig.log.Clear();

    EXPECT_EQ(character->PlayAnim(c.requested), c.played);
    EXPECT_EQ(character->animator->CurrentStateName(), c.state);
    EXPECT_EQ(character->currentAnim, c.current);
    // An empty string marks a case that must log no warning at all.
    if (*c.warning) {
        EXPECT_TRUE(rig.log.ContainsSubstring(LogLevel::Warning, c.warning)) << c.warning;
    } else {
        EXPECT_EQ(rig.log.Count(LogLevel::Warning), 0);
    }
}

// Two different refusals are covered. A name outside the type's list is turned down even if the
// rig has it, as with Hero_Attack, and a listed name is turned down if the rig lacks it, as with
// HeroNoSingUp. Each has its own warning, and both end in the default state.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayAnim,
    ::testing::Values(
        PlayCase{"ListedState", "Character/Hero", "Hero_SingLeft", "Hero_SingUp", true, "Hero_SingUp", "Hero_SingUp", ""},
        PlayCase{"CommandIsNotAState", "Character/Hero", "Hero_SingLeft", "singUP", false, "Hero_Idle", "Hero_SingLeft",
                 "CharacterType <Hero> does not included animation <singUP> , play default anim instead"},
        PlayCase{"EmptyName", "Character/Hero", "Hero_SingLeft", "", false, "Hero_Idle", "Hero_SingLeft",
                 "CharacterType <Hero> does not included animation <> , play default anim instead"},
        PlayCase{"RigStateNotListed", "Character/Hero", "Hero_SingLeft", "Hero_Attack", false, "Hero_Idle",
                 "Hero_SingLeft", "does not included animation <Hero_Attack>"},
        PlayCase{"DownPoseIsTheWitchsDefault", "Character/Witch", "Witch_SingUp", "Witch_Cheer", false,
                 "Witch_SingDown", "Witch_SingUp", "CharacterType <Witch> does not included animation <Witch_Cheer>"},
        PlayCase{"StateMissingFromTheRig", "Character/HeroNoSingUp", "Hero_SingLeft", "Hero_SingUp", false,
                 "Hero_Idle", "Hero_SingLeft", "has no state <Hero_SingUp>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers the cases where there is nothing to fall back to. First no animator exists; later the
// type is unknown, so it has no list and therefore no default state.
TEST(CharControllerFailures, NoAnimatorOrNoListReportsAndChangesNothing) {
    StageRig rig;
    SceneObject& object = rig.engine.GetSceneManager().CreateObject("Bare");
    auto& character = object.AddComponent<CharController>();
    EXPECT_FALSE(character.PlayAnim("Hero_Idle"));
    EXPECT_TRUE(rig.log.Contains(LogLevel::Warning, "animator is null !!"));

    // The animator is looked up again once it is there.
    AnimatorController states("Bare.Animator");
    states.AddState("Hero_Idle", {}, 12.0f, true);
    states.AddState("Hero_SingUp", {}, 12.0f, false);
    object.AddComponent<Animator>().SetController(&states);
    // The type was never set, so this also relies on a new CharController having a type whose list
    // contains Hero_SingUp.
    EXPECT_TRUE(character.PlayAnim("Hero_SingUp"));
    EXPECT_EQ(character.animator->CurrentStateName(), "Hero_SingUp");

    // 42 is no valid type, so the lookup of its list finds nothing.
    character.type = static_cast<CharacterType>(42);
    EXPECT_TRUE(character.AvailableAnims().empty());
    EXPECT_FALSE(character.PlayAnim("Hero_Idle"));
    EXPECT_TRUE(rig.log.Contains(LogLevel::Warning, "CharacterAnimMap <42> does not included type <42>"));
    // Unlike an unlisted name on a known type, this refusal leaves the animator in the state it
    // was playing.
    EXPECT_EQ(character.animator->CurrentStateName(), "Hero_SingUp");
    EXPECT_EQ(character.currentAnim, "Hero_SingUp");
}

// ---- the command-enumeration tables ----

TEST(AnimCmdMapper, FillsExactlyTheCommandsEachRigHas) {
    using C = AnimCmdMapper::Command_Type;
    using T = CharacterType;
    // Despite its name this is not the full set of types: Witch, Puppet and the twins are left
    // out, so the loop below requires the mapper to give them an empty name for each command.
    const std::set<T> all = {T::Hero, T::Companion, T::Crooner, T::Phantom, T::ParentsPair, T::Racer, T::Diva, T::Rocker};
    const std::set<T> misses = {T::Hero, T::Diva, T::Rocker};
    const std::map<C, std::set<T>> filled = {
        {C::IDLE, all}, {C::NOTE_DOWN, all}, {C::NOTE_LEFT, all}, {C::NOTE_RIGHT, all}, {C::NOTE_UP, all},
        {C::NOTE_DOWN_MISS, misses}, {C::NOTE_LEFT_MISS, misses}, {C::NOTE_RIGHT_MISS, misses}, {C::NOTE_UP_MISS, misses},
        {C::SHAKING, {T::Hero, T::Companion, T::Rocker}},
        {C::SHIT, {T::Hero, T::Companion}}, {C::DEAD, {T::Hero, T::Companion}}, {C::DIE, {T::Hero, T::Companion}},
        {C::HEY, {T::Hero}}, {C::PRE_ATTACK, {T::Hero}}, {C::ATTACK, {T::Hero}}, {C::DODGE, {T::Hero}},
        {C::DEAD_LOOP, {T::Hero}}, {C::CHEER, {T::Companion}}};
    // Makes sure that no command is missing from the table above; a newly added one fails here
    // until it gets a row.
    ASSERT_EQ(filled.size(), static_cast<std::size_t>(AnimCmdMapper::kCommandCount));
    for (int t = 0; t < kCharacterTypeCount; ++t) {
        const auto type = static_cast<T>(t);
        // Compares in both directions: a state missing for a listed type fails, and so does a
        // state present for a type that is not listed.
        for (const auto& [cmd, types] : filled)
            EXPECT_EQ(!AnimCmdMapper::GetExactAnimByCmd(cmd, type).empty(), types.count(type) == 1)
                << CharacterTypeName(type) << " command " << static_cast<int>(cmd);
    }
    // The loop only looks at whether a name is empty, so one exact name is checked here as well.
    EXPECT_EQ(AnimCmdMapper::GetExactAnimByCmd(C::NOTE_LEFT, T::Hero), "Hero_SingLeft");
}

}  // namespace
}  // namespace bopper::stage_test
