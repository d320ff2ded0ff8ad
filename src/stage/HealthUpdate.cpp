// The health bar: fill, knob and icon states from the health value.
#include "stage/HealthUpdate.h"

#include <charconv>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/reflect/RawValue.h"
#include "variables/VEvent.h"

namespace bopper {
void HealthUpdate::Start() {
    if (!health || !health->onChange) {
        Log::Error("[HealthUpdate] | Start | no health value with a change event assigned");
        return;
    }
    health->onChange->AddListener(Listener<&HealthUpdate::RefreshScore>());
}

void HealthUpdate::SetHealthIcon(const Sprite* p1Fun, const Sprite* p1Sad, const Sprite* p2Fun,
                                 const Sprite* p2Sad) {
    if (_iconPlayer1Fun) _iconPlayer1Fun->sprite = p1Fun;
    if (_iconPlayer1Sad) _iconPlayer1Sad->sprite = p1Sad;
    if (_iconPlayer2Fun) _iconPlayer2Fun->sprite = p2Fun;
    if (_iconPlayer2Sad) _iconPlayer2Sad->sprite = p2Sad;
}

void HealthUpdate::RefreshScore() {
    if (!health) return;
    const float value = health->Value();
    // Formatted on the stack: the bar redraws at every health change, many times a song.
    char line[48] = "RefreshScore: ";
    constexpr std::size_t prefix = sizeof("RefreshScore: ") - 1;
    const auto written = std::to_chars(line + prefix, line + sizeof line, value);
    Log::Info(std::string_view(line, static_cast<std::size_t>(written.ptr - line)));
    const float share = value * 0.5f;        // 0 to 1
    const float fill = share * 0.8f + 0.1f;  // 0.1 to 0.9: the bar never empties or fills up
    if (progressImage) progressImage->SetFillAmount(fill);
    // A singer left with less than a quarter of the bar looks beaten: the player below health
    // 0.5, the opponent above 1.5.
    if (_vsPlayer1) _vsPlayer1->state(share < 0.25f ? 1 : 0);
    if (_vsPlayer2) _vsPlayer2->state(share > 0.75f ? 1 : 0);
    if (knob) {
        // The player's side grows from the right, so the divider moves left as health rises.
        const Vector2 anchor{1.0f - fill, 0.0f};
        knob->anchorMin = anchor;
        knob->anchorMax = anchor;
    }
}

}  // namespace bopper
