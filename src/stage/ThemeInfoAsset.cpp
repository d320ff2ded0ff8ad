// Publishing a new stage.
#include "stage/ThemeInfoAsset.h"

#include "engine/log/Log.h"

#include <exception>

namespace bopper {

void ThemeInfoAsset::SetThemeInfo(ThemeInfo* themeInfo) {
    info = themeInfo;
    if (OnChangeTheme.Empty()) return;
    try {
        OnChangeTheme.Invoke();
    } catch (const std::exception& e) {
        Log::Warning(e.what());
    }
}

}  // namespace bopper
