// The developer switches on the stored settings: two stored as floats, two as integers.
#include "menus/DevTool.h"

#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"

#include <string_view>

namespace bopper {
namespace {

constexpr std::string_view kOwner = "DevTool";

// On only when exactly 1.0 is stored; another number reads off and is reported.
bool ReadFloatSwitch(std::string_view key) {
    float value = StoredSettings::GetFloat(kOwner, key, 0.0f);
    if (value != 0.0f && value != 1.0f) StoredSettings::ReportBadValue(kOwner, key, "is neither 1.0 nor 0.0; the switch reads off");
    return value == 1.0f;
}

bool ReadIntSwitch(std::string_view key) {
    int value = StoredSettings::GetInt(kOwner, key, 0);
    if (value != 0 && value != 1) StoredSettings::ReportBadValue(kOwner, key, "is neither 1 nor 0; the switch reads off");
    return value == 1;
}

void WriteFloatSwitch(std::string_view key, bool on) {
    StoredSettings::SetFloat(key, on ? 1.0f : 0.0f);
    StoredSettings::Save();
}

void WriteIntSwitch(std::string_view key, bool on) {
    StoredSettings::SetInt(key, on ? 1 : 0);
    StoredSettings::Save();
}

}  // namespace

namespace {
std::optional<bool> gAutoPlayThisRun;
}  // namespace

bool DevTool::IsAutoPlay() { return gAutoPlayThisRun ? *gAutoPlayThisRun : ReadFloatSwitch(StoredKeys::IS_AUTO_PLAY); }
void DevTool::OverrideAutoPlayForThisRun(std::optional<bool> on) { gAutoPlayThisRun = on; }
void DevTool::SetIsAutoPlay(bool on) { WriteFloatSwitch(StoredKeys::IS_AUTO_PLAY, on); }

bool DevTool::IsDebug() { return ReadFloatSwitch(StoredKeys::IS_DEBUG); }
void DevTool::SetIsDebug(bool on) { WriteFloatSwitch(StoredKeys::IS_DEBUG, on); }

bool DevTool::IsDisableAdsAndroid() { return ReadIntSwitch(StoredKeys::IS_DISABLE_ADS_ANDROID); }
void DevTool::SetIsDisableAdsAndroid(bool on) { WriteIntSwitch(StoredKeys::IS_DISABLE_ADS_ANDROID, on); }

bool DevTool::IsOverloadFireBaseConfig() { return ReadIntSwitch(StoredKeys::IsOverloadFireBaseConfig); }
void DevTool::SetIsOverloadFireBaseConfig(bool on) { WriteIntSwitch(StoredKeys::IsOverloadFireBaseConfig, on); }

}  // namespace bopper
