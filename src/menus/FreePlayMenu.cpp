// The free-play list.
#include "menus/FreePlayMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/FreePlaySongElement.h"
#include "menus/GlobalDataManager.h"

#include <algorithm>

namespace bopper {
namespace {

// Fills the list once and then keeps it in step with the focus. Awake loads the catalogue, raises
// each score to the player's best and passes the models to InjectData, which creates the entries.
// Each Update maps the focused component to its entry, scrolls when the focus has changed and
// decides whether the ring shows.
const RectTransform* ViewOf(const ScrollRect& scroll) {
    return scroll.viewport ? scroll.viewport : scroll.GetSceneObject().GetComponent<RectTransform>();
}

}  // namespace

void FreePlayMenu::Awake() {
    if (!resources) {
        Log::Error("[FreePlayMenu] | no asset roots set: the free-play list stays empty");
        return;
    }
    _data = FreePlayModeData::Load(*resources);
    // A copy, so the raised scores reach the entries while _data keeps the authored ones.
    std::vector<FreePlaySongModel> models = _data.dataList();
    if (GlobalDataManager* manager = GlobalDataManager::Instance()) {
        for (FreePlaySongModel& model : models) {
            int best = model.savedScore();
            // The authored score takes part in the maximum: authored 500 with bests of 0, 800 and
            // 300 shows 800.
            for (SongSelectionMode mode : {SongSelectionMode::easy, SongSelectionMode::normal, SongSelectionMode::hard})
                best = std::max(best, manager->GlobalData().SongGetBest(model.id(), mode));
            model.SetSavedScore(best);
        }
    }
    InjectData(models);
}

// Entries are appended and earlier ones stay, so a second call lengthens the list.
void FreePlayMenu::InjectData(const std::vector<FreePlaySongModel>& models) {
    if (!elementBlock || !elementsParent) {
        if (!models.empty()) Log::Error("[FreePlayMenu] | InjectData | no entry template or parent: nothing is listed");
        return;
    }
    for (const FreePlaySongModel& model : models) {
        FreePlaySongElement* element = elementBlock(*elementsParent);
        if (!element) continue;
        element->GetSceneObject().SetActive(true);
        element->InjectData(model);
        _elements.push_back(element);
    }
}

void FreePlayMenu::Open() { GetSceneObject().SetActive(true); }

void FreePlayMenu::Close() { GetSceneObject().SetActive(false); }

void FreePlayMenu::Update() {
    if (!focus || !scrollRect) return;
    const Component* focused = focus->Focused();
    const SceneObject* entry = FocusedEntry(focused);
    // Only a focus that moved (by keys) onto an entry scrolls the list; the wheel and drags are left alone.
    if (focused != _lastFocused) {
        // Remembered even when the focus is outside the list, so returning to the same entry
        // scrolls to it again.
        _lastFocused = focused;
        if (entry) ScrollIntoView(*entry);
    }
    // Checked on every update, since the list can move under an unchanged focus. A focus outside
    // the list keeps its ring.
    if (focusRing) focusRing->SetEnabled(!entry || InView(*entry));
}

const SceneObject* FreePlayMenu::FocusedEntry(const Component* focused) const {
    if (!focused || !elementsParent) return nullptr;
    // Climbs from the focused object to the direct child of the parent, so a button nested inside
    // an entry still finds that entry.
    for (const SceneObject* o = &focused->GetSceneObject(); o; o = o->Parent())
        if (o->Parent() == elementsParent) return o;
    return nullptr;
}

bool FreePlayMenu::InView(const SceneObject& element) const {
    const auto* rect = element.GetComponent<RectTransform>();
    const RectTransform* view = ViewOf(*scrollRect);
    if (!rect || !view) return true;
    const Rect r = rect->CanvasRect(), v = view->CanvasRect();
    // Half a unit of tolerance, so rounding does not hide the ring of an entry lying flush with an
    // edge.
    constexpr float kSlack = 0.5f;
    return r.y >= v.y - kSlack && r.y + r.height <= v.y + v.height + kSlack;
}

void FreePlayMenu::ScrollIntoView(const SceneObject& element) {
    const auto* rect = element.GetComponent<RectTransform>();
    const RectTransform* view = ViewOf(*scrollRect);
    if (!rect || !view) return;
    // Y grows upwards here, so the top edge is y plus height. With a view from 0 to 400, an entry
    // whose bottom is at -60 adds 60 to the offset, and one whose top is at 430 takes 30 off.
    const Rect r = rect->CanvasRect(), v = view->CanvasRect();
    const float top = r.y + r.height, viewTop = v.y + v.height;
    // Offsets grow as the content moves up, towards the list's end.
    if (top > viewTop)
        scrollRect->SetContentOffset(scrollRect->ContentOffset() - (top - viewTop));
    else if (r.y < v.y)
        scrollRect->SetContentOffset(scrollRect->ContentOffset() + (v.y - r.y));
}

}  // namespace bopper
