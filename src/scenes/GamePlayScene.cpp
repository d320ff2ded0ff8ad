// Assembling the match scene. Every object is made inactive, given its components and their
// fields, then activated, so that each component's start-up sees what it needs. The order of
// activation is the order of subscription: the timeline before the audio (both react to Start),
// and the match flow last (its start-up drives the game state at once).
#include "scenes/GamePlayScene.h"

#include "corelib/EasyPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/ClipPlayer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/ArrowKeyInput.h"
#include "match/ArrowPools.h"
#include "match/BPMController.h"
#include "match/CameraFlyingArrow.h"
#include "match/CountDownController.h"
#include "match/FlyingArrowController.h"
#include "match/GameController.h"
#include "match/InputController.h"
#include "match/KeyInputVS.h"
#include "match/LaneComponents.h"
#include "match/LaneKeyInput.h"
#include "match/MatchLayout.h"
#include "menus/GlobalDataManager.h"
#include "scenes/MatchAssets.h"
#include "scenes/SpriteContent.h"
#include "scenes/TimelineRig.h"
#include "stage/AccuracyUpdate.h"
#include "stage/AudioController.h"
#include "stage/CameraController.h"
#include "stage/CharacterAnimController.h"
#include "stage/CharacterComponents.h"
#include "stage/DeadAnimation.h"
#include "stage/FlyingArrowConfirmAnim.h"
#include "stage/FrameAnimationComponents.h"
#include "stage/HealthUpdate.h"
#include "stage/HitErrorBar.h"
#include "stage/HudLayout.h"
#include "stage/JudgementNearTargets.h"
#include "stage/MatchPresentationComponents.h"
#include "stage/ScoreUpdate.h"
#include "stage/TapZoneHighLight.h"
#include "stage/TargetsHudLayout.h"
#include "stage/Theme.h"
#include "variables/NumberAssets.h"
#include "variables/VisualState.h"

#include <array>
#include <memory>
#include <string>

namespace bopper {
namespace {

using ember::vs2::VisualState;

// The authored layout, in world units (the camera looks down -z) and canvas pixels.
constexpr Vector3 kCameraStart{0.0f, 0.0f, -10.0f};
constexpr Vector3 kCamCenter{0.0f, 0.0f, -10.0f};
constexpr Vector3 kCamPlayer1{2.5f, 0.0f, -10.0f};
constexpr Vector3 kCamPlayer2{-2.5f, 0.0f, -10.0f};
// The stage camera shows at least this width, so both singers and their glides fit a tall screen.
constexpr float kStageMinWidth = 18.0f;
// The lanes are drawn by a camera of their own, on their own layer, so that the stage camera's
// glides and zoom never move them; CameraFlyingArrow lays them out on the game area.
constexpr int kLaneLayer = 8;
constexpr Vector3 kLaneCameraAt{0.0f, 0.0f, -10.0f};
constexpr Vector2 kLaneButtonSize{480.0f, 1080.0f};
// Enough arrows per lane for the busiest built-in chart, so that a match makes none mid-song.
constexpr int kWarmArrowsPerPool = 24;
constexpr float kCountdownLength = 2.0f;    // "three, two, one, go", half a second each
constexpr const char* kLaneNames[4] = {"Left", "Down", "Up", "Right"};
// The pieces by the player's targets, in lane units: their distance from the hit line towards the
// arrows and their size (the player's four lanes are 12.8 units wide; a target is 2.9 high).
constexpr float kTargetJudgementFrom = 6.2f;
constexpr Vector2 kTargetJudgementSize{12.8f, 4.4f};
constexpr float kHitErrorBarFrom = 2.05f;
constexpr Vector2 kHitErrorBarSize{10.0f, 0.42f};

// The clips the scene's own animations play; they live as long as the run.
struct SceneClips {
    AnimationClip countdown{"Countdown", kCountdownLength};
    AnimationClip accuracyPopUp{"AccuracyPopUp", 0.3f};

    SceneClips() {
        const char* steps[] = {"Three", "Two", "One", "Go"};
        for (int i = 0; i < 4; ++i) countdown.AddEvent(0.5f * static_cast<float>(i), steps[i]);
        accuracyPopUp.AddScaleKey(0.0f, {1.2f, 1.2f, 1.0f});
        accuracyPopUp.AddScaleKey(0.3f, {1.0f, 1.0f, 1.0f});
    }
};

SceneClips& Clips() {
    static SceneClips clips;
    return clips;
}

// A new object, inactive until its components are wired.
SceneObject& Make(Scene& scene, std::string name, SceneObject* parent = nullptr, Vector3 position = {}) {
    SceneObject& object = parent ? parent->CreateChild(std::move(name)) : scene.CreateObject(std::move(name));
    object.SetActive(false);
    object.GetTransform().localPosition = position;
    return object;
}

RectTransform& Rect(SceneObject& object, Vector2 anchor, Vector2 size, Vector2 position = {}) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// A rectangle over the whole screen, whatever its shape (a screen's dim, the defeat backdrop).
RectTransform& CoverScreen(SceneObject& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    return rect;
}

// A visual state that shows one of `looks` per state index.
VisualState& ShowOneOf(SceneObject& host, const std::vector<SceneObject*>& looks, std::vector<std::string> names) {
    auto& vs = host.AddComponent<VisualState>();
    vs.stateNames = std::move(names);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        std::vector<std::optional<bool>> active(looks.size(), false);
        active[i] = true;
        vs.AddActive(*looks[i], active);
    }
    vs.setDefaultStateOnStart = true;
    vs.defaultState = 0;
    return vs;
}

struct Hud {
    HealthUpdate* health = nullptr;
    Button* resume = nullptr;
    Button* retry = nullptr;
    Button* home = nullptr;
    Button* nextTrack = nullptr;
    Button* nextTrackHomeButton = nullptr;
    std::array<Button*, 4> laneButtons{};
    std::array<VisualState*, 4> lanePress{};
    Button* pause = nullptr;
    SceneObject* pauseScreen = nullptr;
    SceneObject* deadScreen = nullptr;
    SceneObject* nextTrackHome = nullptr;
    RectTransform* refButton = nullptr;
    Image* countdown = nullptr;
};

// A piece of the display that HudLayout shrinks with its column: its authored size and place.
RectTransform& Scaled(HudLayout& layout, RectTransform& rect) {
    layout.scaled.push_back({&rect, rect.sizeDelta, rect.anchoredPosition});
    return rect;
}

// Shows `name` on `image`; without the picture the element keeps a plain `fallback` colour.
const Sprite* ShowPicture(Image& image, const AssetStore& store, std::string_view name, Color fallback) {
    image.sprite = SpriteNamed(store, name);
    image.color = image.sprite ? Color::White() : fallback;
    return image.sprite;
}

// A screen label that is a picture when the art has one, and its text otherwise.
void PictureOrText(SceneObject& object, const AssetStore& store, std::string_view picture, const std::string& text) {
    auto& image = object.AddComponent<Image>();
    if (!ShowPicture(image, store, picture, Color::Clear())) {
        image.SetEnabled(false);
        object.AddComponent<Text>().text = text;
    }
}

Hud BuildHud(Scene& scene, MatchDataAsset& match, AssetStore& store) {
    Hud hud;
    SceneObject& canvasObject = Make(scene, "Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    auto& hudLayout = canvasObject.AddComponent<HudLayout>();
    hudLayout.canvas = &canvas;

    // Bars over the screen outside the shapes the match is made for; first, so under the rest.
    const char* barNames[4] = {"BarLeft", "BarRight", "BarBottom", "BarTop"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& bar = Make(scene, barNames[i], &canvasObject);
        hudLayout.bars[i] = &Rect(bar, {0.0f, 0.0f}, {0.0f, 0.0f});
        bar.AddComponent<Image>().color = Color::Black();
        bar.SetActive(true);
    }
    // The display's column, between the two singers' lanes: the health bar, the score, the
    // judgement label, the countdown and the pause button stand in it. The health bar and the
    // score keep to the end of the column away from the targets, the pause button to the other:
    // with downscroll they swap ends.
    const bool down = match.options.downscroll;
    const float barY = down ? 0.9f : 0.1f;
    SceneObject& column = Make(scene, "HudColumn", &canvasObject);
    hudLayout.column = &Rect(column, {0.5f, 0.5f}, {0.0f, 0.0f});
    column.SetActive(true);

    // The health bar: its back (the opponent's side), the fill (the player's, growing from the
    // right), the knob and the two singers' icons either side of it.
    SceneObject& barBack = Make(scene, "HealthBarBack", &column);
    Scaled(hudLayout, Rect(barBack, {0.5f, barY}, {652.0f, 38.0f}));
    ShowPicture(barBack.AddComponent<Image>(), store, "Health/Back", {0.8f, 0.2f, 0.25f, 1.0f});
    barBack.SetActive(true);
    SceneObject& bar = Make(scene, "HealthBar", &column);
    Scaled(hudLayout, Rect(bar, {0.5f, barY}, {640.0f, 26.0f}));
    auto& fill = bar.AddComponent<Image>();
    fill.type = Image::Type::Filled;
    fill.fillOrigin = Image::FillOrigin::End;
    fill.SetFillAmount(0.5f);
    ShowPicture(fill, store, "Health/Fill", {0.3f, 0.8f, 0.35f, 1.0f});
    SceneObject& knob = Make(scene, "Knob", &bar);
    auto& knobRect = Scaled(hudLayout, Rect(knob, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 13.0f}));
    auto icon = [&](const char* name, const char* look, float side) -> std::pair<VisualState*, std::array<Image*, 2>> {
        SceneObject& holder = Make(scene, name, &knob);
        Rect(holder, {0.5f, 0.5f}, {0.0f, 0.0f});  // the icons lay out around the knob
        SceneObject& fun = Make(scene, std::string(look) + "Fun", &holder);
        SceneObject& sad = Make(scene, std::string(look) + "Sad", &holder);
        Scaled(hudLayout, Rect(fun, {0.5f, 0.5f}, {150.0f, 150.0f}, {60.0f * side, 0.0f}));
        Scaled(hudLayout, Rect(sad, {0.5f, 0.5f}, {150.0f, 150.0f}, {60.0f * side, 0.0f}));
        auto& funImage = fun.AddComponent<Image>();
        auto& sadImage = sad.AddComponent<Image>();
        VisualState& vs = ShowOneOf(holder, {&fun, &sad}, {"Normal", "Losing"});
        fun.SetActive(true);
        sad.SetActive(true);
        holder.SetActive(true);
        return {&vs, {&funImage, &sadImage}};
    };
    auto [vs1, icons1] = icon("IconPlayer1", "Player1", 1.0f);
    auto [vs2, icons2] = icon("IconPlayer2", "Player2", -1.0f);
    auto& health = bar.AddComponent<HealthUpdate>();
    health.health = store.Find<ember::va2::FloatAsset>("MatchData.health");
    health.progressImage = &fill;
    health.knob = &knobRect;
    health._vsPlayer1 = vs1;
    health._iconPlayer1Fun = icons1[0];
    health._iconPlayer1Sad = icons1[1];
    health._vsPlayer2 = vs2;
    health._iconPlayer2Fun = icons2[0];
    health._iconPlayer2Sad = icons2[1];
    hud.health = &health;
    knob.SetActive(true);
    bar.SetActive(true);

    // The score.
    SceneObject& score = Make(scene, "Score", &column);
    // Beyond the health bar, clear of the singers' icons.
    Scaled(hudLayout, Rect(score, {0.5f, barY}, {400.0f, 50.0f}, {0.0f, down ? 72.0f : -72.0f}));
    auto& scoreText = score.AddComponent<Text>();
    scoreText.color = Color::White();
    scoreText.fontSize = 34;
    scoreText.alignment = Text::Alignment::Center;
    auto& scoreUpdate = score.AddComponent<ScoreUpdate>();
    scoreUpdate.score = store.Find<ember::va2::IntAsset>("MatchData.score");
    scoreUpdate.text = &scoreText;
    score.SetActive(true);

    // The judgement label: one look per result, None to Sick, and its pop-up.
    SceneObject& label = Make(scene, "Accuracy", &column);
    // Over the singers' feet, where it hides no face and no lane.
    Scaled(hudLayout, Rect(label, {0.5f, 0.28f}, {360.0f, 150.0f}));
    std::vector<SceneObject*> looks;
    std::vector<std::string> lookNames;
    for (const char* result : {"None", "Miss", "Shit", "Bad", "Good", "Sick"}) {
        SceneObject& look = Make(scene, result, &label);
        Scaled(hudLayout, Rect(look, {0.5f, 0.5f}, {360.0f, 150.0f}));
        if (std::string_view(result) != "None") PictureOrText(look, store, std::string("Judgement/") + result, result);
        look.SetActive(true);
        looks.push_back(&look);
        lookNames.emplace_back(result);
    }
    auto& accuracyVS = ShowOneOf(label, looks, lookNames);
    auto& popUp = label.AddComponent<ClipPlayer>();
    popUp.clip = &Clips().accuracyPopUp;
    auto& accuracy = label.AddComponent<AccuracyUpdate>();
    accuracy.match = &match;
    accuracy.accuracyVS = &accuracyVS;
    accuracy.anim = &popUp;
    // Drawn by the targets instead, when the player asks for it.
    label.SetActive(!match.options.judgementNearTargets);

    // The player's pieces by the targets, laid out with the lanes (and, like them, downscroll).
    auto& byTargets = canvasObject.AddComponent<TargetsHudLayout>();
    byTargets.canvas = &canvas;
    byTargets.downscroll = match.options.downscroll;
    if (match.options.judgementNearTargets || match.options.offsetMs) {
        SceneObject& near = Make(scene, "TargetJudgement", &canvasObject);
        byTargets.pieces.push_back({&near.AddComponent<RectTransform>(), kTargetJudgementFrom, kTargetJudgementSize});
        auto& judgement = near.AddComponent<JudgementNearTargets>();
        judgement.match = &match;
        judgement.showJudgement = match.options.judgementNearTargets;
        judgement.showOffset = match.options.offsetMs;
        near.SetActive(true);
    }
    if (match.options.hitErrorBar) {
        SceneObject& bar = Make(scene, "HitErrorBar", &canvasObject);
        byTargets.pieces.push_back({&bar.AddComponent<RectTransform>(), kHitErrorBarFrom, kHitErrorBarSize});
        bar.AddComponent<HitErrorBar>().match = &match;
        bar.SetActive(true);
    }

    // The countdown's pictures, shown by the countdown itself (under the lane buttons, which take
    // the presses).
    SceneObject& countdown = Make(scene, "CountdownPicture", &column);
    Scaled(hudLayout, Rect(countdown, {0.5f, 0.6f}, {600.0f, 360.0f}));
    hud.countdown = &countdown.AddComponent<Image>();
    countdown.SetActive(true);

    // The four lane buttons: pressing one presses its lane; each shows a pressed look.
    SceneObject& buttons = Make(scene, "LaneButtons", &canvasObject);
    for (int lane = 0; lane < 4; ++lane) {
        SceneObject& b = Make(scene, std::string("Lane") + kLaneNames[lane], &buttons);
        auto& rect = Rect(b, {0.125f + 0.25f * static_cast<float>(lane), 0.5f}, kLaneButtonSize);
        if (lane == 0) hud.refButton = &rect;
        auto& button = b.AddComponent<Button>();
        b.AddComponent<PointerHandler>();  // pressed through the lane input, wired below
        SceneObject& up = Make(scene, "Up", &b);
        SceneObject& down = Make(scene, "Down", &b);
        hud.lanePress[lane] = &ShowOneOf(b, {&up, &down}, {"Up", "Down"});
        up.SetActive(true);
        down.SetActive(true);
        hud.laneButtons[lane] = &button;
        b.SetActive(true);
    }
    buttons.SetActive(true);

    // The pause button and the two screens (shown by the match flow).
    // At the top of the display's column (the bottom with downscroll): above no lane, however
    // the arrows come.
    SceneObject& pause = Make(scene, "PauseButton", &column);
    auto& pauseRect = Rect(pause, {0.5f, down ? 0.0f : 1.0f}, {100.0f, 100.0f}, {0.0f, down ? 20.0f : -20.0f});
    pauseRect.pivot = {0.5f, down ? 0.0f : 1.0f};
    hudLayout.pauseButton = {&pauseRect, pauseRect.sizeDelta, pauseRect.anchoredPosition};
    ShowPicture(pause.AddComponent<Image>(), store, "Button/Pause", {0.4f, 0.3f, 0.8f, 1.0f});
    hud.pause = &pause.AddComponent<Button>();
    pause.SetActive(true);
    hud.pauseScreen = &Make(scene, "PauseScreen", &canvasObject);
    CoverScreen(*hud.pauseScreen);
    // A dim over the frozen match, and the screen's title.
    hud.pauseScreen->AddComponent<Image>().color = {0.04f, 0.02f, 0.1f, 0.65f};
    SceneObject& pauseTitle = Make(scene, "Title", hud.pauseScreen);
    Rect(pauseTitle, {0.5f, 0.78f}, {600.0f, 140.0f});
    PictureOrText(pauseTitle, store, "Pause/Title", "Paused");
    pauseTitle.SetActive(true);
    // Keys and controllers reach a screen's buttons through its focus, drawn as a ring made before
    // the buttons (so it lies behind them). Escape or B presses the cancel button.
    auto focus = [&](SceneObject& screen) -> FocusScope& {
        SceneObject& ring = Make(scene, "Focus", &screen);
        auto& ringRect = Rect(ring, {0.0f, 0.0f}, {0.0f, 0.0f});
        ShowPicture(ring.AddComponent<Image>(), store, "Button/Focus", {1.0f, 0.82f, 0.23f, 1.0f});
        auto& scope = screen.AddComponent<FocusScope>();
        scope.highlight = &ringRect;
        scope.highlightPadding = 20.0f;
        return scope;
    };
    FocusScope& pauseFocus = focus(*hud.pauseScreen);
    auto screenButton = [&](SceneObject& screen, const char* name, float y) -> Button& {
        SceneObject& o = Make(scene, name, &screen);
        Rect(o, {0.5f, y}, {400.0f, 100.0f});
        PictureOrText(o, store, std::string("Button/") + name, name);
        Button& b = o.AddComponent<Button>();
        o.SetActive(true);
        return b;
    };
    hud.resume = &screenButton(*hud.pauseScreen, "Resume", 0.6f);
    hud.retry = &screenButton(*hud.pauseScreen, "Retry", 0.45f);
    hud.home = &screenButton(*hud.pauseScreen, "Home", 0.3f);
    pauseFocus.cancelButton = hud.resume;

    SceneObject& dead = Make(scene, "DeadScreen", &canvasObject);
    CoverScreen(dead);
    auto& deadImage = dead.AddComponent<Image>();
    ShowPicture(deadImage, store, "Defeat/Background", {0.05f, 0.02f, 0.08f, 0.85f});
    FocusScope& deadFocus = focus(dead);
    hud.nextTrack = &screenButton(dead, "NextTrack", 0.4f);
    // Hidden until the rewarded video fails or is closed.
    SceneObject& home = Make(scene, "NextTrackHome", &dead);
    auto& homeRect = Rect(home, {0.5f, 0.2f}, {400.0f, 100.0f});
    PictureOrText(home, store, "Button/Home", "Home");
    hud.nextTrackHomeButton = &home.AddComponent<Button>();
    deadFocus.cancelButton = hud.nextTrackHomeButton;
    auto& deadAnimation = dead.AddComponent<DeadAnimation>();
    deadAnimation.btnHome = &homeRect;
    if (SpriteAtlas::HasArt(store)) deadAnimation.listAnimate = SpriteAtlas::Frames(store, "Defeat/Frame");
    hud.deadScreen = &dead;
    hud.nextTrackHome = &home;

    canvasObject.SetActive(true);
    return hud;
}

}  // namespace

void RegisterGamePlayScene(SceneManager& scenes, GamePlayContent content) {
    RegisterLaneComponents();
    RegisterFrameAnimationComponents();
    RegisterCharacterComponents();
    RegisterMatchPresentationComponents();
    LoadSpriteContent(content.resources, content.store);
    // A creative-mode session's match is the same match: its flow sets the stage up from the
    // session's chosen player, opponent and stage instead of the song's.
    for (const char* name : {"GamePlay", "Creative"})
        scenes.RegisterScene(name, [content](Scene& scene) { BuildGamePlayScene(scene, content); });
}

void BuildGamePlayScene(Scene& scene, const GamePlayContent& content) {
    AssetStore& store = content.store;
    MatchDataAsset& match = CreateMatchAssets(store);
    match.options = PlayerOptions::Stored();
    SceneManager& scenes = scene.GetEngine().GetSceneManager();

    // The timeline first: its reaction to Start comes before the audio's.
    TimelineRig rig = CreateTimelineRig(scenes, match);

    // The camera and its marks.
    SceneObject& cameraObject = Make(scene, "MainCamera", nullptr, kCameraStart);
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = CameraController::kDefaultOrthoSize;
    camera.minVisibleWidth = kStageMinWidth;
    camera.cullingMask = ~Camera::LayerBit(kLaneLayer);
    auto& cameraController = cameraObject.AddComponent<CameraController>();
    cameraController.match = &match;
    cameraController.camTrans = &cameraObject.GetTransform();
    cameraController.cam = &camera;

    // The stage: background, camera marks and the two singers (made by the Theme).
    SceneObject& stageRoot = Make(scene, "Stage");
    SceneObject& background = Make(scene, "Background", &stageRoot);
    SceneObject& camCenter = Make(scene, "CamCenter", &stageRoot, kCamCenter);
    SceneObject& camPlayer1 = Make(scene, "CamPlayer1", &stageRoot, kCamPlayer1);
    SceneObject& camPlayer2 = Make(scene, "CamPlayer2", &stageRoot, kCamPlayer2);
    auto& theme = stageRoot.AddComponent<Theme>();
    theme._templates = &content.templates;
    theme._assets = &store;
    theme._cameraController = &cameraController;
    theme._themeInfoAsset = match.theme;
    // Framed for a usual opponent until the set-up frames it for the song's; a creative stage
    // takes this scale as it replaces the background.
    background.GetTransform().localScale = Vector3{Theme::kStageScale, Theme::kStageScale, 1.0f};
    theme.themeInfo().stage = &background;
    theme.themeInfo().camCenter = &camCenter.GetTransform();
    theme.themeInfo().camPlayer1 = &camPlayer1.GetTransform();
    theme.themeInfo().camPlayer2 = &camPlayer2.GetTransform();
    {
        // The session's song picks the stage; a creative-mode stage replaces it at set-up.
        const GlobalDataManager* globals = GlobalDataManager::Instance();
        const std::string song = globals ? globals->SessionData().curSongName() : std::string();
        DressStage(content.templates, scenes, background, store, song);
    }
    for (SceneObject* o : {&background, &camCenter, &camPlayer1, &camPlayer2}) o->SetActive(true);
    stageRoot.SetActive(true);
    cameraObject.SetActive(true);

    // The music and the voice.
    float practiceRate = 1.0f;
    SceneObject& audioObject = Make(scene, "Audio");
    SceneObject& musicObject = Make(scene, "Music", &audioObject);
    SceneObject& voiceObject = Make(scene, "Voice", &audioObject);
    auto& audio = audioObject.AddComponent<AudioController>();
    audio.music = &musicObject.AddComponent<AudioSource>();
    audio.music->bus = AudioBus::Music;
    audio.voice = &voiceObject.AddComponent<AudioSource>();
    audio.voice->bus = AudioBus::Voice;
    audio.match = &match;
    {
        // A practice session's music runs slower or faster, its pitch kept; the song time follows.
        const GlobalDataManager* globals = GlobalDataManager::Instance();
        const float rate = globals ? globals->SessionData().practiceRate : 1.0f;
        practiceRate = rate;
        if (rate != 1.0f) {
            audio.music->SetSpeed(rate);
            audio.voice->SetSpeed(rate);
            Log::Info("[GamePlayScene] | practice at " + SessionData::PracticeRateText(rate));
        }
    }
    musicObject.SetActive(true);
    voiceObject.SetActive(true);
    audioObject.SetActive(true);

    // The lanes' own camera, drawn over the stage; it neither glides nor zooms with it.
    SceneObject& laneCameraObject = Make(scene, "LaneCamera", nullptr, kLaneCameraAt);
    auto& laneCamera = laneCameraObject.AddComponent<Camera>();
    laneCamera.isMainCamera = false;
    laneCamera.clearBackground = false;
    laneCamera.depth = 1;
    laneCamera.cullingMask = Camera::LayerBit(kLaneLayer);
    laneCamera.orthographicSize = MatchLayout::kViewHeight * 0.5f;
    laneCameraObject.SetActive(true);

    // The lanes: containers whose local height 0 is the hit line, the arrow pools under them,
    // the lane targets with their confirm bursts and hit zones; all on the lanes' layer.
    SceneObject& lanesRoot = Make(scene, "Lanes");
    lanesRoot.layer = kLaneLayer;
    std::array<SceneObject*, 4> playerLanes{}, opponentLanes{};
    std::array<FlyingArrowConfirmAnim*, 4> playerConfirm{}, opponentConfirm{};
    std::vector<SpriteRenderer*> playerTargets, opponentTargets;
    std::vector<TapZoneHighLight*> highlights;
    std::array<SceneObject*, 4> pressedLooks{};
    SceneObject& playerContainer = Make(scene, "PlayerLanes", &lanesRoot);
    SceneObject& opponentContainer = Make(scene, "OpponentLanes", &lanesRoot);
    for (int lane = 0; lane < 4; ++lane) {
        for (bool player : {true, false}) {
            // Placed on the game area by the layout below, from the first frame on.
            const float x = MatchLayout::kLaneWidth * static_cast<float>(lane - 2);
            SceneObject& container = Make(scene, std::string(player ? "Player" : "Opponent") + kLaneNames[lane],
                                          player ? &playerContainer : &opponentContainer, {x, 0.0f, 0.0f});
            if (!player)
                container.GetTransform().localScale = {MatchLayout::kOpponentScale, MatchLayout::kOpponentScale, 1.0f};
            auto& target = container.AddComponent<SpriteRenderer>();
            target.sprite = SpriteNamed(store, LaneSprite("Lane/Target", lane));
            target.sortingOrder = sorting::kLaneTarget;
            SceneObject& burst = Make(scene, "Confirm", &container);
            auto& burstRenderer = burst.AddComponent<SpriteRenderer>();
            burstRenderer.sortingOrder = sorting::kConfirm;
            auto& confirm = burst.AddComponent<FlyingArrowConfirmAnim>();
            confirm._spriteRenderer = &burstRenderer;
            if (SpriteAtlas::HasArt(store))
                confirm._sprites = SpriteAtlas::Frames(store, LaneSprite("Lane/Confirm", lane));
            burst.SetActive(true);
            if (player) {
                // The pressed look, shown by the lane button's press switch.
                SceneObject& pressed = Make(scene, "Pressed", &container);
                auto& pressedRenderer = pressed.AddComponent<SpriteRenderer>();
                pressedRenderer.sprite = SpriteNamed(store, LaneSprite("Lane/Pressed", lane));
                pressedRenderer.sortingOrder = sorting::kLanePressed;
                pressedLooks[lane] = &pressed;
                SceneObject& zone = Make(scene, "HitZone", &container);
                auto& zoneImage = zone.AddComponent<Image>();
                auto& highlight = zone.AddComponent<TapZoneHighLight>();
                highlight._image = &zoneImage;
                auto& glow = zone.AddComponent<SpriteRenderer>();
                glow.sprite = SpriteNamed(store, "Lane/HitZone");
                glow.sortingOrder = sorting::kHitZone;
                glow.color = highlight._colorSet.none;
                zoneImage.color = highlight._colorSet.none;
                highlight._spriteRenderer = &glow;
                zone.SetActive(true);
                highlights.push_back(&highlight);
                playerLanes[lane] = &container;
                playerConfirm[lane] = &confirm;
                playerTargets.push_back(&target);
            } else {
                opponentLanes[lane] = &container;
                opponentConfirm[lane] = &confirm;
                opponentTargets.push_back(&target);
            }
            container.SetActive(true);
        }
    }
    playerContainer.SetActive(true);
    opponentContainer.SetActive(true);

    auto& pool = lanesRoot.AddComponent<com::vellum::EasyPool>();
    pool.prebuiltPools = ArrowPools::Make(content.templates, scenes, store, playerLanes, opponentLanes);
    auto& layout = lanesRoot.AddComponent<CameraFlyingArrow>();
    layout._camera = &laneCamera;
    layout._match = &match;
    layout._flyingArrows = playerTargets;
    layout._flyingArrowsPlayer2 = opponentTargets;
    layout._coitainerFlyingArrow = &playerContainer.GetTransform();
    layout._coitainerFlyingArrowPlayer2 = &opponentContainer.GetTransform();
    layout._designSize = kLaneButtonSize;
    auto& arrows = lanesRoot.AddComponent<FlyingArrowController>();
    arrows.match = &match;
    arrows.lanes = &layout;
    arrows.playRate = practiceRate;
    // The arrows rise from the game area's bottom to the hit line near its top (or, with
    // downscroll, fall from its top to a hit line near its bottom): the whole height to read them in.
    arrows._flyingDirection = match.options.downscroll ? FlyingDirection::TopDown : FlyingDirection::BottomUp;
    auto& input = lanesRoot.AddComponent<InputController>();
    input.match = &match;

    Hud hud = BuildHud(scene, match, store);
    layout._refButton = hud.refButton;
    for (int lane = 0; lane < 4; ++lane) hud.lanePress[lane]->AddActive(*pressedLooks[lane], {false, true});

    auto& keyLooks = lanesRoot.AddComponent<KeyInputVS>();
    keyLooks._match = &match;
    keyLooks._vsPress = hud.lanePress;
    keyLooks._player1ConfirmAnims = playerConfirm;
    keyLooks._player2ConfirmAnims = opponentConfirm;
    auto& keyFeel = lanesRoot.AddComponent<ArrowKeyInput>();
    keyFeel._match = &match;
    keyFeel._tapZoneHighLights = highlights;
    lanesRoot.SetActive(true);
    ArrowPools::Warm(pool, kWarmArrowsPerPool);

    // The tempo, the characters' timeline and the countdown.
    SceneObject& flow = Make(scene, "MatchFlow");
    auto& bpm = flow.AddComponent<BPMController>();
    bpm.match = &match;
    auto& characters = flow.AddComponent<CharacterAnimController>();
    characters.match = &match;
    characters.theme = match.theme;
    SceneObject& countdownObject = Make(scene, "Countdown", &flow);
    auto& countdownClip = countdownObject.AddComponent<ClipPlayer>();
    countdownClip.clip = &Clips().countdown;
    auto& countdown = countdownObject.AddComponent<CountDownController>();
    countdown.match = &match;
    countdown.anim = &countdownClip;
    countdown.resources = &content.resources;
    countdown.picture = hud.countdown;
    for (const char* step : {"Three", "Two", "One", "Go"})
        countdown.steps.push_back({step, SpriteNamed(store, std::string("Countdown/") + step)});
    countdownObject.SetActive(true);

    // The match flow last: its start-up loads the chart and builds the timeline at once.
    auto& game = flow.AddComponent<GameController>();
    game.match = &match;
    game.tm = rig.timeline;
    game.beat = rig.beat;
    game.controllers = {&bpm, &characters, &arrows, &input};
    game.charts = &content.charts;
    game.health = hud.health;
    game._theme = &theme;
    game._btnPause = hud.pause;
    game._pauseScreen = hud.pauseScreen;
    game.deadScreen = hud.deadScreen;
    game.nextTrackHone = hud.nextTrackHome;
    game.inputButtons.assign(hud.laneButtons.begin(), hud.laneButtons.end());
    keyFeel._vibrate = game.Listener<&GameController::Vibrate>();
    hud.pause->onClick.Add(game.Listener<&GameController::OnClickPause>());
    hud.resume->onClick.Add(game.Listener<&GameController::OnClickResume>());
    hud.retry->onClick.Add(game.Listener<&GameController::OnClickRetry>());
    hud.home->onClick.Add(game.Listener<&GameController::OnClickHome>());
    hud.nextTrack->onClick.Add(game.Listener<&GameController::OnClickNextTrack>());
    hud.nextTrackHomeButton->onClick.Add(game.Listener<&GameController::OnClickHome>());
    // The lane buttons press their lanes through the keyboard's lane input, which counts every
    // holder of a lane, so a finger and a key on one lane press it once.
    LaneKeyInput& laneKeys = AddLaneKeyInput(flow, match, game);
    for (int lane = 0; lane < 4; ++lane) {
        auto* relay = hud.laneButtons[lane]->GetSceneObject().GetComponent<PointerHandler>();
        relay->onPointerDown.Add(Delegate<void(int)>::FromCallable(
            &laneKeys, &relay->onPointerDown, [&laneKeys, relay, lane](int) { laneKeys.HoldFromScreen(lane, relay->DownTime()); },
            laneKeys.Token()));
        relay->onPointerUp.Add(Delegate<void(int)>::FromCallable(
            &laneKeys, &relay->onPointerUp, [&laneKeys, lane](int) { laneKeys.LetFromScreen(lane); }, laneKeys.Token()));
    }
    flow.SetActive(true);
}

}  // namespace bopper
