// FreePlayMenu: the free-play list — one entry per song of the authored catalogue
// "FreePlayModeData", in catalogue order, each with its title, icon and saved score; a missing
// catalogue leaves the list empty, quietly. The score shown is the catalogue's authored one or,
// when the player has done better, the player's best run of that song at any difficulty (so the
// list shows what the player achieved). The list scrolls when its entries do not fit, and follows
// the keyboard focus so that the focused entry is always in view. The menu sits on the panel that
// holds the list: Open and Close show and hide it.
//
// Holds (set by the scene): the entry template, the parent the entries go under, the asset roots,
// and (may be absent) the scroll view and the focus whose entry is kept in view.
// Reads: the stored best scores (GlobalData::SongGetBest).
#pragma once

#include "engine/core/Component.h"
#include "menus/FreePlayModeData.h"

#include <functional>
#include <vector>

namespace bopper {

class Component;
class FocusScope;
class FreePlaySongElement;
class Image;
class Resources;
class SceneObject;
class ScrollRect;

class FreePlayMenu : public Component {
public:
    // Makes one entry under the parent (the entry template).
    std::function<FreePlaySongElement*(SceneObject& parent)> elementBlock;
    SceneObject* elementsParent = nullptr;
    const Resources* resources = nullptr;
    ScrollRect* scrollRect = nullptr;
    FocusScope* focus = nullptr;
    // The focus's ring: hidden while the focused entry is scrolled (by the wheel or a drag) out of view.
    Image* focusRing = nullptr;

    const FreePlayModeData& data() const { return _data; }
    const std::vector<FreePlaySongElement*>& elements() const { return _elements; }

    void InjectData(const std::vector<FreePlaySongModel>& models);

    void Open();
    void Close();

protected:
    void Awake() override;
    void Update() override;

private:
    // The entry (a child of the parent) holding the focused element; null for none.
    const SceneObject* FocusedEntry(const Component* focused) const;
    // Scrolls just enough for `element` to show whole inside the view.
    void ScrollIntoView(const SceneObject& element);
    bool InView(const SceneObject& element) const;

    FreePlayModeData _data;
    std::vector<FreePlaySongElement*> _elements;
    const Component* _lastFocused = nullptr;
};

}  // namespace bopper
