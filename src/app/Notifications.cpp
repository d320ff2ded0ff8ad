// Listing the stored reminders, read without changing the data folder.
#include "app/Notifications.h"

#include "engine/device/LocalNotifications.h"
#include "engine/resources/JsonDocument.h"
#include "engine/storage/DataFolders.h"
#include "services/LocalPushService.h"

#include <iostream>

namespace bopper {

// Resolves the data folder, reads the reminders from its settings.db and prints them in the order
// they come back. A failed read and an empty list are kept apart: the first has no value and
// returns 1, the second is a normal answer and returns 0.
int Notifications(const NotificationsOptions& options) {
    // Without a dataDir an empty path is passed on, which selects the player's own folder.
    const std::filesystem::path folder = DataFolders::ResolvePersistent(options.dataDir.value_or(std::filesystem::path{}));
    std::string why;
    const auto stored = LocalNotifications::ReadStored(folder / "settings.db", why);
    if (!stored) {
        // The reason goes to stderr, so stdout carries nothing but the listing.
        std::cerr << "notifications: the reminders in " << (folder / "settings.db").string()
                  << " cannot be read: " << why << "\n";
        return 1;
    }
    if (stored->empty()) {
        std::cout << "No reminders scheduled\n";
        return 0;
    }
    // Stored texts are printed as text, never as terminal controls.
    for (const LocalNotification& n : *stored)
        std::cout << n.id << "  " << LocalPushService::FormatFireTime(n.fireTime) << "  "
                  << JsonDocument::Printable(n.title, 200) << ": " << JsonDocument::Printable(n.text, 400) << "\n";
    return 0;
}

}  // namespace bopper
