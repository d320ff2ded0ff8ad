// SongSelectionMenu: the song-selection screen of the entry scene — every listed song as a card in
// a vertical scroll list, the two background layers fading to the colours of the card at the
// middle of the view, and the play press: a locked song is unlocked for good by a rewarded
// advertisement (at once with the developer switch IsDebug), then played as a one-song session.
// The list's scroll position is kept for the whole process (cacheCurContentPosY), so a player
// coming back from a match finds the list where it was.
//
// Keys and controllers: the screen's focus moves among the cards' buttons by layout; the list
// scrolls to show the card the focus lands on, and a scroll by wheel, drag or page key that
// leaves the focused card out of view takes the focus to the same button of a card in view.
// Page Up / Page Down (a controller's shoulder buttons) scroll by a view's height, Home and End
// to the ends, taking the focus to the first or the last card.
//
// Holds (set by the scene, before the screen is first shown): the two background layers with
// their fades, `_elementBlock` (makes one card under the content object and returns it), the
// content object, the click sound (may be absent), the mask, the scroll view, the content's
// rectangle and its vertical layout, the screen's focus, its back button, the notice shown
// when there is no song to list and the one saying why a locked song stayed locked (both may be
// absent).
// Subscribes (when first shown): the focus's changes, the input system's keys and controller
// buttons; (when it starts) the scroll view's value changes.
// Calls out: GlobalData (unlock flags, scores), AdsService.ShowRewardVideo, DevTool.IsDebug,
// EntryScene.ClickPlaySong.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputEvents.h"
#include "menus/SongSelectionMode.h"
#include "menus/SongSelectionModel.h"

#include <functional>
#include <string>
#include <vector>

namespace bopper {

class AudioSource;
class BackgroundFade;
class Button;
class FocusScope;
class Image;
class Mask;
class MenuNotice;
class RectTransform;
class SceneObject;
class ScrollRect;
class SongSelectionElement;
class VerticalLayoutGroup;

class SongSelectionMenu : public Component {
public:
    // The content's vertical position (how far its top has moved above the view's top), kept
    // across scene loads for the whole process.
    static float cacheCurContentPosY;
    // The song whose play button was pressed last in the process: the focus goes back to it.
    static std::string cachePlayedSongId;

    Image* _backgroundLayer1 = nullptr;
    Image* _backgroundLayer2 = nullptr;
    // Each layer's running fade and its target colour.
    BackgroundFade* _bgLayer1Fade = nullptr;
    BackgroundFade* _bgLayer2Fade = nullptr;
    std::function<SongSelectionElement&(SceneObject& parent)> _elementBlock;
    SceneObject* _elementsParent = nullptr;
    AudioSource* _clickSound = nullptr;
    Mask* _mask = nullptr;
    ScrollRect* _scrollRect = nullptr;
    RectTransform* _layoutRect = nullptr;
    VerticalLayoutGroup* _verticalLayoutGroup = nullptr;
    FocusScope* _focus = nullptr;
    Button* _btnBack = nullptr;
    SceneObject* _emptyList = nullptr;
    // Says why a locked song stayed locked (its ad closed early or not shown); may be absent.
    MenuNotice* _adNotice = nullptr;

    // The cards, in list order.
    std::vector<SongSelectionElement*> songSelectionElements;

    // One card per song, in order, under the content object.
    void InjectData(const std::vector<SongSelectionModel>& models);
    // `practiceRate`: the card's rate, handed on to the session.
    void OnElementBtnPlayClicked(const SongSelectionModel& model, SongSelectionMode mode, float practiceRate = 1.0f);

    float ElementSize() const { return _elementSize; }
    // Cards from the top of the view to its middle, as of the last measure.
    int CenterIndexOffset() const { return _centerIndexOffset; }
    // The card at the middle of the view now, kept within the list; -1 without cards.
    int CenterIndex() const;
    // Scrolls the least that shows the whole card (and the gap beside it).
    void ScrollIntoView(int index);

protected:
    void Awake() override;
    void Start() override;
    // The input system outlives every screen.
    void OnDestroy() override;

private:
    void OnScrollChanged(float position);
    void OnFocusChanged(Component& element);
    void OnKey(const KeyEvent& event);
    void OnControllerButton(const ControllerButtonEvent& event);
    void Page(float views);
    // Home and End: the focus goes to the same button of card `index`, and the list to `offset`.
    void JumpTo(int index, float offset);
    // A scroll left the focused card (partly) out of view: the focus goes to a card in view.
    void KeepFocusInView();
    // The card holding `element`, or -1.
    int CardIndexOf(const Component& element) const;
    bool FullyInView(int index) const;
    float ViewHeight() const;
    float Pitch() const;
    float TopPadding() const;
    void Measure();

    float _elementSize = 0.0f;
    int _centerIndexOffset = 0;
    bool _following = false;
};

}  // namespace bopper
