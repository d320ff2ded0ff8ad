// The hit-error bar: the judge's windows as bands and the last presses as fading ticks.
#include "stage/HitErrorBar.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/InputKeyInfo.h"
#include "match/TimeNode.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {
namespace {

constexpr std::int32_t kLastPlayerLane = 3;
constexpr float kTickWidth = 0.01f;  // share of the bar's width
constexpr float kTickReach = 2.4f;   // a tick's height, as a share of the bar's

// The judge's windows as shares of the whole window (InputKeyInfo::Grade), outermost first.
struct Band {
    const char* name;
    float reach;
    Color colour;
};
constexpr Band kBands[] = {
    {"Shit", 1.0f, {0.42f, 0.14f, 0.11f, 0.8f}},
    {"Bad", 0.9f, {0.42f, 0.35f, 0.09f, 0.8f}},
    {"Good", 0.75f, {0.11f, 0.34f, 0.16f, 0.8f}},
    {"Sick", 0.2f, {0.1f, 0.27f, 0.45f, 0.8f}},
};

Color TickColour(float offset) {
    switch (InputKeyInfo::Grade(offset)) {
        case InputResult::Sick: return {0.8f, 0.96f, 1.0f, 1.0f};
        case InputResult::Good: return {0.8f, 1.0f, 0.8f, 1.0f};
        case InputResult::Bad: return {1.0f, 0.96f, 0.65f, 1.0f};
        default: return {1.0f, 0.8f, 0.7f, 1.0f};
    }
}

Image& Strip(SceneObject& parent, std::string name, float from, float to, float reach, Color colour) {
    SceneObject& object = parent.CreateChild(std::move(name));
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {from, 0.5f - reach * 0.5f};
    rect.anchorMax = {to, 0.5f + reach * 0.5f};
    rect.sizeDelta = {0.0f, 0.0f};
    auto& image = object.AddComponent<Image>();
    image.color = colour;
    return image;
}

}  // namespace

float HitErrorBar::Across(float offset) {
    return std::clamp(0.5f + 0.5f * offset / kInputSafeZone, 0.0f, 1.0f);
}

void HitErrorBar::Awake() {
    SceneObject& self = GetSceneObject();
    for (const Band& band : kBands)
        Strip(self, std::string("Band") + band.name, 0.5f - band.reach * 0.5f, 0.5f + band.reach * 0.5f, 1.0f,
              band.colour);
    Strip(self, "Centre", 0.5f - kTickWidth * 0.25f, 0.5f + kTickWidth * 0.25f, kTickReach, Color::White());
    for (int i = 0; i < kCapacity; ++i) {
        Image& tick = Strip(self, "Tick" + std::to_string(i), 0.5f, 0.5f, kTickReach, Color::Clear());
        tick.GetSceneObject().SetActive(false);
        _ticks[static_cast<std::size_t>(i)] = &tick;
    }
}

void HitErrorBar::Start() {
    if (!match || !match->noteInputAccuracy) {
        Log::Error("[HitErrorBar] | Start | no match state with a judgement event assigned");
        return;
    }
    match->noteInputAccuracy->AddListener(Listener<&HitErrorBar::OnNoteAccuracy>());
}

void HitErrorBar::OnNoteAccuracy() {
    const NoteInputAccuracyEvent& judgement = *match->noteInputAccuracy;
    if (judgement.data < InputResult::Shit || judgement.data > InputResult::Sick) return;
    if (judgement.key < 0 || judgement.key > kLastPlayerLane || !judgement.note) return;
    _ring[static_cast<std::size_t>(_next)] = {judgement.offset, GetTime().time};
    _next = (_next + 1) % kCapacity;
    _count = std::min(_count + 1, kCapacity);
    Image* tick = _ticks[static_cast<std::size_t>(Slot(0))];
    if (!tick) return;
    auto* rect = tick->GetSceneObject().GetComponent<RectTransform>();
    const float across = Across(judgement.offset);
    rect->anchorMin.x = across - kTickWidth * 0.5f;
    rect->anchorMax.x = across + kTickWidth * 0.5f;
    tick->GetSceneObject().SetActive(true);
}

float HitErrorBar::OffsetAt(int age) const {
    return age >= 0 && age < _count ? _ring[static_cast<std::size_t>(Slot(age))].offset : 0.0f;
}

const Image* HitErrorBar::TickAt(int age) const {
    return age >= 0 && age < _count ? _ticks[static_cast<std::size_t>(Slot(age))] : nullptr;
}

void HitErrorBar::Update() {
    const double now = GetTime().time;
    for (int age = 0; age < _count; ++age) {
        Image* tick = _ticks[static_cast<std::size_t>(Slot(age))];
        if (!tick) continue;
        const Press& press = _ring[static_cast<std::size_t>(Slot(age))];
        const double left = 1.0 - (now - press.time) / kFadeSeconds;
        Color colour = TickColour(press.offset);
        // Every tick fades with its age; the newest stands out from the rest.
        colour.a = static_cast<float>(std::clamp(left, 0.0, 1.0)) * (age == 0 ? 1.0f : 0.75f);
        tick->color = colour;
    }
}

}  // namespace bopper
