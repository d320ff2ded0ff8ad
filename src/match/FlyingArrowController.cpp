// The note lanes: scheduling, moving and recycling the arrows, and their automatic play.
#include "match/FlyingArrowController.h"

#include "corelib/EasyPool.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "match/CameraFlyingArrow.h"
#include "match/HoldChecks.h"
#include "match/TimeMachine.h"
#include "menus/DevTool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace bopper {

using com::vellum::EasyPool;

namespace {

// A log line with a number, built on the stack: tail checks run during play.
void LogWithKey(LogLevel level, const char* prefix, int key) {
    // Holds 127 characters and the terminator; a longer line is cut off, not written past the end.
    char line[128];
    std::snprintf(line, sizeof line, "%s%d", prefix, key);
    Log::Write(level, line);
}

}  // namespace

// --- ArrowMap ---

FlyingArrow* FlyingArrowController::ArrowMap::Find(const SectionNote* note) const {
    // Notes are told apart by address, so two notes with equal values still have separate arrows.
    for (const Entry& e : _entries)
        if (e.note == note) return e.arrow;
    return nullptr;
}

// Replacing an entry drops the old arrow without recycling it, so a caller must remove that arrow
// first, as Create does.
void FlyingArrowController::ArrowMap::Set(const SectionNote* note, FlyingArrow* arrow) {
    for (Entry& e : _entries) {
        if (e.note == note) {
            e.arrow = arrow;
            return;
        }
    }
    _entries.push_back({note, arrow});
}

FlyingArrow* FlyingArrowController::ArrowMap::Take(const SectionNote* note) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].note != note) continue;
        FlyingArrow* arrow = _entries[i].arrow;
        // The last entry fills the gap, which saves shifting the rest but changes the order, so
        // indexes are not stable across a Take.
        _entries[i] = _entries.back();
        _entries.pop_back();
        return arrow;
    }
    return nullptr;
}

// --- subscriptions ---

void FlyingArrowController::Awake() {
    // All three are required: React later reads the judgement through `match` without checking it
    // again.
    if (!match || !match->gameState || !match->noteInputAccuracy) {
        Log::Error("[FlyingArrowController] | Awake | no match state assigned");
        return;
    }
    match->AddSongTimeListener(Listener<&FlyingArrowController::UpdateTimeNode>());
    // Both handlers hear every judgement and each looks in its own map; the one that does not hold
    // the judged note finds no arrow and does nothing.
    match->noteInputAccuracy->AddListener(Listener<&FlyingArrowController::Handle_NoteInputAccuracy>());
    match->noteInputAccuracy->AddListener(Listener<&FlyingArrowController::Handle_NoteGhostInputAccuracy>());
    match->gameState->AddListener(GameState::ParseSongNote, Listener<&FlyingArrowController::ClearAndResetTimeNode>());
}

void FlyingArrowController::OnEnable() { _autoPlayLoop = StartRoutine(AutoPlayLoop()); }

Routine FlyingArrowController::AutoPlayLoop() {
    for (;;) {
        // Resuming at the end of the frame lets the hit-line test see where the arrows ended up
        // after the frame's moves.
        co_await EndOfFrame{};
        StepAutoPlay(_poolDictPlayer1);
        StepAutoPlay(_poolDictPlayer2);
    }
}

void FlyingArrowController::StepAutoPlay(const ArrowMap& map) {
    // By index: a press may change the maps; an arrow that moves is stepped next frame.
    for (std::size_t i = 0; i < map.Count(); ++i) map.At(i).arrow->CheckAutoPlay();
}

// --- timeline handler ---

void FlyingArrowController::ClearAndResetTimeNode() {
    for (ArrowMap* map : {&_poolDictPlayer1, &_poolDictPlayer2}) {
        while (map->Count() > 0) {
            FlyingArrow* arrow = map->At(map->Count() - 1).arrow;
            map->Take(map->At(map->Count() - 1).note);
            Recycle(*arrow);
        }
    }
    lastFlyingArrow = nullptr;
    // The switch changes only in the entry scene's developer panel: once per timeline is enough.
    _isAutoPlay = DevTool::IsAutoPlay();
    RefreshScroll();
}

float FlyingArrowController::ScrollFactorFor(const PlayerOptions& options, float laneTravel, float playRate) {
    if (!options.constantScroll) return options.scrollSpeed > 0.0f ? options.scrollSpeed : 1.0f;
    const float seconds = options.scrollTimeMs / 1000.0f * (playRate > 0.0f ? playRate : 1.0f);
    const float factor = laneTravel / (FlyingArrow::kBaseSpeed * seconds);
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

void FlyingArrowController::RefreshScroll() {
    if (!match) return;
    const float travel = lanes ? lanes->Layout().LaneTravel() : MatchLayout::Compute({1920.0f, 1080.0f}).LaneTravel();
    const float factor = ScrollFactorFor(match->options, travel, playRate);
    if (factor == _scrollFactor) return;
    _scrollFactor = factor;
    const auto offset = static_cast<float>(match->options.VisualOffsetSeconds());
    for (ArrowMap* map : {&_poolDictPlayer1, &_poolDictPlayer2})
        for (std::size_t i = 0; i < map->Count(); ++i) map->At(i).arrow->SetScroll(_scrollFactor, offset);
}

// Slower than the base speed, an arrow is shown as far from its target as at the base speed; an
// arrow drawn ahead (a positive visual offset) or behind (negative) is shown that much longer.
float FlyingArrowController::LeadTime() const {
    const float offset = match ? static_cast<float>(match->options.VisualOffsetSeconds()) : 0.0f;
    return std::max(_prepareTime, _prepareTime / _scrollFactor) + std::max(offset, 0.0f);
}

float FlyingArrowController::TrailTime() const {
    const float offset = match ? static_cast<float>(match->options.VisualOffsetSeconds()) : 0.0f;
    return std::max(_killTime, _killTime / _scrollFactor) + std::max(-offset, 0.0f);
}

void FlyingArrowController::AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) {
    if (!section.sectionNotes2) return;
    const bool player = section.mustHitSection;
    const TimeNode::Callback create = player ? Listener<&FlyingArrowController::CreateArrow>()
                                             : Listener<&FlyingArrowController::CreateGhostArrow>();
    const TimeNode::Callback destroy =
        Listener<static_cast<void (FlyingArrowController::*)(TimeNode&)>(&FlyingArrowController::DestroyArrow)>();
    const TimeNode::Callback verify = player ? Listener<&FlyingArrowController::VerifyHoldNote>()
                                             : Listener<&FlyingArrowController::VerifyHoldGhostNote>();
    const float spacing = gbi.CrochetInSecs() / 3.0f;
    const float lead = LeadTime(), trail = TrailTime();
    for (const SectionNote& note : *section.sectionNotes2) {
        tm.Add<GenNoteTM>(section, note, create, lead);
        tm.Add<KillNoteTM>(section, note, destroy, trail);
        if (!note.isLongNote()) continue;
        const int count = HoldChecks::Count(note.sustainLength, spacing);
        if (count < 0) {
            Log::Warning("[FlyingArrowController] | AddTimeNodes | a hold of " + std::to_string(note.sustainLength) +
                         " ms at " + std::to_string(note.strumTime) + " ms needs too many tail checks; it gets none");
            continue;
        }
        for (int k = 2; k <= count - 1; ++k)
            tm.Add<VerifyHoldNoteTM>(section, note, verify, static_cast<float>(k) * spacing, k == count - 1);
    }
}

// --- node callbacks ---

void FlyingArrowController::CreateArrow(TimeNode& tn) { Create(tn, false); }
void FlyingArrowController::CreateGhostArrow(TimeNode& tn) { Create(tn, true); }

void FlyingArrowController::Create(TimeNode& tn, bool ghost) {
    const auto& node = static_cast<const GenNoteTM&>(tn);
    const int lane = node.noteInfo->noteData;
    if (lane < 0 || lane >= kLanes) return;
    const std::string& poolId = ghost ? arrowGhostPrefabTypes[lane] : arrowPrefabTypes[lane];
    SceneObject* object = EasyPool::Get(poolId);
    FlyingArrow* arrow = object ? object->GetComponent<FlyingArrow>() : nullptr;
    if (!arrow) {
        Log::Error("[FlyingArrowController] | CreateArrow | the pool '" + poolId + "' gave no FlyingArrow");
        if (object) EasyPool::Return(object);
        return;
    }
    arrow->OnMatchInAction = Listener<&FlyingArrowController::OnMatchIn>();
    arrow->isAutoPlay = _isAutoPlay;
    arrow->SetScroll(_scrollFactor, match ? static_cast<float>(match->options.VisualOffsetSeconds()) : 0.0f);
    arrow->Refresh(node, _flyingDirection, ghost);
    ArrowMap& map = ghost ? _poolDictPlayer2 : _poolDictPlayer1;
    if (map.Find(node.noteInfo)) DestroyArrow(node.noteInfo);
    map.Set(node.noteInfo, arrow);
    // Placed at once, so that it is never drawn where the pool left it.
    if (match) arrow->UpdatePosition(match->songTime());
}

void FlyingArrowController::DestroyArrow(TimeNode& tn) { DestroyArrow(static_cast<const SongNoteTM&>(tn).noteInfo); }

void FlyingArrowController::DestroyArrow(const SectionNote* note) {
    for (ArrowMap* map : {&_poolDictPlayer1, &_poolDictPlayer2})
        if (FlyingArrow* arrow = map->Take(note)) Recycle(*arrow);
}

// Cuts every tie to the arrow before handing it back. The return to the pool comes last, because
// from then on the object may be given out for another note.
void FlyingArrowController::Recycle(FlyingArrow& arrow) {
    arrow.StopAutoPlay();
    arrow.OnMatchInAction = FlyingArrow::MatchInAction();
    if (lastFlyingArrow == &arrow) lastFlyingArrow = nullptr;
    // A holder entry left behind would link the old press to whichever note gets this arrow next.
    for (int key = 0; key < MatchDataAsset::LaneCount; ++key) {
        if (_keyHolders[key] != &arrow) continue;
        // Its press would otherwise stay down after the arrow is gone.
        _keyHolders[key] = nullptr;
        // The key may already have been let go, and then no second key-up is sent.
        if (match && match->keyInputs[key] && match->keyInputs[key]->isDown()) match->keyInputs[key]->OnKeyUp();
    }
    EasyPool::Return(&arrow.GetSceneObject());
}

void FlyingArrowController::VerifyHoldNote(TimeNode& timeNode) { VerifyHold(timeNode, false); }

void FlyingArrowController::VerifyHoldGhostNote(TimeNode& timeNode) {
    const int key = static_cast<const SongNoteTM&>(timeNode).noteInfo->noteData + 4;
    LogWithKey(LogLevel::Log, "[FlyingArrowController] | VerifyHoldGhostNote | key: ", key);
    VerifyHold(timeNode, true);
}

// Samples the key at this moment only: one let go and pressed again between two checks goes
// unnoticed here.
void FlyingArrowController::VerifyHold(TimeNode& timeNode, bool ghost) {
    const auto& node = static_cast<const SongNoteTM&>(timeNode);
    const int lane = node.noteInfo->noteData;
    if (lane < 0 || lane >= kLanes) {
        if (ghost)
            LogWithKey(LogLevel::Error, "[FlyingArrowController] | VerifyHoldGhostNote | Something went wrong | key: ",
                       lane + 4);
        else
            LogWithKey(LogLevel::Error, "[FlyingArrowController] | VerifyHoldNote | Something went wrong | key: ", lane);
        return;
    }
    // Opponent lanes use keys 4 to 7, so lane 2 is checked on key 6.
    const int key = ghost ? lane + 4 : lane;
    if (!match || !match->keyInputs[key] || match->keyInputs[key]->isDown()) return;
    // Let go at a check: the tail stops shrinking and stays as it is.
    FlyingArrow* arrow = (ghost ? _poolDictPlayer2 : _poolDictPlayer1).Find(node.noteInfo);
    // This is final for the note, as StartCrunchNote works once per Refresh.
    if (arrow) arrow->StopCrunchNote();
}

// --- every song time and every judgement ---

void FlyingArrowController::UpdateTimeNode(float audioTime) {
    // Constant scroll follows the lanes' length when the window changes shape.
    if (match && match->options.constantScroll) RefreshScroll();
    for (std::size_t i = 0; i < _poolDictPlayer1.Count(); ++i) _poolDictPlayer1.At(i).arrow->UpdatePosition(audioTime);
    for (std::size_t i = 0; i < _poolDictPlayer2.Count(); ++i) _poolDictPlayer2.At(i).arrow->UpdatePosition(audioTime);
}

void FlyingArrowController::Handle_NoteInputAccuracy() { React(_poolDictPlayer1); }
void FlyingArrowController::Handle_NoteGhostInputAccuracy() { React(_poolDictPlayer2); }

void FlyingArrowController::React(const ArrowMap& map) {
    const NoteInputAccuracyEvent& judgement = *match->noteInputAccuracy;
    // Relies on the order of the results: Miss and everything below it leave the arrow scrolling
    // with its looks unchanged.
    if (judgement.data <= InputResult::Miss) return;
    FlyingArrow* arrow = map.Find(judgement.note);
    if (!arrow) return;
    // The arrow stays on screen until its removal node.
    if (arrow->isLongNote())
        arrow->StartCrunchNote();
    else
        arrow->KillNote();
}

// Turns an arrow's automatic press or release into key input, and remembers which arrow holds each
// key so that Recycle can lift it.
void FlyingArrowController::OnMatchIn(FlyingArrow& flyingArrow, int index, bool isDown) {
    if (!match || index < 0 || index >= MatchDataAsset::LaneCount || !match->keyInputs[index]) return;
    KeyInputAsset& key = *match->keyInputs[index];
    if (!isDown) {
        lastFlyingArrow = nullptr;
        // Only the current holder clears the entry; it may by now belong to another arrow.
        if (_keyHolders[index] == &flyingArrow) _keyHolders[index] = nullptr;
        key.OnKeyUp();
        return;
    }
    // Two taps 0.05 s apart in one lane overlap, as each is held for 0.1 s. Ending the first
    // arrow's play keeps its later release from cutting the second press short.
    if (key.isDown()) {
        // Another arrow still holds the lane: it ends its play here, and its press with it.
        if (FlyingArrow* holder = _keyHolders[index]) holder->StopAutoPlay();
        _keyHolders[index] = nullptr;
        // The key has to go up first so that the press below counts as a new one.
        key.OnKeyUp();
    }
    // Noted before the key goes down, so whatever the press sets off already finds this arrow as
    // the holder.
    lastFlyingArrow = &flyingArrow;
    _keyHolders[index] = &flyingArrow;
    key.OnKeyDown();
}

void FlyingArrowController::RegisterType() {
    using reflect::Field;
    reflect::ComponentFactory::Register<FlyingArrowController>("FlyingArrowController", {
        Field("_prepareTime", &FlyingArrowController::_prepareTime),
        Field("_killTime", &FlyingArrowController::_killTime),
        Field("_flyingDirection", &FlyingArrowController::_flyingDirection),
        Field("arrowPrefabTypes", &FlyingArrowController::arrowPrefabTypes),
        Field("arrowGhostPrefabTypes", &FlyingArrowController::arrowGhostPrefabTypes),
        Field("match", &FlyingArrowController::match),
    });
}

}  // namespace bopper
