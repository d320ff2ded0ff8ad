// ThemeInfoAsset: publishes the stage set up for the match (its characters, stage and camera
// marks) to whoever needs it, when the stage is dressed.
//
// Holds: `info`, the current ThemeInfo (owned by the match scene's Theme, which clears it when
// it goes); `OnChangeTheme`, the callbacks run on every SetThemeInfo.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/events/ListenerList.h"
#include "stage/ThemeInfo.h"

namespace bopper {

class ThemeInfoAsset : public Asset {
public:
    ThemeInfo* info = nullptr;
    ListenerList<void()> OnChangeTheme;

    // Stores `themeInfo`, then tells the listeners. A listener that throws is logged as a
    // warning with its message, and the others are still told.
    void SetThemeInfo(ThemeInfo* themeInfo);
    void RemoveAllListeners() { OnChangeTheme.Clear(); }

    std::string_view TypeName() const override { return "ThemeInfoAsset"; }
};

}  // namespace bopper
