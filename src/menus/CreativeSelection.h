// CreativeSelection: what the creative screen's four selectors share — a list paged by previous
// and next buttons, wrapping at both ends: an index below 0 becomes the last entry, one past the
// end the first. When created, a selector loads its list; a list it cannot load binds no button
// and shows nothing (the buttons then cannot be pressed). An empty list shows nothing either.
//
// The choice is kept for the rest of the run under `rememberAs` (GlobalDataManager), so that the
// screen shows it again when the entry scene is loaded after a match.
//
// Holds (set by the scene): the previous and next buttons; `rememberAs` (empty: not kept).
#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <string>

namespace bopper {

class Button;

class CreativeSelection : public Component {
public:
    Button* _btnPrev = nullptr;
    Button* _btnNext = nullptr;
    std::string rememberAs;

    int curIndex() const { return _curIndex; }
    // Wraps `index` into the list as above and shows the entry there.
    void SetCurIndex(int index);
    // The list was loaded and holds an entry to show.
    bool HasEntry() const { return _loaded && Count() > 0; }

    void OnPrevClicked() { SetCurIndex(_curIndex - 1); }
    void OnNextClicked() { SetCurIndex(_curIndex + 1); }

protected:
    void Awake() override;

    // Loads the list; false (with its error logged) when it cannot.
    virtual bool Load() = 0;
    virtual std::size_t Count() const = 0;
    virtual int StartIndex() const { return 0; }
    // Shows the entry at `index` (within the list), or nothing for -1.
    virtual void Show(int index) = 0;

private:
    int _curIndex = 0;
    bool _loaded = false;
    bool _awake = false;
};

}  // namespace bopper
