// Publishing a new stage.
#include "stage/ThemeInfoAsset.h"

#include "engine/log/Log.h"

#include <exception>
#include <vector>

namespace bopper {

void ThemeInfoAsset::SetThemeInfo(ThemeInfo* themeInfo) {
    info = themeInfo;
    if (OnChangeTheme.Empty()) return;
    // Each listener on its own, so one failing listener does not keep the stage from the rest.
    // A copy, because a listener may change the list; this runs once per stage set-up.
    std::vector<ListenerList<void()>::Listener> listeners;
    listeners.reserve(OnChangeTheme.Count());
    OnChangeTheme.ForEach([&](const auto& l) { listeners.push_back(l); });
    for (const auto& listener : listeners) {
        if (!listener.IsAlive()) continue;
        try {
            listener();
        } catch (...) {
            Log::Warning(Log::Describe(std::current_exception()));
        }
    }
}

}  // namespace bopper
