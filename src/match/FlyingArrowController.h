// FlyingArrowController: the note lanes. As a timeline handler it schedules, for every note, the
// appearance of its arrow `_prepareTime` seconds ahead, its removal `_killTime` seconds after the
// note ends and the checks along a long note's tail. It moves the arrows on screen at every song
// time, shows the hit look or consumes the tail when a note is judged, and presses and releases
// the lane keys for the arrows that play themselves (the opponent's, and with the developer's
// autoplay switch the player's), exactly like a lane button does.
//
// The player's scroll options (`match->options`) set how fast the arrows move: a multiplier of the
// base speed, or, with constant scroll, the speed that brings an arrow from the game area's edge
// to its target in `scrollTimeMs` (the lane's length read from `lanes`' layout, so it follows the
// window's shape). A slower scroll makes arrows appear earlier and leave later, so that they still
// come in from off screen and go off past the targets as they do at the base speed.
//
// Holds (set by the scene): the match state (`match`); the scroll direction; the prepare and
// kill times (at the base speed); `lanes`, the lanes' layout (optional: without it a 1920 × 1080
// game area); `playRate`, the music's practice speed; the pool ids of the eight arrow templates
// (the defaults name the pools ArrowPools makes; those pools must exist, their default parents
// being the lane containers).
// Subscribes (when created): the song time -> UpdateTimeNode; the judgement event ->
// Handle_NoteInputAccuracy, then Handle_NoteGhostInputAccuracy; game state ParseSongNote ->
// ClearAndResetTimeNode (the arrows of a timeline that is about to go back to their pools).
// While its object is active it runs one end-of-frame routine that steps the automatic play of
// the arrows on screen.
// Publishes: presses and releases of the lane keys (OnKeyDown / OnKeyUp of `match->keyInputs`).
// As a timeline handler (list it in the match flow's controllers): GenNoteTM, KillNoteTM and
// VerifyHoldNoteTM nodes.
//
// Only the arrows on screen are ever touched: they sit in two small flat maps (note -> arrow)
// that stop allocating once they have grown to the most arrows shown at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/routine/RoutineHandle.h"
#include "match/FlyingArrow.h"
#include "match/ITimeNodeHandler.h"
#include "match/MatchDataAsset.h"
#include "match/PlayerOptions.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace bopper {

class CameraFlyingArrow;

class FlyingArrowController : public Component, public ITimeNodeHandler {
public:
    // The arrows now on screen of one side, by note identity.
    class ArrowMap {
    public:
        struct Entry {
            const SectionNote* note;
            FlyingArrow* arrow;
        };

        FlyingArrow* Find(const SectionNote* note) const;
        void Set(const SectionNote* note, FlyingArrow* arrow);
        // Removes the note's entry and gives its arrow; nullptr if there was none.
        FlyingArrow* Take(const SectionNote* note);
        std::size_t Count() const { return _entries.size(); }
        const Entry& At(std::size_t i) const { return _entries[i]; }
        void Clear() { _entries.clear(); }

    private:
        std::vector<Entry> _entries;
    };

    static constexpr int kLanes = 4;

    // --- set by the scene ---
    float _prepareTime = 5.0f;  // seconds before a note's hit time at which its arrow appears
    float _killTime = 0.5f;     // seconds after a note's end at which its arrow goes
    FlyingDirection _flyingDirection = FlyingDirection::TopDown;
    std::array<std::string, kLanes> arrowPrefabTypes{"FlyingArrow_L", "FlyingArrow_D", "FlyingArrow_U",
                                                     "FlyingArrow_R"};
    std::array<std::string, kLanes> arrowGhostPrefabTypes{"FlyingArrowGhost_L", "FlyingArrowGhost_D",
                                                          "FlyingArrowGhost_U", "FlyingArrowGhost_R"};
    MatchDataAsset* match = nullptr;
    const CameraFlyingArrow* lanes = nullptr;
    // Song seconds per real second (a practice speed): constant scroll keeps its time in real time.
    float playRate = 1.0f;

    // The arrow whose automatic play pressed a key last (any lane); none after any release.
    FlyingArrow* lastFlyingArrow = nullptr;

    // --- timeline handler ---
    // Every arrow on screen goes back to its pool. Also reads the developer's autoplay switch.
    void ClearAndResetTimeNode() override;
    void AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) override;

    // --- node callbacks ---
    void CreateArrow(TimeNode& tn);
    void CreateGhostArrow(TimeNode& tn);
    void DestroyArrow(TimeNode& tn);
    void VerifyHoldNote(TimeNode& timeNode);
    void VerifyHoldGhostNote(TimeNode& timeNode);

    // Takes the note's arrow, if any, off either side and returns it to its pool at once.
    void DestroyArrow(const SectionNote* note);
    // Moves every arrow on screen: the player's, then the opponent's.
    void UpdateTimeNode(float audioTime);
    // A judgement better than Miss: the note's arrow shows its hit look (tap) or starts consuming
    // its tail (long note). The first looks among the player's arrows, the second the opponent's.
    void Handle_NoteInputAccuracy();
    void Handle_NoteGhostInputAccuracy();
    // The arrows' automatic play reports here: presses and releases key `index`.
    void OnMatchIn(FlyingArrow& flyingArrow, int index, bool isDown);

    // The multiplier of FlyingArrow::kBaseSpeed the options ask for on lanes `laneTravel` units
    // long (MatchLayout::LaneTravel) with the music at `playRate` (a practice speed): the scroll
    // speed, or with constant scroll the speed that crosses them in scrollTimeMs of real time.
    static float ScrollFactorFor(const PlayerOptions& options, float laneTravel, float playRate = 1.0f);
    // The factor the arrows move at now, and the times around a note its arrow is shown for at it.
    float ScrollFactor() const { return _scrollFactor; }
    float LeadTime() const;
    float TrailTime() const;

    // The arrow of `note` on screen, on the player's or the opponent's side.
    FlyingArrow* Player1Arrow(const SectionNote& note) const { return _poolDictPlayer1.Find(&note); }
    FlyingArrow* Player2Arrow(const SectionNote& note) const { return _poolDictPlayer2.Find(&note); }
    std::size_t Player1Count() const { return _poolDictPlayer1.Count(); }
    std::size_t Player2Count() const { return _poolDictPlayer2.Count(); }

    // For ComponentFactory (see RegisterLaneComponents).
    static void RegisterType();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Create(TimeNode& tn, bool ghost);
    void VerifyHold(TimeNode& timeNode, bool ghost);
    void React(const ArrowMap& map);
    void Recycle(FlyingArrow& arrow);
    void StepAutoPlay(const ArrowMap& map);
    // Reads the factor for the options and the lanes' length now; the arrows on screen follow.
    void RefreshScroll();
    Routine AutoPlayLoop();

    ArrowMap _poolDictPlayer1;
    ArrowMap _poolDictPlayer2;
    // Which arrow's automatic play holds each lane key down, so that a second press on a held lane
    // stops the arrow that holds it, and an arrow leaving the screen lets go of its key.
    std::array<FlyingArrow*, MatchDataAsset::LaneCount> _keyHolders{};
    bool _isAutoPlay = false;
    float _scrollFactor = 1.0f;
    RoutineHandle _autoPlayLoop;
};

}  // namespace bopper
