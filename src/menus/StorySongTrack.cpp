// One row of a story week's song list.
#include "menus/StorySongTrack.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/FitOneLine.h"

#include <algorithm>
#include <cmath>

namespace bopper {

// Shows one song's name, lock mark and unavailable reason, and scales the row when a long week
// needs lower ones. The full reason is kept in _reason, because the label may hold only a
// shortened form and has to be fitted again whenever its font changes. A missing label or lock
// mark is skipped.
void StorySongTrack::Init(const std::string& trackName, bool isUnlocked) {
    if (_trackName) {
        const auto* rect = _trackName->GetSceneObject().GetComponent<RectTransform>();
        _trackName->text = rect ? FitOneLine(trackName, rect->Size().x, _trackName->fontSize) : trackName;
    }
    if (_trackIconLock) _trackIconLock->SetActive(!isUnlocked);
}

void StorySongTrack::SetUnavailableReason(const std::string& reason) {
    _reason = reason;
    if (!_trackUnavailable) return;
    _trackUnavailable->GetSceneObject().SetActive(!reason.empty());
    const auto* rect = _trackUnavailable->GetSceneObject().GetComponent<RectTransform>();
    // Without a rectangle to measure, the reason is fitted to 400 units.
    const float width = rect ? rect->Size().x : 400.0f;
    _trackUnavailable->text = reason.empty() ? std::string() : FitOneLine(reason, width, _trackUnavailable->fontSize);
}

void StorySongTrack::FitHeight(float height, float fullHeight) {
    if (auto* rect = GetSceneObject().GetComponent<RectTransform>()) rect->sizeDelta.y = height;
    // Capped at 1, so a taller row never enlarges the fonts beyond the template's.
    const float share = fullHeight > 0.0f ? std::min(1.0f, height / fullHeight) : 1.0f;
    if (_trackName) {
        // The template's size is captured once, with 0 meaning not yet. Scaling the current size
        // instead would shrink the text further on each reuse of the row.
        if (_nameFont == 0) _nameFont = _trackName->fontSize;
        // At half height a 30 font becomes 15, while a 20 font would become 10 and is held at 12.
        _trackName->fontSize = std::max(12, static_cast<int>(std::lround(static_cast<float>(_nameFont) * share)));
    }
    if (_trackUnavailable) {
        if (_reasonFont == 0) _reasonFont = _trackUnavailable->fontSize;
        _trackUnavailable->fontSize =
            std::max(12, static_cast<int>(std::lround(static_cast<float>(_reasonFont) * share)));
        // Fits the full reason again at the new font size. The copy keeps the argument from
        // referring to _reason, which the call assigns.
        SetUnavailableReason(std::string(_reason));
    }
}

bool StorySongTrack::IsLockShown() const { return _trackIconLock && _trackIconLock->IsActiveSelf(); }

}  // namespace bopper
