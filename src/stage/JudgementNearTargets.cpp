// The judgement, the combo and the early/late offset by the player's targets.
#include "stage/JudgementNearTargets.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace bopper {
namespace {

constexpr std::int32_t kLastPlayerLane = 3;
// Shares of the rectangle's height: each label's centre and its font size.
constexpr float kJudgementAt = 0.72f, kJudgementFont = 0.42f;
constexpr float kComboAt = 0.38f, kComboFont = 0.26f;
constexpr float kOffsetAt = 0.1f, kOffsetFont = 0.18f;

Color WordColour(InputResult result) {
    switch (result) {
        case InputResult::Sick: return {0.45f, 0.85f, 1.0f, 1.0f};
        case InputResult::Good: return {0.45f, 1.0f, 0.5f, 1.0f};
        case InputResult::Bad: return {1.0f, 0.85f, 0.35f, 1.0f};
        case InputResult::Shit: return {1.0f, 0.55f, 0.3f, 1.0f};
        default: return {1.0f, 0.35f, 0.35f, 1.0f};
    }
}

Text& MakeLabel(SceneObject& parent, const char* name, float at) {
    SceneObject& object = parent.CreateChild(name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, at};
    rect.anchorMax = {1.0f, at};
    rect.sizeDelta = {0.0f, 10.0f};
    auto& text = object.AddComponent<Text>();
    text.alignment = Text::Alignment::Center;
    text.color = Color::White();
    return text;
}

}  // namespace

std::string_view JudgementNearTargets::Word(InputResult result) {
    switch (result) {
        case InputResult::Sick: return "Sick!!";
        case InputResult::Good: return "Good!";
        case InputResult::Bad: return "Bad";
        case InputResult::Shit: return "Shit";
        case InputResult::Miss:
        case InputResult::None: return "Miss";
        default: return {};
    }
}

void JudgementNearTargets::Awake() {
    SceneObject& self = GetSceneObject();
    _rect = self.GetComponent<RectTransform>();
    _judgement = &MakeLabel(self, "Judgement", kJudgementAt);
    _comboText = &MakeLabel(self, "Combo", kComboAt);
    _offset = &MakeLabel(self, "Offset", kOffsetAt);
    // Room for the longest texts from the start, so that showing them never allocates.
    for (Text* text : {_judgement, _comboText, _offset}) text->text.reserve(24);
    SetAlpha(0.0f);
}

void JudgementNearTargets::Start() {
    if (!match || !match->noteInputAccuracy) {
        Log::Error("[JudgementNearTargets] | Start | no match state with a judgement event assigned");
        return;
    }
    match->noteInputAccuracy->AddListener(Listener<&JudgementNearTargets::OnNoteAccuracy>());
    FitFonts();
}

void JudgementNearTargets::OnNoteAccuracy() {
    const NoteInputAccuracyEvent& judgement = *match->noteInputAccuracy;
    const InputResult result = judgement.data;
    if (result == InputResult::Hold || judgement.key < 0 || judgement.key > kLastPlayerLane) return;
    const bool hit = result >= InputResult::Shit;
    _combo = hit ? (_combo < INT32_MAX ? _combo + 1 : _combo) : 0;

    _judgement->text = showJudgement ? Word(result) : std::string_view();
    _judgement->color = WordColour(result);
    char line[24];
    if (showJudgement && _combo > 0) {
        const auto end = std::to_chars(line, line + sizeof line, _combo).ptr;
        _comboText->text.assign(line, end);
    } else {
        _comboText->text.clear();
    }
    if (showOffset && hit) {
        // A hit lies within the judge's window: a few hundred ms at most.
        const long ms = std::clamp(std::lround(static_cast<double>(judgement.offset) * 1000.0), -999L, 999L);
        if (ms == 0)
            std::snprintf(line, sizeof line, "0 ms");
        else
            std::snprintf(line, sizeof line, "%s %ld ms", ms < 0 ? "Early" : "Late", ms < 0 ? -ms : ms);
        _offset->text = line;
        // Early in blue, late in orange, on time in white.
        _offset->color = ms < 0 ? Color{0.5f, 0.75f, 1.0f, 1.0f}
                         : ms > 0 ? Color{1.0f, 0.6f, 0.45f, 1.0f}
                                  : Color::White();
    } else {
        _offset->text.clear();
    }
    _shownAt = GetTime().time;
    SetAlpha(1.0f);
}

void JudgementNearTargets::Update() {
    if (_rect && _rect->Size().y != _fittedHeight) FitFonts();
    if (_shownAt < 0.0) return;
    const double age = GetTime().time - _shownAt;
    if (age <= kHoldSeconds) return;
    const double fade = (age - kHoldSeconds) / kFadeSeconds;
    SetAlpha(static_cast<float>(std::clamp(1.0 - fade, 0.0, 1.0)));
    if (fade >= 1.0) _shownAt = -1.0;
}

void JudgementNearTargets::SetAlpha(float alpha) {
    for (Text* text : {_judgement, _comboText, _offset})
        if (text) text->color.a = alpha;
}

void JudgementNearTargets::FitFonts() {
    if (!_rect) return;
    _fittedHeight = _rect->Size().y;
    const auto font = [&](float share) { return std::max(8, static_cast<int>(std::lround(_fittedHeight * share))); };
    const std::pair<Text*, float> labels[] = {{_judgement, kJudgementFont}, {_comboText, kComboFont}, {_offset, kOffsetFont}};
    for (const auto& [text, share] : labels) {
        if (!text) continue;
        text->fontSize = font(share);
        if (auto* rect = text->GetSceneObject().GetComponent<RectTransform>()) rect->sizeDelta.y = _fittedHeight * share * 1.3f;
    }
}

}  // namespace bopper
