// Character animation driven by the match: the timeline events per section, the opponent's
// poses at its notes, the player's poses on judged presses, and the returns to rest.
#include "StageRig.h"

#include "corelib/Async.h"
#include "engine/render/Animator.h"
#include "scenes/TimelineRig.h"
#include "stage/AnimNodeTM.h"
#include "stage/CharacterAnimController.h"
#include "stage/ThemeModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper::stage_test {
namespace {

using com::vellum::Async;

// 120 beats per minute: a beat is 0.5 s, so a player's note rests four beats (2 s) after it ends.
// The opponent sings lanes 6 and 1; the player has eight notes, of which the sixth is the
// chart's eighth (its rest, at 4.25 s, asks for "hey").
constexpr const char* kChart = R"({"song": "anim", "bpm": 120, "notes": [
    {"bpm": 120, "mustHitSection": false, "sectionNotes": [[500, 6, 0], [700, 1, 0]]},
    {"bpm": 120, "mustHitSection": true,  "sectionNotes": [[1000, 0, 0], [1250, 1, 0], [1500, 2, 0], [1750, 3, 0],
                                               [2000, 0, 0], [2250, 1, 0], [2500, 2, 0], [2750, 3, 0]]}]})";

struct AnimRig : StageRig {
    TimelineRig timeline;
    CharacterAnimController* anim = nullptr;
    SongInfoAsset chart;
    int judgements = 0;  // times the judgement event reached its listeners

    AnimRig() {
        timeline = CreateTimelineRig(engine.GetSceneManager(), match);
        SceneObject& object = engine.GetSceneManager().CreateObject("CharacterAnim");
        object.SetActive(false);
        anim = &object.AddComponent<CharacterAnimController>();
        anim->match = &match;
        anim->theme = match.theme;
        object.SetActive(true);
        match.bpm->Value()->BPM = 120;
        match.bpm->Value()->CalculateCrochet();
        match.noteInputAccuracy->AddListener(
            Delegate<void()>::FromCallable(this, nullptr, [this] { ++judgements; }));
    }

    // Builds the timeline, dresses the stage, runs a frame (subscriptions, first poses) and,
    // unless told otherwise, makes the match ready and starts it.
    template <class Dress>
    void Build(Dress&& dress, bool start = true) {
        ASSERT_TRUE(chart.FromJson(kChart));
        match.songInfo = &chart;
        match.gameState->SetState(GameState::SongEnd);
        match.gameState->SetState(GameState::ParseSongNote);
        ITimeNodeHandler* handlers[] = {anim};
        ASSERT_TRUE(timeline.beat->GenerateBPMEvents(*timeline.timeline, handlers));
        dress(*theme);
        engine.StepFrame();
        if (!start) return;
        match.gameState->SetState(GameState::Ready);
        match.gameState->SetState(GameState::Start);
    }
    void BuildSample(bool start = true) {
        Build([](Theme& t) { t.InitTheme("Sample"); }, start);
    }

    CharController& P1() const { return *info().player1; }
    CharController& P2() const { return *info().player2; }
    static std::string Pose(const CharController& c) { return std::string(c.animator->CurrentStateName()); }
    void Judge(int lane, InputResult result) { match.noteInputAccuracy->Publish(lane, nullptr, result); }
    void RunFor(double seconds) {
        const double until = engine.GetTime().realtimeSinceStartup + seconds;
        while (engine.GetTime().realtimeSinceStartup < until - 1e-9) engine.StepFrame();
    }
    static bool ResetMissPending() { return static_cast<bool>(Async::Api()->GetById("ResetMiss")); }
};

// ---- the events a section adds ----

TEST(CharacterAnimNodes, OpponentNotesSingAndPlayerNotesRestFourBeatsAfterTheyEnd) {
    AnimRig rig;
    SongSection opponent;
    opponent.mustHitSection = false;
    opponent.sectionNotes2 = std::vector<SectionNote>(2);
    (*opponent.sectionNotes2)[0] = SectionNote(std::vector<float>{1000, 6, 0});
    (*opponent.sectionNotes2)[1] = SectionNote(std::vector<float>{1250, 1, 0});
    SongSection player;
    player.sectionNotes2 = std::vector<SectionNote>{SectionNote(std::vector<float>{2000, 0, 0}),
                                                    SectionNote(std::vector<float>{2250, 1, 0}),
                                                    SectionNote(std::vector<float>{2500, 2, 250})};
    SongSection empty;
    empty.sectionNotes2 = std::vector<SectionNote>{};

    TimeMachine& tm = *rig.timeline.timeline;
    GenerateBeatInfo gbi;
    gbi.curBPM = 120;
    gbi.noteIndex = 5;  // the player's third note is the chart's eighth
    for (const SongSection* section : {&opponent, &player, &empty}) rig.anim->AddTimeNodes(tm, *section, gbi);

    struct Expected {
        PlayerType player;
        std::string_view anim;
        float time;
        bool play;  // PlayCharacterAnim, else CheckResetCharacterAnim
    };
    const std::vector<Expected> expected = {
        {PlayerType::Player2, "singUP", 1.0f, true},  {PlayerType::Player2, "singDOWN", 1.25f, true},
        {PlayerType::Player2, "idle", 2.0f, true},    {PlayerType::Player1, "idle", 4.0f, false},
        {PlayerType::Player1, "idle", 4.25f, false},  {PlayerType::Player1, "hey", 4.75f, false}};
    ASSERT_EQ(tm.listNotes.size(), expected.size());
    const auto play = rig.anim->Listener<&CharacterAnimController::PlayCharacterAnim>();
    const auto reset = rig.anim->Listener<&CharacterAnimController::CheckResetCharacterAnim>();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        auto* node = dynamic_cast<AnimNodeTM*>(tm.listNotes[i].get());
        ASSERT_NE(node, nullptr) << i;
        EXPECT_EQ(node->player, expected[i].player) << i;
        EXPECT_EQ(node->animName, expected[i].anim) << i;
        EXPECT_FLOAT_EQ(node->triggerTime, expected[i].time) << i;
        EXPECT_TRUE(node->callBack() == (expected[i].play ? play : reset)) << i;
    }
    EXPECT_EQ(gbi.noteIndex, 5) << "the builder's record is left alone";
}

// ---- commands to states ----

struct CommandCase {
    CharacterType type;
    const char* command;
    const char* state;  // empty: a warning is expected
};

class GetOpponentAnim : public ::testing::TestWithParam<CommandCase> {};

TEST_P(GetOpponentAnim, MapsCommandsThroughTheTypesMap) {
    const CommandCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(CharacterAnimController::GetOpponentAnim(c.type, c.command), c.state);
    if (*c.state) {
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    } else {
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Get OpponentAnim problem : ")) << c.command;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, " | type: " + CharacterTypeName(c.type) +
                                                                 " | animCmd: " + c.command));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, GetOpponentAnim,
    ::testing::Values(CommandCase{CharacterType::Hero, "singLEFT", "Hero_SingRight"},
                      CommandCase{CharacterType::Hero, "singRIGHTmiss", "Hero_SingLeftMiss"},
                      CommandCase{CharacterType::Hero, "singDOWNmiss", "Hero_SingDownMiss"},
                      CommandCase{CharacterType::Hero, "firstDeath", "Hero_Death"},
                      CommandCase{CharacterType::Hero, "hey", "Hero_ComboHit"},
                      CommandCase{CharacterType::Rocker, "singRIGHT", "Rocker_SingLeft"},
                      CommandCase{CharacterType::Witch, "singLEFT", "Witch_SingLeft"},
                      CommandCase{CharacterType::TwinRed, "singUP", "SingUp"},
                      CommandCase{CharacterType::TwinBlue, "idle", "Idle"},
                      CommandCase{CharacterType::Crooner, "singLEFTmiss", ""},
                      CommandCase{static_cast<CharacterType>(42), "idle", ""}));

// ---- the opponent on the timeline ----

TEST(CharacterAnimTimeline, OpponentSingsItsNotesAndRestsAtThePlayersFirstNote) {
    AnimRig rig;
    rig.BuildSample();
    EXPECT_EQ(AnimRig::Pose(rig.P2()), "ParentsPair_Idle");

    // A sing event clears the stored judgement without telling anyone.
    rig.match.noteInputAccuracy->SetData(InputResult::Sick, false);
    rig.match.SetSongTime(0.5f);
    EXPECT_EQ(AnimRig::Pose(rig.P2()), "ParentsPair_SingUp") << "lane 6 sings lane 2's pose";
    EXPECT_EQ(rig.match.noteInputAccuracy->data, InputResult::None);
    EXPECT_EQ(rig.judgements, 0);

    rig.match.SetSongTime(0.7f);
    EXPECT_EQ(AnimRig::Pose(rig.P2()), "ParentsPair_SingDown");
    rig.match.SetSongTime(1.0f);
    EXPECT_EQ(AnimRig::Pose(rig.P2()), "ParentsPair_Idle");
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_Idle") << "the player moves only on presses";

    int opponentRests = 0;
    for (const auto& node : rig.timeline.timeline->listNotes)
        if (auto* a = dynamic_cast<AnimNodeTM*>(node.get()); a && a->player == PlayerType::Player2 && a->animName == "idle")
            ++opponentRests;
    EXPECT_EQ(opponentRests, 1);
}

// ---- the player on judged presses ----

struct PressCase {
    const char* name;
    int lane;
    InputResult result;
    const char* pose;
};

class JudgedPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(JudgedPress, PlayerSingsOrMissesOnItsOwnLanesOnly) {
    const PressCase& c = GetParam();
    AnimRig rig;
    rig.BuildSample();
    rig.Judge(c.lane, c.result);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), c.pose);
    EXPECT_EQ(rig.P1().currentAnim, c.pose);
    EXPECT_EQ(AnimRig::Pose(rig.P2()), "ParentsPair_Idle");
}

INSTANTIATE_TEST_SUITE_P(
    Presses, JudgedPress,
    ::testing::Values(PressCase{"SickLeft", 0, InputResult::Sick, "Hero_SingRight"},
                      PressCase{"ShitDown", 1, InputResult::Shit, "Hero_SingDown"},
                      PressCase{"HoldUp", 2, InputResult::Hold, "Hero_SingUp"},
                      PressCase{"GoodRight", 3, InputResult::Good, "Hero_SingLeft"},
                      PressCase{"MissLeft", 0, InputResult::Miss, "Hero_SingRightMiss"},
                      PressCase{"MissRight", 3, InputResult::Miss, "Hero_SingLeftMiss"},
                      PressCase{"ExpiredNoteChangesNothing", 0, InputResult::None, "Hero_Idle"},
                      PressCase{"OpponentLaneIgnored", 4, InputResult::Sick, "Hero_Idle"},
                      PressCase{"OpponentMissIgnored", 7, InputResult::Miss, "Hero_Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterAnimMiss, RestComesOneBeatAfterTheLastMissAndAHitCancelsIt) {
    AnimRig rig;
    rig.BuildSample();
    rig.Judge(0, InputResult::Miss);
    rig.RunFor(0.25);
    rig.Judge(1, InputResult::Miss);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_SingDownMiss");
    rig.RunFor(0.45);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_SingDownMiss") << "the second miss moved the rest";
    rig.RunFor(0.1);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_Idle");
    EXPECT_EQ(rig.P1().currentAnim, "Hero_Idle");

    rig.Judge(0, InputResult::Miss);
    EXPECT_TRUE(AnimRig::ResetMissPending());
    rig.RunFor(0.2);
    rig.Judge(3, InputResult::Sick);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_SingLeft");
    EXPECT_FALSE(AnimRig::ResetMissPending());
    rig.RunFor(1.0);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_SingLeft");
}

// ---- returns to rest on the timeline ----

TEST(CharacterAnimReset, PlayerRestsAfterItsNotesUnlessAKeyIsHeld) {
    AnimRig rig;
    rig.BuildSample();
    rig.Judge(3, InputResult::Sick);
    rig.match.keyInputs[0]->OnKeyDown();
    rig.match.SetSongTime(3.0f);  // the first reset: a key is held
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_SingLeft");
    rig.match.keyInputs[0]->OnKeyUp();
    rig.match.SetSongTime(3.25f);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_Idle");

    rig.Judge(2, InputResult::Miss);
    rig.match.SetSongTime(3.5f);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_Idle") << "a miss pose rests too";

    // The chart's eighth note asks for "hey": the hero cheers with its combo gesture, quietly,
    // and holds it through the later rests, which only put sing and miss poses to rest.
    rig.match.SetSongTime(4.0f);
    rig.Judge(1, InputResult::Sick);
    rig.log.Clear();
    rig.match.SetSongTime(4.25f);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_ComboHit");
    EXPECT_EQ(rig.P1().currentAnim, "Hero_ComboHit");
    rig.match.SetSongTime(4.75f);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_ComboHit");
    EXPECT_EQ(rig.log.Count(LogLevel::Warning), 0);
    // The next press sings again.
    rig.Judge(0, InputResult::Sick);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_SingRight");
}

TEST(CharacterAnimReset, APlayerOtherThanTheHeroIsNeverPutToRest) {
    AnimRig rig;
    rig.Build([](Theme& t) {
        t.InitTheme(ThemeModel(CharacterModel("", "Character", "Crooner"), CharacterModel("", "Character", "Witch"),
                               StageModel("Street", "Stage", "Street")));
    });
    rig.match.SetSongTime(0.5f);
    EXPECT_EQ(AnimRig::Pose(rig.P2()), "Witch_SingUp");

    rig.Judge(0, InputResult::Miss);  // the crooner has no miss pose: its default
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Crooner_Idle");
    // Turned round on the player's side, the crooner's left pose is its own left-named state.
    rig.Judge(0, InputResult::Sick);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Crooner_SingLeft");
    rig.match.SetSongTime(3.25f);
    rig.RunFor(1.0);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Crooner_SingLeft");
}

// Every character's art is drawn for its usual side (the hero turned round on the player's side,
// the others unturned on the opponent's): one put on the other side swaps its left and right
// commands, so that a left note still points left on screen. Each case: the two characters and
// the state each must take for a left and a right note.
TEST(CharacterAnimFacing, ACharacterOnItsUnusualSidePointsTheWayOfTheNote) {
    struct Case {
        const char* player1;
        const char* player2;
        const char* p1Left;
        const char* p1Right;
        const char* p2Left;
        const char* p2Right;
    };
    for (const Case& c : {
             // The usual sides: the command maps and the art agree.
             Case{"Hero", "Crooner", "Hero_SingRight", "Hero_SingLeft", "Crooner_SingRight", "Crooner_SingLeft"},
             Case{"Hero", "Witch", "Hero_SingRight", "Hero_SingLeft", "Witch_SingLeft", "Witch_SingRight"},
             // Swapped sides.
             Case{"Crooner", "Hero", "Crooner_SingLeft", "Crooner_SingRight", "Hero_SingLeft", "Hero_SingRight"},
             Case{"Witch", "Hero", "Witch_SingRight", "Witch_SingLeft", "Hero_SingLeft", "Hero_SingRight"},
         }) {
        SCOPED_TRACE(std::string(c.player1) + " / " + c.player2);
        AnimRig rig;
        rig.Build([&](Theme& t) {
            t.InitTheme(ThemeModel(CharacterModel("", "Character", c.player1), CharacterModel("", "Character", c.player2),
                                   StageModel("Street", "Stage", "Street")));
        });
        rig.Judge(0, InputResult::Sick);
        EXPECT_EQ(AnimRig::Pose(rig.P1()), c.p1Left);
        rig.Judge(3, InputResult::Sick);
        EXPECT_EQ(AnimRig::Pose(rig.P1()), c.p1Right);
        auto sing = [&](std::string_view command) {
            AnimNodeTM node(0.0f, {}, PlayerType::Player2, command);
            rig.anim->PlayCharacterAnim(node);
            return AnimRig::Pose(rig.P2());
        };
        EXPECT_EQ(sing("singLEFT"), c.p2Left);
        EXPECT_EQ(sing("singRIGHT"), c.p2Right);
    }
}

TEST(CharacterAnimReady, EverySingerReplaysItsLastStateWhenTheMatchIsReady) {
    AnimRig rig;
    rig.BuildSample(false);
    ASSERT_NE(rig.info().girl, nullptr);
    rig.P1().PlayAnim("Hero_SingLeft");
    rig.P1().animator->Play("Hero_Death");
    rig.P2().animator->Play("ParentsPair_SingUp");
    rig.info().girl->animator->Play("Companion_SingUp");
    rig.match.gameState->SetState(GameState::Ready);
    EXPECT_EQ(AnimRig::Pose(rig.P1()), "Hero_SingLeft");
    EXPECT_EQ(AnimRig::Pose(rig.P2()), "ParentsPair_Idle");
    EXPECT_EQ(AnimRig::Pose(*rig.info().girl), "Companion_Idle");
}

TEST(CharacterAnimController, WithoutAStageNothingMovesAndNothingBreaks) {
    AnimRig rig;
    rig.BuildSample();
    rig.match.theme->info = nullptr;
    rig.Judge(0, InputResult::Miss);
    rig.match.SetSongTime(5.0f);
    rig.RunFor(1.0);
    EXPECT_EQ(rig.log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace bopper::stage_test
