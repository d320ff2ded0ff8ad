// Dressing the match scene: the singers, the companion, the framing and the published theme.
#include "stage/Theme.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Templates.h"
#include "stage/CharacterRig.h"
#include "stage/HealthUpdate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace bopper {
namespace {

// One line per song: the lower-case song name and the opponent's template. Player 1 is always
// the hero. The first entry is the fallback for songs the table does not know.
constexpr std::pair<std::string_view, std::string_view> kSongOpponents[] = {
    {"tutorial", "Character/Companion"},
    {"sample", "Character/ParentsPair"},
    {"moonlit", "Character/Crooner"},
    {"smoothtalk", "Character/Crooner"},
    {"encore", "Character/Crooner"},
    {"sunday", "Character/ParentsPair"},
    {"curfew", "Character/ParentsPair"},
    {"heirloom", "Character/ParentsPair"},
    {"bootup", "Character/Robot"},
    {"overclock", "Character/Robot"},
    {"shutdown", "Character/Robot"},
    {"cauldron", "Character/Witch"},
    {"hexline", "Character/Witch"},
    {"midnight", "Character/Witch"},
};

// Converts byte by byte. The cast to unsigned char is needed because std::tolower has undefined
// behaviour for negative values other than EOF, and a plain char can hold those.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A null character counts as not the companion, so an empty singer slot does not stop
// AddGirlIfNeeded from adding her.
bool IsCompanion(const CharController* character) {
    return character && character->type == CharacterType::Companion;
}

}  // namespace

// Built once, on the first call, copying the string views of kSongOpponents into owned strings.
// The table is static, so the references PairForSong hands out stay valid after the call.
const std::vector<std::pair<std::string, Theme::CharacterPair>>& Theme::_titlePrefabCharater() {
    static const std::vector<std::pair<std::string, CharacterPair>> table = [] {
        std::vector<std::pair<std::string, CharacterPair>> built;
        for (const auto& [song, opponent] : kSongOpponents)
            built.push_back({std::string(song), {std::string(kHeroPath), std::string(opponent)}});
        return built;
    }();
    return table;
}

// Looks the name up in an index from song name to table position, also built once. "Moonlit"
// becomes "moonlit", found at position 2, which gives the hero and the crooner; an unknown name
// takes position 0. Apart from case the match is exact, so "smooth talk" with a space is unknown.
const Theme::CharacterPair& Theme::PairForSong(std::string_view songName) {
    static const std::map<std::string, std::size_t, std::less<>> index = [] {
        std::map<std::string, std::size_t, std::less<>> built;
        const auto& table = _titlePrefabCharater();
        for (std::size_t i = 0; i < table.size(); ++i) built.emplace(table[i].first, i);
        return built;
    }();
    const auto& table = _titlePrefabCharater();
    auto it = index.find(Lower(songName));
    return table[it == index.end() ? 0 : it->second].second;
}

// The order matters: the singers must exist before the companion check and the framing, which read
// their types, and Publish comes last so that listeners find the characters in place.
void Theme::InitTheme(std::string_view songName) {
    Log::Info("[Theme] | InitTheme | songName: " + std::string(songName));
    BeforeSetUp();
    const CharacterPair& pair = PairForSong(songName);
    SetPlayer1(pair.first);
    SetPlayer2(pair.second);
    AddGirlIfNeeded();

    // Reads the type of the character actually created, not the table's entry, so if the pair's
    // template fails and a fallback stands in, the framing follows the fallback.
    const bool wide = _themeInfo.player2 && _themeInfo.player2->type == CharacterType::ParentsPair;
    if (_cameraController) {
        if (Transform* camera = _cameraController->camTrans) {
            Vector3 position = camera->Position();
            // Only x is replaced; y and z go back as they were read.
            position.x = wide ? kWideCameraX : kCameraX;
            camera->SetPosition(position);
        }
        _cameraController->SetZoomIn(wide ? kWideZoom : kZoom);
    } else {
        Log::Warning("[Theme] | InitTheme | no camera set; the camera keeps its framing");
    }
    if (_themeInfo.stage) {
        const float scale = wide ? kWideStageScale : kStageScale;
        _themeInfo.stage->GetTransform().localScale = Vector3{scale, scale, 1.0f};
    } else {
        Log::Warning("[Theme] | InitTheme | no stage set; nothing to scale");
    }
    Publish();
}

void Theme::InitTheme(const ThemeModel& themeModel) {
    BeforeSetUp();
    SetPlayer1(themeModel.player1CharModel().getPath());
    SetPlayer2(themeModel.player2CharModel().getPath());
    AddGirlIfNeeded();

    const std::string stagePath = themeModel.stageModel().getPath();
    if (SceneObject* stage = Instantiate(stagePath)) {
        // The old stage goes only once the new one exists, so a bad choice leaves a stage standing.
        // The chosen one stands where the scene set its stage, at the scale the scene gave it.
        if (_themeInfo.stage && _themeInfo.stage->IsAlive()) {
            const Transform& old = _themeInfo.stage->GetTransform();
            stage->GetTransform().localPosition = old.localPosition;
            stage->GetTransform().localScale = old.localScale;
            GetSceneManager().Destroy(*_themeInfo.stage);
        }
        _themeInfo.stage = stage;
    } else {
        Log::Error("[Theme] | InitTheme | stage '" + stagePath + "' could not be made; the scene's stage stays");
    }
    Publish();
}

CharController* Theme::SetPlayer1(std::string_view resourcePath) { return SetCharacter(Role::Player1, resourcePath); }
CharController* Theme::SetPlayer2(std::string_view resourcePath) { return SetCharacter(Role::Player2, resourcePath); }
CharController* Theme::SetDJ(std::string_view resourcePath) { return SetCharacter(Role::Girl, resourcePath); }

// Makes the character, tries the role's default once if that fails, stores the result in the
// role's slot and then places it. The slot is written even when both attempts fail, so a null
// there means no character, and code that reads the slots has to test for it.
CharController* Theme::SetCharacter(Role role, std::string_view resourcePath) {
    // Indexed by the Role value, so the names must keep the order of the enum: Player1 is 0,
    // Player2 is 1 and Girl is 2.
    static constexpr std::string_view kCallers[] = {"SetPlayer1", "SetPlayer2", "SetDJ"};
    const std::string_view caller = kCallers[static_cast<int>(role)];
    Log::Info("[Theme] | InitTheme | " + std::string(caller) + ": " + std::string(resourcePath));

    CharController* character = Create(resourcePath, caller);
    const std::string_view fallback = role == Role::Player1 ? kHeroPath : kCompanionPath;
    // Skipped when the failed path is the default itself, which has just been tried.
    if (!character && resourcePath != fallback) {
        Log::Warning("[Theme] | InitTheme | " + std::string(caller) + ": using " + std::string(fallback) + " instead");
        character = Create(fallback, caller);
    }
    CharController** slot = role == Role::Player1   ? &_themeInfo.player1
                            : role == Role::Player2 ? &_themeInfo.player2
                                                    : &_themeInfo.girl;
    *slot = character;
    if (!character) return nullptr;

    Transform& transform = character->GetTransform();
    const Vector3& at = character->defaultPos();
    switch (role) {
        case Role::Player1:
            // The player stands on the right, mirrored, whatever side the template was drawn for.
            transform.localPosition = Vector3{std::max(std::fabs(at.x), kSingerMinX), at.y, at.z};
            transform.localRotation = Vector3{0.0f, 180.0f, 0.0f};
            break;
        case Role::Player2:
            // The same distance as for player 1 with the sign turned: a default x of 0 gives -4
            // here and 4 there, and a default x of -5.5 gives -5.5 here and 5.5 there.
            transform.localPosition = Vector3{-std::max(std::fabs(at.x), kSingerMinX), at.y, at.z};
            transform.localRotation = Vector3{0.0f, 0.0f, 0.0f};
            break;
        case Role::Girl:
            // The default position is used unchanged, so kSingerMinX does not apply to the girl.
            transform.localPosition = at;
            break;
    }
    return character;
}

CharController* Theme::Create(std::string_view resourcePath, std::string_view caller) {
    SceneObject* object = Instantiate(resourcePath);
    if (!object) {
        Log::Error("[Theme] | InitTheme | " + std::string(caller) + ": no character made from '" +
                   std::string(resourcePath) + "'");
        return nullptr;
    }
    auto* character = object->GetComponent<CharController>();
    if (!character) {
        Log::Error("[Theme] | InitTheme | " + std::string(caller) + ": '" + std::string(resourcePath) +
                   "' has no CharController");
        // The object is already in the scene, so without this a failed template would leave a
        // stray object beside the fallback.
        GetSceneManager().Destroy(*object);
        return nullptr;
    }
    // `_assets` can be dereferenced here because Instantiate returns null when it is not set, and
    // that case has already returned.
    character->ResolveIcons(*_assets);
    if (auto* rig = object->GetComponent<CharacterRig>()) rig->ResolveFrames(*_assets);
    return character;
}

SceneObject* Theme::Instantiate(std::string_view resourcePath) {
    if (!_templates || !_assets) {
        Log::Error("[Theme] | InitTheme | no templates or asset store set; cannot make '" + std::string(resourcePath) +
                   "'");
        return nullptr;
    }
    return _templates->Instantiate(resourcePath, GetSceneManager(), &GetSceneObject(), *_assets);
}

// Call it after the singers are set; before that both slots are null and the bar is handed four
// null icons.
void Theme::GiveHealthIcons(HealthUpdate& health) const {
    const CharController* p1 = _themeInfo.player1;
    const CharController* p2 = _themeInfo.player2;
    health.SetHealthIcon(p1 ? p1->iconFun() : nullptr, p1 ? p1->iconSad() : nullptr, p2 ? p2->iconFun() : nullptr,
                         p2 ? p2->iconSad() : nullptr);
}

// Runs before Publish so that this component's callback is in the list when SetThemeInfo goes
// through it. Without an asset it does nothing, and Publish logs the error.
void Theme::BeforeSetUp() {
    if (_themeInfoAsset) _themeInfoAsset->OnChangeTheme.Add(Listener<&Theme::OnThemeChanged>());
}

// Needs both singers set first. "Heirloom" pairs the hero with the parents, so she is added; in
// "tutorial" she is the opponent, so she is not.
void Theme::AddGirlIfNeeded() {
    if (!IsCompanion(_themeInfo.player1) && !IsCompanion(_themeInfo.player2)) SetDJ(kCompanionPath);
}

void Theme::Publish() {
    if (!_themeInfoAsset) {
        Log::Error("[Theme] | InitTheme | no ThemeInfoAsset set; the stage is not published");
        return;
    }
    // Hands over the address of the member, not a copy, so the pointer is good only while this
    // component lives; OnDestroy withdraws it for that reason.
    _themeInfoAsset->SetThemeInfo(&_themeInfo);
}

void Theme::OnDestroy() {
    if (!_themeInfoAsset) return;
    // Cleared only if the asset still points at this Theme's data, so a ThemeInfo published by
    // another one since then is left in place.
    if (_themeInfoAsset->info == &_themeInfo) _themeInfoAsset->info = nullptr;
    // Empties the whole list, including callbacks that others have added.
    _themeInfoAsset->RemoveAllListeners();
}

}  // namespace bopper
