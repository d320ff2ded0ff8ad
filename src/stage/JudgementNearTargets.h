// JudgementNearTargets: the judgement drawn by the player's targets, where the eyes are, instead
// of over the singers: the word of each judgement of the player's lanes ("Sick!!" to "Miss", a
// note let pass counting as a miss), the combo under it (hits in a row since the last miss; shown
// from 1 on), and, with the offset switch, an early/late mark with the hit's offset in
// whole milliseconds ("Early 23 ms", "Late 4 ms", from NoteInputAccuracyEvent::offset). What it
// shows stays for kHoldSeconds and then fades out over kFadeSeconds; hold checks and the
// opponent's judgements leave it alone.
//
// Holds (set by the scene before the first frame): `match`, the shared match state;
// `showJudgement` (the word and the combo) and `showOffset` (the early/late line). Its three labels
// ("Judgement", "Combo", "Offset") are children it makes when it wakes, laid out in its own
// rectangle (placed by TargetsHudLayout), their font sizes following its height.
// Subscribes (when it starts): the match's noteInputAccuracy event -> OnNoteAccuracy.
// Per frame: the fade and, when its rectangle changed size, the labels' font sizes; no allocation.
#pragma once

#include "engine/core/Component.h"
#include "match/MatchDataAsset.h"

#include <cstdint>
#include <string_view>

namespace bopper {

class RectTransform;
class Text;

class JudgementNearTargets : public Component {
public:
    static constexpr double kHoldSeconds = 0.6;
    static constexpr double kFadeSeconds = 0.3;

    MatchDataAsset* match = nullptr;
    bool showJudgement = true;
    bool showOffset = false;

    void OnNoteAccuracy();

    std::int32_t Combo() const { return _combo; }
    const Text* JudgementLabel() const { return _judgement; }
    const Text* ComboLabel() const { return _comboText; }
    const Text* OffsetLabel() const { return _offset; }
    // The word shown for a judgement ("Sick!!", "Good!", "Bad", "Shit", "Miss"); empty for Hold.
    static std::string_view Word(InputResult result);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    void FitFonts();

    RectTransform* _rect = nullptr;
    Text* _judgement = nullptr;
    Text* _comboText = nullptr;
    Text* _offset = nullptr;
    std::int32_t _combo = 0;
    double _shownAt = -1.0;  // game time of the last judgement shown; below 0 before any
    float _fittedHeight = -1.0f;
};

}  // namespace bopper
