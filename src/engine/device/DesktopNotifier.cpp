// DesktopNotifier on libnotify. Asked only when a reminder comes due, so the call's short wait on
// the bus never touches a steady frame.
#include "engine/device/DesktopNotifier.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"

#include <libnotify/notify.h>
#include <sys/stat.h>

#include <cstdlib>

namespace bopper {
namespace {

// Once the service is found missing or failing, it is not asked again this run.
bool gUnavailable = false;
bool gInitialised = false;

void GiveUp(const std::string& why) {
    if (gUnavailable) return;
    gUnavailable = true;
    Log::Warning("[LocalNotifications] | no desktop notification service (" + why +
                 "); reminders are not shown on the desktop this run");
}

}  // namespace

LocalNotifications::Display DesktopNotifier::Display() {
    return [](const LocalNotification& notification) { Show(notification); };
}

bool DesktopNotifier::HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat info{};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool DesktopNotifier::Show(const LocalNotification& notification) {
    if (gUnavailable) return false;
    // Without a bus, GLib could try to start one of its own: it is not asked at all.
    if (!HasSessionBus()) {
        GiveUp("no D-Bus session bus");
        return false;
    }
    if (!gInitialised) {
        if (!notify_init("Bopper")) {
            GiveUp("libnotify did not start");
            return false;
        }
        gInitialised = true;
    }
    NotifyNotification* shown = notify_notification_new(notification.title.c_str(), notification.text.c_str(),
                                                        notification.smallIcon.empty() ? nullptr : notification.smallIcon.c_str());
    GError* error = nullptr;
    const bool ok = notify_notification_show(shown, &error) != 0;
    g_object_unref(G_OBJECT(shown));
    if (!ok) {
        GiveUp(error ? JsonDocument::Printable(error->message, 200) : std::string("it did not answer"));
        if (error) g_error_free(error);
        return false;
    }
    return true;
}

void DesktopNotifier::ResetForTests() { gUnavailable = false; }

}  // namespace bopper
