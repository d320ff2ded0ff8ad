// JSON field table of the remote configuration; its song and week lists are read row by row.
#include "menus/FirebaseConfigManager.h"

#include "menus/CatalogueEntries.h"

namespace bopper {
namespace {

// A list member whose rows are read one at a time: a row that does not fit is skipped with a
// warning instead of making the whole document unreadable (which would drop every row and the
// tunables with them).
template <class Row>
reflect::FieldInfo<FirebaseConfigManager> RowList(std::string name, std::vector<Row> FirebaseConfigManager::*member) {
    reflect::FieldInfo<FirebaseConfigManager> field = reflect::Field(name, member);
    field.read = [member, where = "[FirebaseConfigManager] | " + name](const nlohmann::json& j,
                                                                        FirebaseConfigManager& c) {
        if (!j.is_null() && !j.is_array()) reflect::ThrowJsonType(j, "list");
        c.*member = ReadCatalogueEntries<Row>(j, where, [](const Row& row) -> std::string {
            return row.Id.empty() ? "it has no Id" : "";
        });
    };
    return field;
}

}  // namespace

const reflect::ClassInfo<FirebaseConfigManager>& FirebaseConfigManager::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<FirebaseConfigManager> info{
        Field("config", &FirebaseConfigManager::config),
        RowList("songMode", &FirebaseConfigManager::songMode),
        RowList("storyMode", &FirebaseConfigManager::storyMode),
    };
    return info;
}

}  // namespace bopper
