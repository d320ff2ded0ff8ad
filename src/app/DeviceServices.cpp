// The reminder service's texts and set-up, and the location service's.
#include "app/DeviceServices.h"

namespace bopper {

// Fills the table of reminder texts and sets up two components on a services object the caller
// passes in. Each start function returns a reference to the component it added.
LocalizationNitification ReminderTexts() {
    LocalizationNitification table;
    table.data = {
        {"noti_8_hours", "The stage lights are still warm", "Your rival is humming the next tune. Come back and answer it!"},
        {"noti_12_hours", "Ready for an encore?", "The crowd is waiting for your next duel on the stage."},
        {"noti_72_hours", "We miss your moves!", "Three days off the stage... Jump back in and show them your rhythm."},
    };
    return table;
}

LocalPushService& StartLocalPushService(SceneObject& services, const Settings& settings) {
    LocalPushService& push = services.AddComponent<LocalPushService>();
    push.CHANNEL_ID = kReminderChannelId;
    push.SetPlatform(LocalNotifications::Open(settings));
    // Init comes last: it cancels what an earlier run scheduled, which needs the platform set
    // above.
    push.Init(ReminderTexts());
    return push;
}

LocationService& StartLocationService(SceneObject& services) {
    LocationService& location = services.AddComponent<LocationService>();
    // The address must be in place before the next frame, when the service starts its lookup.
    location.ReadAddressFromSettings();
    return location;
}

}  // namespace bopper
