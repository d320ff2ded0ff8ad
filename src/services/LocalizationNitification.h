// The reminders' texts: one text (LocalizationNotiData) and the table of them looked up by id
// (LocalizationNitification), filled by whoever sets up the reminder service.
#pragma once

#include <string>
#include <vector>

namespace bopper {

struct LocalizationNotiData {
    std::string id;
    std::string title;
    std::string content;
};

struct LocalizationNitification {
    std::vector<LocalizationNotiData> data;
};

}  // namespace bopper
