// `bopper notifications`: the reminders scheduled in the data folder's settings.db, one a line.
#pragma once

#include <filesystem>
#include <optional>

namespace bopper {

struct NotificationsOptions {
    std::optional<std::filesystem::path> dataDir;  // default: the player's own
};

// Prints "ID  FIRE TIME (local)  TITLE: TEXT" lines by fire time, or "No reminders scheduled".
// Exit code 0; 1 when the stored reminders cannot be read (one line on stderr).
int Notifications(const NotificationsOptions& options);

}  // namespace bopper
