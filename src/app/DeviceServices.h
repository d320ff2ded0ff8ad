// The services that reach the device — reminder notifications and the player's country — added to
// the persistent services object and started, each by one call that the start-up can make.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/storage/Settings.h"
#include "services/LocalPushService.h"
#include "services/LocationService.h"

#include <string_view>

namespace bopper {

// The channel the game's reminders are sent on.
inline constexpr std::string_view kReminderChannelId = "bopper_reminders";

// The game's three reminder texts ("noti_8_hours", "noti_12_hours", "noti_72_hours").
LocalizationNitification ReminderTexts();

// Adds a LocalPushService to `services`, with the reminders stored beside `settings` (which must
// outlive it) and the game's texts, and initialises it: reminders scheduled by an earlier run are
// cancelled, and each pause from now on schedules the three reminders.
LocalPushService& StartLocalPushService(SceneObject& services, const Settings& settings);

// Adds a LocationService to `services` with the address from the bound settings; the lookup
// runs once, when the service starts (the next frame).
LocationService& StartLocationService(SceneObject& services);

}  // namespace bopper
