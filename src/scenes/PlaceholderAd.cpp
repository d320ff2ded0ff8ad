// PlaceholderAd: the countdown, the two ways out and the full-screen card they sit on.
#include "scenes/PlaceholderAd.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "menus/SongSelectionModel.h"
#include "scenes/PanelParts.h"
#include "scenes/SpriteContent.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {
namespace {

// A frame longer than this (a stall, a window dragged) counts as this much of the countdown.
constexpr double kLongestStep = 0.25;

constexpr Color kBackdrop{0.03f, 0.02f, 0.07f, 1.0f};

}  // namespace

// Each Add here is paired with a Remove of the same listener in OnDestroy, so a subscription added
// to one must be added to the other.
void PlaceholderAd::Awake() {
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Add(Listener<&PlaceholderAd::OnKey>());
    input.onControllerButton.Add(Listener<&PlaceholderAd::OnControllerButton>());
    // Compared for equality in Update and in both input handlers, so it holds back a single frame:
    // the one in which Awake ran takes nothing off the countdown and its back key is ignored.
    _shownFrame = GetTime().frameCount;
}

void PlaceholderAd::OnDestroy() {
    InputSystem& input = GetEngine().GetInput();
    input.onKey.Remove(Listener<&PlaceholderAd::OnKey>());
    input.onControllerButton.Remove(Listener<&PlaceholderAd::OnControllerButton>());
}

// Gives a newly built ad its kind and callbacks. The elapsed time and the answered flag are left
// as they are, so calling it again would not restart the countdown.
void PlaceholderAd::Begin(Kind kind, std::function<void()> onWatched, std::function<void()> onClosed) {
    // Set before ShowCountdown, which takes both the length and the wording from it: a new
    // rewarded ad starts at "Your reward in 5 s", an interstitial at "Close in 2 s".
    _kind = kind;
    _onWatched = std::move(onWatched);
    _onClosed = std::move(onClosed);
    if (_btnClose) _btnClose->GetSceneObject().SetActive(false);
    ShowCountdown();
}

// Clamped, so overshooting (5.1 s elapsed of 5) gives exactly 0, which CanClose accepts and
// ShowCountdown turns into the closing text.
double PlaceholderAd::SecondsLeft() const { return std::max(0.0, CountdownSeconds() - _elapsed); }

void PlaceholderAd::Update() {
    if (_answered) return;
    if (!_opened) {
        _opened = true;
        Log::Info("[PlaceholderAd] | opened");
    }
    // The frame it appeared in has already gone by.
    if (CanClose() || GetTime().frameCount == _shownFrame) return;
    // Since a step adds at most 0.25 s, a 3 s stall takes only 0.25 s off, and a rewarded ad needs
    // at least 20 counted frames to reach its end.
    _elapsed += std::min(GetTime().unscaledDeltaTime, kLongestStep);
    ShowCountdown();
    // CanClose was false at the check above, so it is true here only in the frame whose step used
    // up the countdown. The button is therefore shown and focused once.
    if (CanClose() && _btnClose) {
        _btnClose->GetSceneObject().SetActive(true);
        if (_focus) _focus->Focus(*_btnClose);
    }
}

void PlaceholderAd::ShowCountdown() {
    if (!_countdown) return;
    // Rounded up, so 4.2 s left reads 5 and 0.1 s reads 1. Zero, and with it the final text,
    // appears only when CanClose is true as well.
    const int seconds = static_cast<int>(std::ceil(SecondsLeft()));
    // A new text only when the number changes.
    if (seconds == _shownSeconds) return;
    // The field starts at -1, a value the clamped count cannot take, so the first call always
    // writes a text.
    _shownSeconds = seconds;
    if (_kind == Kind::Interstitial) {
        _countdown->text = seconds > 0 ? "Close in " + std::to_string(seconds) + " s" : std::string("Thanks for watching");
        return;
    }
    _countdown->text = seconds > 0 ? "Your reward in " + std::to_string(seconds) + " s"
                                   : std::string("Reward ready: close the ad to collect it");
}

void PlaceholderAd::OnCloseClicked() {
    if (_answered || !CanClose()) return;
    // Set before the callbacks run, so if one of them leads back here or to Dismiss, the guard
    // returns and the ad cannot answer twice.
    _answered = true;
    if (_kind == Kind::Rewarded) {
        Log::Info("[PlaceholderAd] | watched");
        // Calling an empty std::function throws, so either callback may be left out only because
        // of these checks.
        if (_onWatched) _onWatched();
    }
    Log::Info("[PlaceholderAd] | closed");
    if (_onClosed) _onClosed();
    // Comes last, so the object is not asked to go until the callbacks stored in it have run.
    Finish();
}

void PlaceholderAd::Dismiss() {
    // Once the countdown is over the reward is earned, whichever way the player closes it.
    if (CanClose()) {
        // Needs no check of its own for an earlier answer, as OnCloseClicked makes one.
        OnCloseClicked();
        return;
    }
    if (_answered) return;
    _answered = true;
    Log::Info("[PlaceholderAd] | closed");
    // The watched callback is left out on this path: Escape 2 s into a rewarded ad's 5 s reports
    // the close alone.
    if (_onClosed) _onClosed();
    Finish();
}

// The component sits on the root object, so the canvas, backdrop and card go together with it.
void PlaceholderAd::Finish() { GetSceneManager().Destroy(GetSceneObject()); }

void PlaceholderAd::OnKey(const KeyEvent& event) {
    // The key that brought the ad up, in its first frame, does not also take it away.
    if (event.key != Key::Escape || !event.down || event.repeat || GetTime().frameCount == _shownFrame) return;
    // Without a focus scope the key is accepted; with one, the scope decides whether this ad may
    // act on it.
    if (_focus && !_focus->TakesKeys()) return;
    Dismiss();
}

void PlaceholderAd::OnControllerButton(const ControllerButtonEvent& event) {
    if (event.button != ControllerButton::B || !event.down || GetTime().frameCount == _shownFrame) return;
    if (_focus && !_focus->TakesKeys()) return;
    Dismiss();
}

PlaceholderAd& BuildPlaceholderAd(SceneManager& scenes, const AssetStore& store, const SongSelectionModel* promoted,
                                  bool personalised) {
    SceneObject& root = scenes.CreateObject("PlaceholderAd");
    scenes.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = PlaceholderAd::kSortingOrder;
    // It covers the whole screen and takes every press that lands on it.
    SceneObject& backdrop = PanelParts::Child(root, "Backdrop");
    PanelParts::Cover(backdrop);
    backdrop.AddComponent<Image>().color = kBackdrop;
    SceneObject& safe = PanelParts::Child(root, "SafeArea");
    PanelParts::Cover(safe);
    safe.AddComponent<SafeArea>();
    FocusScope& focus = PanelParts::Focus(safe, safe);
    // The ad keeps the keys while a screen opens under it (the defeat screen after an interstitial).
    focus.priority = 1;

    Text& sponsor = PanelParts::Label(safe, "Sponsor", {0.17f, 0.93f}, {560.0f, 60.0f}, "Advertisement", 34,
                                      {0.8f, 0.78f, 0.9f, 1.0f});
    sponsor.alignment = Text::Alignment::Left;
    Text& kind = PanelParts::Label(safe, "Personalised", {0.83f, 0.05f}, {560.0f, 50.0f},
                                   personalised ? "Personalised ad" : "Not personalised", 28, {0.7f, 0.68f, 0.8f, 1.0f});
    kind.alignment = Text::Alignment::Right;

    SceneObject& card = PanelParts::Child(safe, "Card");
    PanelParts::Place(card, {0.5f, 0.5f}, {1000.0f, 600.0f});
    Image& cardImage = card.AddComponent<Image>();
    cardImage.color = PanelParts::Card;
    SceneObject& icon = PanelParts::Child(card, "Icon");
    PanelParts::Place(icon, {0.5f, 0.68f}, {260.0f, 260.0f});
    Image& iconImage = icon.AddComponent<Image>();
    std::string title = "Bopper";
    std::string tagline = "Sing it out: new duels every week";
    // With no song the default title and tagline stay, and the icon, having no sprite, is switched
    // off below.
    if (promoted) {
        const Color tint = promoted->songCardColor();
        // The song's colour is used with its alpha forced to 1, so the backdrop does not show
        // through the card.
        cardImage.color = {tint.r, tint.g, tint.b, 1.0f};
        iconImage.sprite = SpriteNamed(store, promoted->charIcon());
        title = promoted->title();
        tagline = "Now in Bopper: play it in Song selection";
    }
    if (!iconImage.sprite) iconImage.GetSceneObject().SetActive(false);
    PanelParts::Label(card, "Title", {0.5f, 0.3f}, {900.0f, 110.0f}, title, 84);
    PanelParts::Label(card, "Tagline", {0.5f, 0.12f}, {900.0f, 60.0f}, tagline, 36);

    Text& countdown = PanelParts::Label(safe, "Countdown", {0.5f, 0.12f}, {1000.0f, 70.0f}, "", 40);
    Button& close = PanelParts::MakeButton(safe, "Close", {0.9f, 0.91f}, {220.0f, 100.0f}, "Close");

    // The fields are filled in after the component is added, so Awake must not rely on them; it
    // uses only the engine's input and time.
    auto& ad = root.AddComponent<PlaceholderAd>();
    ad._countdown = &countdown;
    ad._btnClose = &close;
    ad._focus = &focus;
    close.onClick.Add(ad.Listener<&PlaceholderAd::OnCloseClicked>());
    return ad;
}

}  // namespace bopper
