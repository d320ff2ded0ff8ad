// The judge: note windows, presses, expiry and hold checks, and their score and health.
#include "match/InputController.h"

#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "match/HoldChecks.h"
#include "match/TimeMachine.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bopper {

InputController::InputController() {
    // The index is the lane number used everywhere here: 0 to 3 are the player's, 4 and up the
    // opponent's.
    for (int i = 0; i < MatchDataAsset::LaneCount; ++i) inputs[i].keyIndex = i;
}

void InputController::Awake() {
    if (!match || !match->gameState || !match->noteInputAccuracy) {
        Log::Error("[InputController] | Awake | no match state assigned");
        return;
    }
    match->AddListener_KeyInput(Listener<&InputController::OnKeyStatus>());
    // GameController enters ParseSongNote before it loads a chart, so the queues are emptied
    // before the notes change.
    match->gameState->AddListener(GameState::ParseSongNote, Listener<&InputController::ClearAndResetTimeNode>());
}

// Results without a case, Miss among them, are worth nothing here; the bonus of a long note is
// added in VerifyHoldNote.
std::int32_t InputController::Points(InputResult result) {
    switch (result) {
        case InputResult::Shit: return 50;
        case InputResult::Bad: return 100;
        case InputResult::Good: return 200;
        case InputResult::Sick: return 350;
        default: return 0;
    }
}

void InputController::OnKeyStatus(int key, bool isDown) {
    if (!isDown || !match || key < 0 || key >= MatchDataAsset::LaneCount) return;
    float songTime = match->songTime();
    if (match->options.judgeAtEventTime) {
        const std::optional<float> at = CatchUpToPress(key);
        if (!at) return;
        songTime = *at;
    }
    // After catching up: a window that opened by the press's own time has its note waiting.
    if (IsFreeGhostTap(key)) return;
    const InputResult result = inputs[key].CheckAccuracy(songTime, match->noteInputAccuracy);
    // The opponent's lanes are judged for their looks only.
    if (key >= 4 || !match->Value()) return;
    MatchData& values = *match->Value();
    if (result == InputResult::Miss) {
        values.score += kMissScore;  // announced with the health below
        match->SetHealth(std::max(0.0f, values.health - kMissHealth));
    } else {
        values.health = std::min(kMaxHealth, values.health + kHitHealth);  // announced with the score
        match->SetScore(values.score + Points(result));
    }
}

bool InputController::IsFreeGhostTap(int key) const {
    return match->options.ghostTapping && key < 4 && !inputs[key].HasWaiting();
}

std::optional<float> InputController::CatchUpToPress(int key) {
    const KeyInputAsset* lane = match->keyInputs[static_cast<std::size_t>(key)];
    const std::optional<double> at = lane ? match->SongTimeAt(lane->PressTime()) : std::nullopt;
    if (at && static_cast<float>(*at) > match->songTime()) {
        match->SetSongTime(static_cast<float>(*at));
        const GameState state = match->gameState ? match->gameState->Current() : GameState::Start;
        if (state == GameState::Die || state == GameState::SongEnd) return std::nullopt;
    }
    return match->songTime();
}

void InputController::ClearAndResetTimeNode() {
    for (InputKeyInfo& lane : inputs) lane.Clear();
}

// Each playable note gets a node that puts it into its lane's queue and one that expires it; a
// long note also gets a chain of hold checks.
void InputController::AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) {
    if (!section.sectionNotes2) return;
    const TimeNode::Callback expire = Listener<&InputController::CheckRemoveInput>();
    const TimeNode::Callback verify = Listener<&InputController::VerifyHoldNote>();
    // A third of a beat in seconds: at 120 BPM, 60 / 120 / 3 is about 0.167.
    const float spacing = 60.0f / static_cast<float>(gbi.curBPM) / 3.0f;
    for (const SectionNote& note : *section.sectionNotes2) {
        const int code = note.noteData;
        if (code < 0 || code > 3) continue;
        // Code 2 becomes lane 2 in a section the player must hit, and lane 6 in one of the
        // opponent's.
        const int lane = section.mustHitSection ? code : code + 4;
        tm.Add<AddInputNodeTM>(section, note, TimeNode::Callback::Bind<&InputKeyInfo::Add>(&inputs[lane], Token()));
        tm.Add<RemoveInputNodeTM>(section, note, expire);
        if (!note.isLongNote()) continue;
        // At 120 BPM a hold of 500 ms gives (0.5 + 0.333) / 0.167 = 5 points, so k runs over 2, 3
        // and 4: three checks, at offsets of about 0.33, 0.5 and 0.67 s.
        const int count = HoldChecks::Count(note.sustainLength, spacing);
        if (count < 0) {
            Log::Warning("[InputController] | AddTimeNodes | a hold of " + std::to_string(note.sustainLength) +
                         " ms at " + std::to_string(note.strumTime) + " ms needs too many hold checks; it gets none");
            continue;
        }
        // Also protects the reserve below, where count - 2 would turn negative and convert to a
        // huge size.
        if (count < 3) continue;
        // One list shared by all checks of the note. It holds plain pointers; the nodes themselves
        // are made by the timeline.
        auto group = std::make_shared<VerifyHoldNoteTM::HoldGroup>();
        group->reserve(static_cast<std::size_t>(count - 2));
        for (int k = 2; k <= count - 1; ++k)
            group->push_back(&tm.Add<VerifyHoldNoteTM>(section, note, verify, static_cast<float>(k) * spacing,
                                                       k == count - 1));
        // A second pass, so that each check receives the list already filled; through it a release
        // found by one check can silence the others.
        for (VerifyHoldNoteTM* check : *group) check->SetListHold(group);
    }
}

void InputController::CheckRemoveInput(TimeNode& timeNode) {
    const auto& node = static_cast<const SongNoteTM&>(timeNode);
    // The note's code as written: always one of the player's queues. An opponent's note leaves
    // its own queue only by the opponent's automatic press.
    const int code = node.noteInfo->noteData;
    if (!match || code < 0 || code > 3) return;
    // Health is lost only when Remove returns true. Unlike a missed press, an expired note leaves
    // the score alone.
    if (inputs[code].Remove(node, match->noteInputAccuracy))
        match->SetHealth(std::max(0.0f, match->health() - kMissHealth));
}

void InputController::VerifyHoldNote(TimeNode& timeNode) {
    auto& check = static_cast<VerifyHoldNoteTM&>(timeNode);
    if (check.isEnd() || !match) return;
    // Both sides earn the bonus of a hold kept to its last check.
    if (check.isFinished()) match->SetScore(match->score() + kHoldBonus);
    const int lane = check.noteInfo->noteData + (check.sectionInfo->mustHitSection ? 0 : 4);
    if (lane < 0 || lane >= MatchDataAsset::LaneCount || !match->keyInputs[lane] || !match->noteInputAccuracy) return;
    NoteInputAccuracyEvent& judgement = *match->noteInputAccuracy;
    judgement.key = lane;
    judgement.note = check.noteInfo;
    judgement.offset = 0.0f;
    if (match->keyInputs[lane]->isDown())
        judgement.SetData(InputResult::Hold, true);
    else
        check.unHold();  // let go: no later check of this note does anything
}

void InputController::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<InputController>("InputController", {Field("match", &InputController::match)});
}

}  // namespace bopper
