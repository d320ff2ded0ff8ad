// DesktopNotifier: shows a reminder through the desktop's notification service (libnotify, over
// the D-Bus session bus). Where there is no session bus (a console, CI) or the service refuses,
// one warning says so for the whole run, and reminders are no longer offered to it; nothing fails.
#pragma once

#include "engine/device/LocalNotifications.h"

#include <string>

namespace bopper {

class DesktopNotifier {
public:
    // The display LocalNotifications uses by default.
    static LocalNotifications::Display Display();
    // Shows `notification`; false (the warning logged, once a run) when it could not.
    static bool Show(const LocalNotification& notification);
    // Whether a session bus is there to reach the service by: DBUS_SESSION_BUS_ADDRESS, or the
    // bus socket in XDG_RUNTIME_DIR.
    static bool HasSessionBus();
    // Forgets that the service failed (tests run several cases in one process).
    static void ResetForTests();
};

}  // namespace bopper
