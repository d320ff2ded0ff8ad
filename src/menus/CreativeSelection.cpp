// The wrapping index of the creative screen's selectors.
#include "menus/CreativeSelection.h"

#include "engine/ui/Button.h"
#include "menus/GlobalDataManager.h"

#include <optional>

namespace bopper {

// Pages through a list that a subclass loads, counts and shows. Awake runs its body once: it loads
// the list, binds the buttons and restores the kept index, or the subclass's start index. Each
// later move goes through SetCurIndex, which wraps the index, keeps it and then shows it.
void CreativeSelection::Awake() {
    if (_awake) return;
    _awake = true;
    _loaded = Load();
    if (!_loaded) {
        for (Button* button : {_btnPrev, _btnNext})
            if (button) button->interactable = false;
        Show(-1);
        return;
    }
    if (_btnPrev) _btnPrev->onClick.Add(Listener<&CreativeSelection::OnPrevClicked>());
    if (_btnNext) _btnNext->onClick.Add(Listener<&CreativeSelection::OnNextClicked>());
    std::optional<int> kept;
    if (GlobalDataManager* data = GlobalDataManager::Instance(); data && !rememberAs.empty())
        kept = data->CreativeChoice(rememberAs);
    SetCurIndex(kept.value_or(StartIndex()));
}

void CreativeSelection::SetCurIndex(int index) {
    const auto count = static_cast<int>(Count());
    if (!_loaded || count == 0) {
        _curIndex = 0;
        Show(-1);
        return;
    }
    // With three entries, -1 becomes 2 and 3 becomes 0. A kept index of 7 also becomes 0.
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    _curIndex = index;
    if (GlobalDataManager* data = GlobalDataManager::Instance(); data && !rememberAs.empty())
        data->SetCreativeChoice(rememberAs, index);
    Show(index);
}

}  // namespace bopper
