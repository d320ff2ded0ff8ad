// StorySongTrack: one row of a story week's song list — the song's name, the lock mark shown
// while the song is still locked, and, for a song that cannot be played at all, the reason why,
// kept to one line of its label.
//
// Holds (set by the row's template): the name label, the lock mark, the reason label (may be absent).
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace bopper {

class SceneObject;
class Text;

class StorySongTrack : public Component {
public:
    Text* _trackName = nullptr;
    SceneObject* _trackIconLock = nullptr;
    Text* _trackUnavailable = nullptr;

    // The label shows `trackName`; the lock mark shows exactly when the song is locked.
    void Init(const std::string& trackName, bool isUnlocked);
    // The reason the song cannot be played, shortened to one line; empty clears it.
    void SetUnavailableReason(const std::string& reason);

    // Makes the row `height` tall, its labels' fonts in proportion to `fullHeight` (the template's
    // own height), so that a long week's rows all fit.
    void FitHeight(float height, float fullHeight);

    bool IsLockShown() const;
    const std::string& UnavailableReason() const { return _reason; }

private:
    std::string _reason;
    int _nameFont = 0;
    int _reasonFont = 0;
};

}  // namespace bopper
