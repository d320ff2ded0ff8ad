// The song-selection screen: its cards, the centre card's colours, the focus kept in view and the
// play press with its rewarded unlock.
#include "menus/SongSelectionMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/BackgroundFade.h"
#include "menus/DevTool.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "menus/MenuNotice.h"
#include "menus/SongSelectionElement.h"
#include "services/AdsService.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace bopper {

// Builds one card per listed song and keeps scroll position, focus and background colours in step.
// Awake makes the cards; Start then lays them out, measures them, restores the scroll offset and
// picks the first focus. A scroll recolours the backgrounds for the centre card and moves a focus
// that has left the view, while a focus change scrolls its card into view; _following keeps these
// two from setting each other off. A play press goes through the unavailable and locked checks,
// and perhaps a rewarded video, before PlaySong. The two statics carry the scroll offset and the
// last song pressed from one showing of the screen to the next.
float SongSelectionMenu::cacheCurContentPosY = 0.0f;
std::string SongSelectionMenu::cachePlayedSongId;

namespace {

// Rectangles that agree to within this (canvas units) count as touching.
constexpr float kSlack = 0.5f;

// A free function that looks up the entry scene when called, so the reward callback can use it
// after the menu itself is gone.
void PlaySong(const std::string& id, SongSelectionMode mode, float practiceRate) {
    EntryScene* entry = EntryScene::Instance();
    if (!entry) {
        Log::Error("[SongSelectionMenu] | OnElementBtnPlayClicked | no entry scene: " + id + " cannot start");
        return;
    }
    entry->ClickPlaySong(id, id, mode, ScreenType::SongSelectionMode, practiceRate);
}

const RectTransform* RectOf(const Component& component) {
    return component.GetSceneObject().GetComponent<RectTransform>();
}

}  // namespace

void SongSelectionMenu::Awake() {
    if (_focus) _focus->onFocusChanged.Add(Listener<&SongSelectionMenu::OnFocusChanged>());
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Add(Listener<&SongSelectionMenu::OnKey>());
    input.onControllerButton.Add(Listener<&SongSelectionMenu::OnControllerButton>());
    const GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) Log::Error("[SongSelectionMenu] | Awake | no GlobalDataManager: no song to list");
    static const std::vector<SongSelectionModel> none;
    // Without a manager an empty list still goes through InjectData, so that the note for an empty
    // list is shown.
    InjectData(data ? data->SongSelectionDataList() : none);
}

void SongSelectionMenu::OnDestroy() {
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Remove(Listener<&SongSelectionMenu::OnKey>());
    input.onControllerButton.Remove(Listener<&SongSelectionMenu::OnControllerButton>());
}

void SongSelectionMenu::InjectData(const std::vector<SongSelectionModel>& models) {
    if (!_elementBlock || !_elementsParent) {
        Log::Error("[SongSelectionMenu] | InjectData | no card template or content object: no card is made");
        return;
    }
    GlobalDataManager* data = GlobalDataManager::Instance();
    for (const SongSelectionModel& model : models) {
        SongSelectionElement& card = _elementBlock(*_elementsParent);
        // Equals the card's position in songSelectionElements, because it is taken just before the
        // push_back. CardIndexOf returns this number and other methods index the list with it, so
        // the two must stay in step.
        card.index = static_cast<int>(songSelectionElements.size());
        card.InjectData(model, Listener<&SongSelectionMenu::OnElementBtnPlayClicked>());
        // Has to follow the card's own InjectData, which hides the "unavailable" label and sets up
        // the selector that SetUnavailable then hides.
        if (data) {
            if (const std::string& reason = data->SongUnavailableReason(model.id()); !reason.empty())
                card.SetUnavailable(reason);
        }
        songSelectionElements.push_back(&card);
        // The card is switched on only once it is filled.
        card.GetSceneObject().SetActive(true);
    }
    if (_emptyList) _emptyList->SetActive(songSelectionElements.empty());
}

void SongSelectionMenu::OnElementBtnPlayClicked(const SongSelectionModel& model, SongSelectionMode mode,
                                                float practiceRate) {
    if (_clickSound && _clickSound->clip) _clickSound->Play();
    cachePlayedSongId = model.id();
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) {
        Log::Error("[SongSelectionMenu] | OnElementBtnPlayClicked | no GlobalDataManager: nothing is played");
        return;
    }
    if (const std::string& reason = data->SongUnavailableReason(model.id()); !reason.empty()) {
        Log::Warning("[SongSelectionMenu] | OnElementBtnPlayClicked | " + model.id() + " cannot be played: " + reason);
        return;
    }
    if (SongSelectionElement::IsLocked(model)) {
        if (!DevTool::IsDebug()) {
            AdsService* ads = AdsService::Instance();
            if (!ads) {
                Log::Error("[SongSelectionMenu] | OnElementBtnPlayClicked | no AdsService: " + model.id() + " stays locked");
                return;
            }
            // Only the reward unlocks and plays; a failed or closed video leaves the song locked,
            // and the notice says so. The close follows the reward too: then it says nothing.
            // The screen may be gone when they come: the callbacks hold the song and the
            // notice's liveness.
            if (_adNotice) _adNotice->Hide();
            auto rewarded = std::make_shared<bool>(false);
            auto tell = [notice = _adNotice, alive = _adNotice ? _adNotice->Token() : LivenessToken(), rewarded](
                            std::string message) {
                if (!*rewarded && notice && alive.IsAlive()) notice->Show(std::move(message));
            };
            ads->ShowRewardVideo(
                [id = model.id(), mode, practiceRate, rewarded] {
                    *rewarded = true;
                    if (GlobalDataManager* manager = GlobalDataManager::Instance())
                        manager->GlobalData().SongUnlock(id, true);
                    PlaySong(id, mode, practiceRate);
                },
                [tell, title = model.title()] {
                    tell("No ad could be shown right now: " + title + " stays locked.\nTry again later.");
                },
                [tell, title = model.title()] {
                    tell("Ad closed before the end: " + title + " stays locked.\nWatch to the end to unlock it.");
                },
                FireEventAdsData{.SongName = model.id(), .SongUnlockType = "rewarded"});
            return;
        }
        data->GlobalData().SongUnlock(model.id(), true);
    }
    PlaySong(model.id(), mode, practiceRate);
}

// Geometry ---------------------------------------------------------------------------------------

float SongSelectionMenu::ViewHeight() const {
    // The mask's rectangle is preferred, then the scroll area's viewport, then the scroll area
    // itself. With none of them the height is 0.
    const RectTransform* view = _mask ? RectOf(*_mask) : nullptr;
    if (!view && _scrollRect) view = _scrollRect->viewport ? _scrollRect->viewport : RectOf(*_scrollRect);
    return view ? view->CanvasRect().height : 0.0f;
}

float SongSelectionMenu::TopPadding() const { return _verticalLayoutGroup ? _verticalLayoutGroup->padding.top : 0.0f; }

float SongSelectionMenu::Pitch() const {
    // The distance from one card's top to the next one's. It relies on _elementSize, so Measure
    // must have run first.
    return _elementSize + (_verticalLayoutGroup ? _verticalLayoutGroup->spacing : 0.0f);
}

void SongSelectionMenu::Measure() {
    if (songSelectionElements.empty()) return;
    const RectTransform* first = RectOf(*songSelectionElements.front());
    _elementSize = first ? first->Size().y : 0.0f;
    // With a view 900 high, a top padding of 20 and a pitch of 220, (450 - 20) / 220 = 1.95, so
    // index 1 lies at the middle of an unscrolled list.
    const float pitch = Pitch();
    // The cards between the view's top and its middle, in the view's own units.
    _centerIndexOffset =
        pitch > 0.0f ? std::max(0, static_cast<int>(std::floor((ViewHeight() * 0.5f - TopPadding()) / pitch))) : 0;
}

int SongSelectionMenu::CenterIndex() const {
    if (songSelectionElements.empty()) return -1;
    const int last = static_cast<int>(songSelectionElements.size()) - 1;
    const float pitch = Pitch();
    // Without a usable pitch or a scroll area, the index for the unscrolled list serves. The
    // negated test also catches a pitch that is not a number.
    if (!(pitch > 0.0f) || !_scrollRect) return std::min(_centerIndexOffset, last);
    // The view's middle in the list's own coordinates, from the first card's top. Scrolled by 330
    // with the sizes above: 330 + 450 - 20 = 760, and 760 / 220 = 3.45 gives card 3.
    const float middle = _scrollRect->ContentOffset() + ViewHeight() * 0.5f - TopPadding();
    // Clamped because the middle may lie in the padding above the first card or beyond the last.
    return std::clamp(static_cast<int>(std::floor(middle / pitch)), 0, last);
}

bool SongSelectionMenu::FullyInView(int index) const {
    if (index < 0 || index >= static_cast<int>(songSelectionElements.size()) || !_scrollRect) return false;
    const RectTransform* view = _mask ? RectOf(*_mask) : RectOf(*_scrollRect);
    const RectTransform* card = RectOf(*songSelectionElements[static_cast<std::size_t>(index)]);
    if (!view || !card) return false;
    const Rect v = view->CanvasRect(), c = card->CanvasRect();
    // y grows upwards, so c.y is the card's lower edge. ScrollIntoView allows the same slack, so a
    // card it leaves alone counts as in view here.
    return c.y >= v.y - kSlack && c.y + c.height <= v.y + v.height + kSlack;
}

int SongSelectionMenu::CardIndexOf(const Component& element) const {
    for (const SceneObject* o = &element.GetSceneObject(); o; o = o->Parent()) {
        // Climbs until it reaches a direct child of the content object, which is where cards sit.
        // An element outside the list, such as the back button, ends in -1.
        if (o->Parent() != _elementsParent) continue;
        const auto* card = o->GetComponent<SongSelectionElement>();
        return card ? card->index : -1;
    }
    return -1;
}

// Start and scrolling ----------------------------------------------------------------------------

void SongSelectionMenu::Start() {
    // The cards were just made: laid out now, so the list has its height before it is moved.
    if (_verticalLayoutGroup) _verticalLayoutGroup->Layout();
    if (songSelectionElements.empty()) {
        // With no card to press, the back button is the only place for the focus.
        if (_focus && _btnBack) _focus->firstSelected = _btnBack;
        return;
    }
    Measure();
    const int last = static_cast<int>(songSelectionElements.size()) - 1;
    if (_bgLayer1Fade)
        _bgLayer1Fade->FadeTo(songSelectionElements[static_cast<std::size_t>(std::min(_centerIndexOffset, last))]
                                  ->model()
                                  .backgroundColor());
    if (!_scrollRect) return;
    // Added before the offset is restored, so that a change this causes already reaches
    // OnScrollChanged.
    _scrollRect->onValueChanged.Add(Listener<&SongSelectionMenu::OnScrollChanged>());
    _scrollRect->SetContentOffset(cacheCurContentPosY);
    // The first focus: the play button of the song played last when its card is in view, else
    // one on the card in view nearest the middle, so that the list stays where it was left.
    if (!_focus) return;
    // The fallback when no card in view has a button that can be pressed.
    _focus->firstSelected = _btnBack;
    auto playable = [this](int index) -> Button* {
        Button* play = songSelectionElements[static_cast<std::size_t>(index)]->ShownPlayButton();
        return FullyInView(index) && FocusScope::IsSelectable(play) ? play : nullptr;
    };
    for (int index = 0; index <= last && !cachePlayedSongId.empty(); ++index) {
        if (songSelectionElements[static_cast<std::size_t>(index)]->model().id() != cachePlayedSongId) continue;
        if (Button* play = playable(index)) {
            _focus->firstSelected = play;
            return;
        }
        // The last song was found but cannot take the focus, so looking further is pointless and
        // the search by distance takes over.
        break;
    }
    const int centre = CenterIndex();
    for (int step = 0; step <= last; ++step) {
        // Goes outwards from the centre, the earlier card first: with centre 4 the order is 4, 3,
        // 5, 2, 6. Going up to `last` steps covers the whole list from any centre.
        for (int index : {centre - step, centre + step}) {
            if (index < 0 || index > last) continue;
            if (Button* play = playable(index)) {
                _focus->firstSelected = play;
                return;
            }
        }
    }
}

void SongSelectionMenu::OnScrollChanged(float /*position*/) {
    if (songSelectionElements.empty() || !_scrollRect) return;
    // Measured again at each scroll, as the cards' or the view's size may have changed since
    // Start.
    Measure();
    // CenterIndex cannot be -1 here, since an empty list has already returned.
    const SongSelectionModel& centre = songSelectionElements[static_cast<std::size_t>(CenterIndex())]->model();
    if (_bgLayer1Fade) _bgLayer1Fade->FadeTo(centre.backgroundColor());
    if (_bgLayer2Fade) _bgLayer2Fade->FadeTo(centre.backgroundColorLayer2());
    // Kept in a static so that the next menu's Start can restore the same position.
    cacheCurContentPosY = _scrollRect->ContentOffset();
    KeepFocusInView();
}

void SongSelectionMenu::ScrollIntoView(int index) {
    if (index < 0 || index >= static_cast<int>(songSelectionElements.size()) || !_scrollRect) return;
    const RectTransform* view = _mask ? RectOf(*_mask) : RectOf(*_scrollRect);
    const RectTransform* card = RectOf(*songSelectionElements[static_cast<std::size_t>(index)]);
    if (!view || !card) return;
    const Rect v = view->CanvasRect(), c = card->CanvasRect();
    const float gap = _verticalLayoutGroup ? _verticalLayoutGroup->spacing : 0.0f;
    float offset = _scrollRect->ContentOffset();
    // For a view from 0 to 900 and a card from 850 to 1050 with a gap of 20, the offset drops by
    // 1050 - 900 + 20 = 170, which leaves the card one gap inside the edge.
    if (c.y + c.height > v.y + v.height + kSlack)
        offset -= (c.y + c.height) - (v.y + v.height) + gap;  // above the view: the content comes down
    else if (c.y < v.y - kSlack)
        offset += v.y - c.y + gap;  // below it: the content goes up
    else
        return;
    _scrollRect->SetContentOffset(offset);
}

void SongSelectionMenu::OnFocusChanged(Component& element) {
    // Scrolling reports back through OnScrollChanged to KeepFocusInView, which would move the
    // focus again; the flag stops that while this scroll runs, and also ignores focus changes
    // KeepFocusInView makes itself.
    if (_following) return;
    _following = true;
    // For an element on no card the index is -1, and ScrollIntoView then does nothing.
    ScrollIntoView(CardIndexOf(element));
    _following = false;
}

void SongSelectionMenu::KeepFocusInView() {
    if (_following || !_focus) return;
    Component* focused = _focus->Focused();
    const int at = focused ? CardIndexOf(*focused) : -1;
    // A focus outside the list, or on a card still wholly in view, is left where it is.
    if (at < 0 || FullyInView(at)) return;
    const int last = static_cast<int>(songSelectionElements.size()) - 1;
    // Counterpart needs the card being left, to tell which of its buttons had the focus.
    const SongSelectionElement& from = *songSelectionElements[static_cast<std::size_t>(at)];
    // The card in view nearest to the one left, looked for from the middle outwards when the
    // view holds no whole card.
    const int start = std::clamp(at, 0, last);
    _following = true;
    for (int step = 0; step <= last; ++step) {
        for (int index : {start - step, start + step}) {
            if (index < 0 || index > last || !FullyInView(index)) continue;
            // A card with nothing to press gives null, and the search goes on to the next nearest.
            if (Component* same = songSelectionElements[static_cast<std::size_t>(index)]->Counterpart(focused, from)) {
                // Raises OnFocusChanged, which returns at once because _following is set, so the
                // list does not jump under a player who is scrolling.
                _focus->Focus(*same);
                _following = false;
                return;
            }
        }
    }
    _following = false;
}

void SongSelectionMenu::Page(float views) {
    if (!_scrollRect) return;
    // A view's height less one card, so the card at the edge stays in sight.
    const float step = std::max(Pitch(), ViewHeight() - Pitch());
    _scrollRect->SetContentOffset(_scrollRect->ContentOffset() + views * step);
}

void SongSelectionMenu::JumpTo(int index, float offset) {
    if (index >= 0 && index < static_cast<int>(songSelectionElements.size())) {
        Component* focused = _focus->Focused();
        const int at = focused ? CardIndexOf(*focused) : -1;
        // Focused first, so that the scroll that follows finds the focus already in view and
        // leaves it there, rather than taking it to the card nearest the one left.
        const SongSelectionElement& to = *songSelectionElements[static_cast<std::size_t>(index)];
        const SongSelectionElement& from = at >= 0 ? *songSelectionElements[static_cast<std::size_t>(at)] : to;
        if (Component* same = to.Counterpart(at >= 0 ? focused : nullptr, from)) _focus->Focus(*same);
    }
    _scrollRect->SetContentOffset(offset);
}

void SongSelectionMenu::OnKey(const KeyEvent& event) {
    if (!event.down || !_focus || !_focus->TakesKeys()) return;
    switch (event.key) {
        case Key::PageUp: Page(-1.0f); break;
        case Key::PageDown: Page(1.0f); break;
        case Key::Home:
            if (_scrollRect) JumpTo(0, 0.0f);
            break;
        case Key::End:
            if (_scrollRect) JumpTo(static_cast<int>(songSelectionElements.size()) - 1, _scrollRect->ScrollRange());
            break;
        default: break;
    }
}

void SongSelectionMenu::OnControllerButton(const ControllerButtonEvent& event) {
    if (!event.down || !_focus || !_focus->TakesKeys()) return;
    // The shoulder buttons do what PageUp and PageDown do, under the same focus condition.
    if (event.button == ControllerButton::LeftShoulder) Page(-1.0f);
    if (event.button == ControllerButton::RightShoulder) Page(1.0f);
}

}  // namespace bopper
