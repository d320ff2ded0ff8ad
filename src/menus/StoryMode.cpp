// JSON field table of a remote story-week row.
#include "menus/StoryMode.h"

namespace bopper {

const reflect::ClassInfo<StoryMode>& StoryMode::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<StoryMode> info{
        Field("Id", &StoryMode::Id),
        Field("Title", &StoryMode::Title),
        Field("SongList", &StoryMode::SongList),
    };
    return info;
}

}  // namespace bopper
