// SongSelectionScreen: the list, its cards and the background layers laid out in the 1920 × 1080
// reference canvas with plain rectangles, labels and the songs' icons, wired to SongSelectionMenu.
#include "scenes/SongSelectionScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/BackgroundFade.h"
#include "menus/EntryScene.h"
#include "menus/MenuNotice.h"
#include "menus/SongSelectionElement.h"
#include "menus/SongSelectionMenu.h"
#include "menus/SongSelectionMenuMode.h"
#include "scenes/PanelParts.h"
#include "services/AdsIcon.h"
#include "scenes/SpriteContent.h"

namespace bopper {
namespace {

// The list: a column of cards between the title and the bottom edge.
constexpr float kListWidth = 1240.0f;
constexpr float kListTop = 140.0f;     // from the top of the safe area, below the title
constexpr float kListBottom = 20.0f;   // from its bottom
constexpr float kPadding = 20.0f;
constexpr float kSpacing = 20.0f;
constexpr float kCardHeight = 180.0f;
// The focus frame: bars this thick, this far outside the focused element.
constexpr float kFrameThickness = 6.0f;
constexpr float kFramePadding = 12.0f;

constexpr Color kLayer1{0.09f, 0.06f, 0.16f, 1.0f};
constexpr Color kLayer2{0.16f, 0.12f, 0.28f, 1.0f};
constexpr Color kListShade{0.0f, 0.0f, 0.0f, 0.22f};
constexpr Color kCardAlpha{1.0f, 1.0f, 1.0f, 0.92f};
constexpr Color kAdMark{1.0f, 0.82f, 0.23f, 1.0f};
constexpr Color kWarning{1.0f, 0.86f, 0.82f, 1.0f};
constexpr Color kNoticeBackdrop{0.05f, 0.03f, 0.1f, 0.9f};

// A child whose pivot and anchors sit at the parent's left edge, at `x` from it and `y` above the middle.
RectTransform& PlaceLeft(SceneObject& object, float x, float y, Vector2 size) {
    RectTransform& rect = PanelParts::Place(object, {0.0f, 0.5f}, size, {x, y});
    rect.pivot = {0.0f, 0.5f};
    return rect;
}

Text& LeftLabel(SceneObject& parent, std::string name, float x, float y, Vector2 size, int fontSize) {
    Text& label = PanelParts::Label(parent, std::move(name), {0.0f, 0.5f}, size, "", fontSize);
    auto* rect = label.GetSceneObject().GetComponent<RectTransform>();
    rect->pivot = {0.0f, 0.5f};
    rect->anchoredPosition = {x, y};
    label.alignment = Text::Alignment::Left;
    return label;
}

// The focus shown as a frame of four bars drawn over the list, so that the cards, which are
// opaque, do not hide it; the frame itself has no picture, so it never takes a press.
RectTransform& MakeFocusFrame(SceneObject& screen) {
    SceneObject& frame = PanelParts::Child(screen, "Focus");
    RectTransform& rect = PanelParts::Place(frame, {0.0f, 0.0f}, {0.0f, 0.0f});
    struct Bar {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, size;
    };
    const float t = kFrameThickness;
    for (const Bar& bar : {Bar{"Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, t}}, Bar{"Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, t}},
                           Bar{"Left", {0, 0}, {0, 1}, {0, 0.5f}, {t, 0}}, Bar{"Right", {1, 0}, {1, 1}, {1, 0.5f}, {t, 0}}}) {
        SceneObject& side = PanelParts::Child(frame, bar.name);
        auto& sideRect = side.AddComponent<RectTransform>();
        sideRect.anchorMin = bar.anchorMin;
        sideRect.anchorMax = bar.anchorMax;
        sideRect.pivot = bar.pivot;
        sideRect.sizeDelta = bar.size;
        side.AddComponent<Image>().color = PanelParts::FocusRing;
    }
    return rect;
}

// One card, hidden until the menu has set it up.
SongSelectionElement& MakeCard(SceneObject& content, const AssetStore& store) {
    SceneObject& card = PanelParts::Child(content, "Element");
    card.SetActive(false);
    auto& cardRect = card.AddComponent<RectTransform>();
    cardRect.sizeDelta = {kListWidth - 2.0f * kPadding, kCardHeight};
    auto& element = card.AddComponent<SongSelectionElement>();
    element._songCard = &card.AddComponent<Image>();
    element._songCard->color = kCardAlpha;

    SceneObject& icon = PanelParts::Child(card, "Icon");
    PanelParts::Place(icon, {0.0f, 0.5f}, {150.0f, 150.0f}, {95.0f, 0.0f});
    element._charIcon = &icon.AddComponent<Image>();
    element.iconLookup = [&store](std::string_view name) { return SpriteNamed(store, name); };

    element._txtTitle = &LeftLabel(card, "Title", 190.0f, 44.0f, {450.0f, 64.0f}, 48);
    element._txtWeek = &LeftLabel(card, "Week", 190.0f, 0.0f, {450.0f, 40.0f}, 30);
    element._bestScore = &LeftLabel(card, "Best", 190.0f, -46.0f, {180.0f, 40.0f}, 28);
    element._curScore = &LeftLabel(card, "Score", 375.0f, -46.0f, {285.0f, 40.0f}, 24);

    // The difficulty and, under it, the practice rate: two rows of the same arrows, so that the
    // focus goes straight down from an arrow to the one below.
    SceneObject& selector = PanelParts::Child(card, "SelectMode");
    PlaceLeft(selector, 670.0f, 28.0f, {320.0f, 72.0f});
    element._selectModeComponent = &selector;
    element._btnPrev = &PanelParts::MakeButton(selector, "Prev", {0.0f, 0.5f}, {72.0f, 68.0f}, "<");
    element._btnPrev->GetSceneObject().GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    element._curMode = &PanelParts::Label(selector, "Mode", {0.5f, 0.5f}, {170.0f, 60.0f}, "EASY", 34);
    element._btnNext = &PanelParts::MakeButton(selector, "Next", {1.0f, 0.5f}, {72.0f, 68.0f}, ">");
    element._btnNext->GetSceneObject().GetComponent<RectTransform>()->pivot = {1.0f, 0.5f};

    SceneObject& rate = PanelParts::Child(card, "Rate");
    PlaceLeft(rate, 670.0f, -50.0f, {320.0f, 52.0f});
    element._rateSelector = &rate;
    element._btnSlower = &PanelParts::MakeButton(rate, "Slower", {0.0f, 0.5f}, {56.0f, 48.0f}, "<");
    element._btnSlower->GetSceneObject().GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    element._btnSlower->GetSceneObject().GetComponent<Text>()->fontSize = 30;
    element._txtRate = &PanelParts::Label(rate, "Speed", {0.5f, 0.5f}, {204.0f, 48.0f}, "Speed 1x", 26);
    element._btnFaster = &PanelParts::MakeButton(rate, "Faster", {1.0f, 0.5f}, {56.0f, 48.0f}, ">");
    element._btnFaster->GetSceneObject().GetComponent<RectTransform>()->pivot = {1.0f, 0.5f};
    element._btnFaster->GetSceneObject().GetComponent<Text>()->fontSize = 30;

    element._txtUnavailable = &LeftLabel(card, "Unavailable", 660.0f, 0.0f, {330.0f, 150.0f}, 28);
    element._txtUnavailable->color = kWarning;
    element._txtUnavailable->GetSceneObject().SetActive(false);

    // The plain and the marked play button share one place: the card shows one of them.
    for (const char* name : {"Play", "PlayAds"}) {
        Button& play = PanelParts::MakeButton(card, name, {1.0f, 0.5f}, {170.0f, 100.0f}, "Play");
        auto* rect = play.GetSceneObject().GetComponent<RectTransform>();
        rect->pivot = {1.0f, 0.5f};
        rect->anchoredPosition = {-24.0f, 0.0f};
        (std::string(name) == "Play" ? element._btnPlay : element._btnPlayAds) = &play;
    }
    SceneObject& mark = PanelParts::Child(element._btnPlayAds->GetSceneObject(), "Ad");
    RectTransform& markRect = PanelParts::Place(mark, {1.0f, 1.0f}, {52.0f, 30.0f}, {-4.0f, -4.0f});
    markRect.pivot = {1.0f, 1.0f};
    Image& markImage = mark.AddComponent<Image>();
    markImage.color = kAdMark;
    element._btnPlayAds->GetSceneObject().AddComponent<AdsIcon>()._iconAds = &markImage;
    auto& markText = mark.AddComponent<Text>();
    markText.text = "AD";
    markText.fontSize = 22;
    markText.color = Color::Black();
    return element;
}

// The difficulty dialog, hidden; its own focus takes the keys while it is open.
SongSelectionMenuMode& MakeModeDialog(SceneObject& screen) {
    SceneObject& dialog = PanelParts::Child(screen, "ModeDialog");
    dialog.SetActive(false);
    PanelParts::Place(dialog, {0.5f, 0.5f}, {720.0f, 560.0f});
    dialog.AddComponent<Image>().color = PanelParts::Card;
    FocusScope& focus = PanelParts::Focus(dialog, dialog);
    PanelParts::Label(dialog, "Caption", {0.5f, 0.88f}, {640.0f, 70.0f}, "Difficulty", 48);
    auto& mode = dialog.AddComponent<SongSelectionMenuMode>();
    struct Row {
        const char* name;
        const char* caption;
        float y;
        Button** button;
        Text** score;
    };
    for (const Row& row : {Row{"Easy", "Easy", 0.70f, &mode._btnEasy, &mode._txtScoreEasy},
                           Row{"Normal", "Normal", 0.50f, &mode._btnNormal, &mode._txtScoreNormal},
                           Row{"Hard", "Hard", 0.30f, &mode._btnHard, &mode._txtScoreHard}}) {
        *row.button = &PanelParts::MakeButton(dialog, row.name, {0.33f, row.y}, {300.0f, 90.0f}, row.caption);
        *row.score = &PanelParts::Label(dialog, std::string(row.name) + "Score", {0.76f, row.y}, {260.0f, 70.0f}, "", 34);
    }
    Button& close = PanelParts::MakeButton(dialog, "Close", {0.5f, 0.11f}, {300.0f, 80.0f}, "Close");
    close.onClick.Add(mode.Listener<&SongSelectionMenuMode::Close>());
    focus.cancelButton = &close;
    focus.firstSelected = mode._btnEasy;
    return mode;
}

}  // namespace

SongSelectionScreen BuildSongSelectionScreen(SceneObject& safeArea, SceneObject& background, EntryScene& entry,
                                             const AssetStore& store) {
    SongSelectionScreen built;

    // The two layers, over the whole screen (the safe area's edges too).
    SceneObject& layers = PanelParts::Child(background, "SongSelection");
    layers.SetActive(false);
    PanelParts::Cover(layers);
    BackgroundFade& fade1 = PanelParts::FadingLayer(layers, "Layer1", {0.0f, 0.0f}, {1.0f, 1.0f}, kLayer1, 1.0f);
    BackgroundFade& fade2 = PanelParts::FadingLayer(layers, "Layer2", {0.0f, 0.0f}, {1.0f, 0.3f}, kLayer2, 1.0f);
    Image& image1 = *fade1.image;
    Image& image2 = *fade2.image;
    built.background = &layers;

    SceneObject& screen = PanelParts::Child(safeArea, "SongSelectionMode");
    screen.SetActive(false);
    PanelParts::Cover(screen);
    built.screen = &screen;
    auto& focus = screen.AddComponent<FocusScope>();
    PanelParts::Label(screen, "Title", {0.5f, 0.935f}, {900.0f, 90.0f}, "Song selection", 64);

    SceneObject& list = PanelParts::Child(screen, "List");
    auto& listRect = list.AddComponent<RectTransform>();
    listRect.anchorMin = {0.5f, 0.0f};
    listRect.anchorMax = {0.5f, 1.0f};
    listRect.pivot = {0.5f, 0.0f};
    listRect.sizeDelta = {kListWidth, -(kListTop + kListBottom)};
    listRect.anchoredPosition = {0.0f, kListBottom};
    list.AddComponent<Image>().color = kListShade;
    auto& mask = list.AddComponent<Mask>();
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.scrollStep = 100.0f;

    SceneObject& content = PanelParts::Child(list, "Content");
    auto& contentRect = content.AddComponent<RectTransform>();
    contentRect.anchorMin = {0.0f, 1.0f};
    contentRect.anchorMax = {1.0f, 1.0f};
    contentRect.pivot = {0.5f, 1.0f};
    contentRect.sizeDelta = {0.0f, 0.0f};
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.padding = {kPadding, kPadding, kPadding, kPadding};
    layout.spacing = kSpacing;
    layout.childAlignment = VerticalLayoutGroup::ChildAlignment::Center;
    layout.controlChildWidth = true;
    layout.fitHeight = true;
    scroll.content = &contentRect;

    // In the title's row, at its left: the list below fills the screen's height, so a Back at the
    // bottom would cover a card on a narrow window.
    Button& back = PanelParts::MakeButton(screen, "Back", {0.0f, 1.0f}, {240.0f, 100.0f}, "Back");
    if (auto* backRect = back.GetSceneObject().GetComponent<RectTransform>()) {
        backRect->pivot = {0.0f, 1.0f};
        backRect->anchoredPosition = {24.0f, -20.0f};
    }
    back.onClick.Add(entry.Listener<&EntryScene::OnClickBtnBack>());
    // The back key reaches it through the screen framework (MenuScreen), not the focus.
    built.back = &back;
    built.focus = &focus;
    focus.firstSelected = &back;

    Text& empty = PanelParts::Label(screen, "Empty", {0.5f, 0.5f}, {1000.0f, 160.0f}, "No songs to play", 48);
    empty.GetSceneObject().SetActive(false);

    // Over the lower part of the list, where the cards' Play buttons are looked at.
    SceneObject& noticeBand = PanelParts::Child(screen, "AdNotice");
    PanelParts::Place(noticeBand, {0.5f, 0.12f}, {kListWidth - 2.0f * kPadding, 110.0f});
    Image& noticeBackdrop = noticeBand.AddComponent<Image>();
    noticeBackdrop.color = kNoticeBackdrop;
    Text& noticeText = noticeBand.AddComponent<Text>();
    noticeText.fontSize = 34;
    noticeText.color = kWarning;
    auto& notice = noticeBand.AddComponent<MenuNotice>();
    notice.text = &noticeText;
    notice.backdrop = &noticeBackdrop;
    noticeBand.SetActive(false);

    // Over the list, so the cards do not hide it.
    focus.highlight = &MakeFocusFrame(screen);
    focus.highlightPadding = kFramePadding;
    MakeModeDialog(screen);

    auto& menu = screen.AddComponent<SongSelectionMenu>();
    menu._backgroundLayer1 = &image1;
    menu._backgroundLayer2 = &image2;
    menu._bgLayer1Fade = &fade1;
    menu._bgLayer2Fade = &fade2;
    menu._elementBlock = [&store](SceneObject& parent) -> SongSelectionElement& { return MakeCard(parent, store); };
    menu._elementsParent = &content;
    menu._clickSound = entry.clickSound;
    menu._mask = &mask;
    menu._scrollRect = &scroll;
    menu._layoutRect = &contentRect;
    menu._verticalLayoutGroup = &layout;
    menu._focus = &focus;
    menu._btnBack = &back;
    menu._emptyList = &empty.GetSceneObject();
    menu._adNotice = &notice;
    built.menu = &menu;
    return built;
}

}  // namespace bopper
