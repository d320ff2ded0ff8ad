// ThemeInfoAsset: publishes the stage set up for the match (its characters, stage
// and camera marks) to whoever needs it, when the stage is dressed.
#pragma once

#include "engine/assets/Asset.h"
#include "engine/events/ListenerList.h"

namespace bopper {

struct ThemeInfo;

class ThemeInfoAsset : public Asset {
public:
    ThemeInfo* info = nullptr;
    ListenerList<void()> OnChangeTheme;

    // Stores `themeInfo`, then tells the listeners; a listener's failure is logged as a warning.
    void SetThemeInfo(ThemeInfo* themeInfo);
    void RemoveAllListeners() { OnChangeTheme.Clear(); }

    std::string_view TypeName() const override { return "ThemeInfoAsset"; }
};

}  // namespace bopper
