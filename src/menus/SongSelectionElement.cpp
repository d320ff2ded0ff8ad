// One song card: its look, its difficulty cycle and its play buttons.
#include "menus/SongSelectionElement.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/GlobalDataManager.h"
#include "menus/SessionData.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace bopper {
namespace {

// The entry one step (+1 or -1) from `current` in `values`, wrapping at the ends.
template <class T, std::size_t N>
T Stepped(const std::array<T, N>& values, T current, int step) {
    // A value that is not in the list gives at = N, which the modulo below treats like the first
    // entry.
    const auto at = static_cast<std::size_t>(std::find(values.begin(), values.end(), current) - values.begin());
    // N is added before the cast so that a step of -1 never goes below zero. With N = 3, from
    // index 0 a step of -1 gives (0 + 2) % 3 = 2, and from index 2 a step of +1 gives (2 + 4) % 3
    // = 0.
    return values[(at + static_cast<std::size_t>(static_cast<int>(N) + step)) % N];
}

bool IsTutorial(std::string_view id) {
    constexpr std::string_view tutorial = "tutorial";
    // The sizes are compared first because std::equal takes its length from `id` alone and would
    // read past the end of a shorter `tutorial`.
    return id.size() == tutorial.size() &&
           std::equal(id.begin(), id.end(), tutorial.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

GlobalData* Progress() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    // Null without a manager. Callers take that as no progress: a song not listed as unlocked
    // stays locked, and scores show 0.
    return data ? &data->GlobalData() : nullptr;
}

void Show(Component* element, bool shown) {
    if (element) element->GetSceneObject().SetActive(shown);
}

// Average advance of a glyph of the system font, as a share of its size: a little above the
// font's own, so that a fitted text keeps clear of its box.
constexpr float kGlyphWidth = 0.58f;
// Height of a line as a share of the font size: at size 24 a line takes 30 units, so a box 60 high
// holds two.
constexpr float kLineHeight = 1.25f;

// Characters of UTF-8 text (its code points), which is what takes room on the screen.
std::size_t Glyphs(std::string_view text) {
    // Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 are continuation bytes;
    // a two-byte letter counts once.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Whether `text` and `extra` more characters at `size` points, wrapped word by word at the box's
// width as the renderer wraps it, fit the box's height.
bool Fits(std::string_view text, std::size_t extra, int size, Vector2 box) {
    // A box 300 wide at size 24 gives 300 / 13.92 = 21.55, so 21 characters a line. The floor of 1
    // matters, as `place` divides by this number.
    const auto perLine =
        static_cast<std::size_t>(std::max(1.0f, std::floor(box.x / (kGlyphWidth * static_cast<float>(size)))));
    std::size_t lines = 1, used = 0;
    // Puts one word on the current line if it fits with the space before it, else on a new one;
    // `used` is the number of characters on the last line so far.
    auto place = [&](std::size_t word) {
        if (used > 0 && used + 1 + word <= perLine) {
            used += 1 + word;
            return;
        }
        if (used > 0) ++lines;
        // A word longer than a line is broken across lines.
        lines += word > 0 ? (word - 1) / perLine : 0;
        // What a broken word leaves on its last line. With 10 a line, 25 characters add two lines
        // and leave 5; 20 add one line and leave 10, because word - 1 is divided and a full line
        // stays full.
        used = word - (word > 0 ? (word - 1) / perLine * perLine : 0);
    };
    std::size_t start = 0;
    // Runs once more when start equals the size, so an empty text, or one ending in a space, still
    // gets a last word that can carry `extra`.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        std::size_t word = Glyphs(text.substr(start, end - start));
        // The extra characters join the last word without a space, as the ellipsis does in
        // FitLabel.
        if (end == text.size()) word += extra;
        if (word > 0) place(word);
        start = end + 1;
    }
    return static_cast<float>(lines) * kLineHeight * static_cast<float>(size) <= box.y;
}

}  // namespace

bool SongSelectionElement::IsLocked(const SongSelectionModel& model) {
    if (model.isUnlocked()) return false;
    const GlobalData* progress = Progress();
    // Without progress data, a song not listed as unlocked counts as locked.
    return !(progress && progress->SongIsUnlocked(model.id()));
}

void SongSelectionElement::InjectData(const SongSelectionModel& model, PlayHandler onBtnPlayClicked) {
    _model = model;
    _onBtnPlayClicked = std::move(onBtnPlayClicked);
    if (_songCard) {
        const Color tint = model.songCardColor();
        // The card keeps its own alpha; only the tint comes from the model.
        _songCard->color = {tint.r, tint.g, tint.b, _songCard->color.a};
    }
    if (_charIcon) {
        _charIcon->sprite = iconLookup ? iconLookup(model.charIcon()) : nullptr;
        // Without its picture the icon would be a blank square.
        _charIcon->GetSceneObject().SetActive(_charIcon->sprite != nullptr);
    }
    // The label's present size is the upper limit of the fit and 24 the lower one.
    if (_txtTitle) FitLabel(*_txtTitle, model.title(), _txtTitle->fontSize, 24);
    if (_txtWeek) FitLabel(*_txtWeek, model.week(), _txtWeek->fontSize, 20);

    if (_btnPrev) _btnPrev->onClick.Add(Listener<&SongSelectionElement::OnPrevClicked>());
    if (_btnNext) _btnNext->onClick.Add(Listener<&SongSelectionElement::OnNextClicked>());
    if (_btnPlay) _btnPlay->onClick.Add(Listener<&SongSelectionElement::OnPlayClicked>());
    // Both play buttons lead to the same handler; whether a video must come first is decided by
    // the receiver of the play callback.
    if (_btnPlayAds) _btnPlayAds->onClick.Add(Listener<&SongSelectionElement::OnPlayClicked>());
    if (_btnSlower) _btnSlower->onClick.Add(Listener<&SongSelectionElement::OnSlowerClicked>());
    if (_btnFaster) _btnFaster->onClick.Add(Listener<&SongSelectionElement::OnFasterClicked>());
    RefreshLock();
    // Needs _model to be set already, since the score lines are looked up under its id.
    SetCurSongSelectionMode(SongSelectionMode::easy);
    SetCurPracticeRate(1.0f);
    GetSceneObject().SetName("Element | " + model.title());
    // The selectors are hidden only after easy and rate 1 are set, and those are what the
    // tutorial's play press passes on.
    if (IsTutorial(model.id())) {
        if (_selectModeComponent) _selectModeComponent->SetActive(false);
        if (_rateSelector) _rateSelector->SetActive(false);
    }
    Show(_txtUnavailable, false);
}

void SongSelectionElement::RefreshLock() {
    const bool locked = IsLocked(_model);
    // Both stand in one place: the card shows one of them.
    Show(_btnPlayAds, locked);
    // A card without the marked button shows the plain one even while locked, so there is still
    // something to press.
    Show(_btnPlay, !locked || !_btnPlayAds);
}

void SongSelectionElement::SetUnavailable(const std::string& reason) {
    // Checked in OnPlayClicked too, so a click that reaches the handler in spite of the greyed
    // button does nothing.
    _unavailable = true;
    for (Button* button : {_btnPlay, _btnPlayAds}) {
        if (!button) continue;
        button->interactable = false;
        // A button that refuses looks it.
        if (auto* face = button->GetSceneObject().GetComponent<Image>()) face->color = {0.3f, 0.28f, 0.36f, face->color.a};
    }
    if (_selectModeComponent) _selectModeComponent->SetActive(false);
    if (_rateSelector) _rateSelector->SetActive(false);
    if (_txtUnavailable) {
        FitLabel(*_txtUnavailable, "Unavailable: " + reason, _txtUnavailable->fontSize, 18);
        Show(_txtUnavailable, true);
    }
}

void SongSelectionElement::SetCurSongSelectionMode(SongSelectionMode mode) {
    _curSongSelectionMode = mode;
    if (_curMode) _curMode->text = std::string(SongSelectionModeLabel(mode));
    const GlobalData* progress = Progress();
    const std::string key = _model.id() + "_" + std::string(SongSelectionModeName(mode));
    // What is stored under the song's key is its session's total when the song was last finished:
    // the song's own score when it was played alone, the week's so far in a week.
    if (_curScore)
        FitLabel(*_curScore, "Session total: " + std::to_string(progress ? progress->SongGetScore(key) : 0), 24, 16);
    if (_bestScore)
        FitLabel(*_bestScore, "Best: " + std::to_string(progress ? progress->SongGetBest(_model.id(), mode) : 0), 28, 18);
}

std::string SongSelectionElement::RateLabel(float rate) {
    const std::string text = SessionData::PracticeRateText(rate);
    return rate == 1.0f ? "Speed " + text : text + ", no record";
}

void SongSelectionElement::SetCurPracticeRate(float rate) {
    // Comparing floats exactly works here because all five rates are exact in binary. Keeping
    // other values out also means Stepped finds the current rate in the list.
    if (std::find(_allRate.begin(), _allRate.end(), rate) == _allRate.end()) {
        Log::Warning(GetSceneObject().Name() + " | SetCurPracticeRate | " + std::to_string(rate) +
                     " is not a practice rate; the rate stays " + RateLabel(_curPracticeRate));
        return;
    }
    _curPracticeRate = rate;
    // Fixed limits, not the label's present size: the label is refitted at each step, and starting
    // from an already shrunk size could never grow it back.
    if (_txtRate) FitLabel(*_txtRate, RateLabel(rate), 26, 16);
}

void SongSelectionElement::OnSlowerClicked() {
    Log::Info(GetSceneObject().Name() + " | OnSlowerClicked");
    // From 0.5, the slowest, this wraps round to 1.5.
    SetCurPracticeRate(Stepped(_allRate, _curPracticeRate, -1));
}

void SongSelectionElement::OnFasterClicked() {
    Log::Info(GetSceneObject().Name() + " | OnFasterClicked");
    SetCurPracticeRate(Stepped(_allRate, _curPracticeRate, +1));
}

void SongSelectionElement::OnPrevClicked() {
    Log::Info(GetSceneObject().Name() + " | OnPrevClicked");
    SetCurSongSelectionMode(Stepped(_allMode, _curSongSelectionMode, -1));
}

void SongSelectionElement::OnNextClicked() {
    Log::Info(GetSceneObject().Name() + " | OnNextClicked");
    SetCurSongSelectionMode(Stepped(_allMode, _curSongSelectionMode, +1));
}

void SongSelectionElement::OnPlayClicked() {
    if (_unavailable) return;
    if (_onBtnPlayClicked && _onBtnPlayClicked.IsAlive()) _onBtnPlayClicked(_model, _curSongSelectionMode, _curPracticeRate);
}

Button* SongSelectionElement::ShownPlayButton() const {
    for (Button* button : {_btnPlayAds, _btnPlay})
        if (button && button->GetSceneObject().IsActiveSelf()) return button;
    return nullptr;
}

Component* SongSelectionElement::Counterpart(const Component* element, const SongSelectionElement& other) const {
    Component* same = nullptr;
    // `element` is matched against the other card's buttons. Anything else, play buttons included,
    // maps to the play button shown here, since a locked and an unlocked card show different ones.
    if (element && (element == other._btnPrev)) same = _btnPrev;
    else if (element && (element == other._btnNext)) same = _btnNext;
    else if (element && (element == other._btnSlower)) same = _btnSlower;
    else if (element && (element == other._btnFaster)) same = _btnFaster;
    else same = ShownPlayButton();
    // The matching button may be hidden or disabled, as the selectors are on the tutorial's card;
    // the search then goes on in a fixed order, the play button first.
    if (FocusScope::IsSelectable(same)) return same;
    for (Component* any : {static_cast<Component*>(ShownPlayButton()), static_cast<Component*>(_btnNext),
                           static_cast<Component*>(_btnPrev), static_cast<Component*>(_btnFaster),
                           static_cast<Component*>(_btnSlower)})
        if (FocusScope::IsSelectable(any)) return any;
    return nullptr;
}

void SongSelectionElement::FitLabel(Text& label, std::string text, int largest, int smallest) {
    const RectTransform* rect = label.GetSceneObject().GetComponent<RectTransform>();
    const Vector2 box = rect ? rect->sizeDelta : Vector2{};
    int size = largest;
    // Without a RectTransform or a real size there is nothing to fit to, so the text is set whole
    // at the largest size.
    if (box.x > 0.0f && box.y > 0.0f) {
        while (size > smallest && !Fits(text, 0, size, box)) --size;
        // Still too long at the smallest size: shortened, with an ellipsis.
        if (!Fits(text, 0, size, box)) {
            // Measured with one character more than the text has, to keep room for the ellipsis.
            // If nothing fits, the loop empties the text and only the ellipsis remains.
            while (!text.empty() && !Fits(text, 1, size, box)) {
                // One whole character off the end: its continuation bytes, then its first.
                while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
                if (!text.empty()) text.pop_back();
            }
            text += "\u2026";
        }
    }
    label.fontSize = size;
    label.text = std::move(text);
}

}  // namespace bopper
