// Theme: dresses the match scene before the song. It creates the player's character and the
// opponent from character templates ("Character/<name>"), adds the companion beside the stage
// when neither singer is her, places and turns the characters, sets the camera's x and zoom
// target and the stage's scale, and publishes the result in the shared ThemeInfoAsset, which
// the character animation and the camera read.
//
// The singers come either from the song table (by song name; a song not in it gets the
// table's first entry, the hero against the companion) or from a creative-mode ThemeModel,
// which also replaces the stage and leaves camera and stage scale alone.
//
// Set by the scene: `_templates` and `_assets` (where templates and their assets come from),
// `_themeInfoAsset`, the scene's marks in `themeInfo()` (stage, camCenter, camPlayer1,
// camPlayer2) and `_cameraController` (the match camera: its `camTrans` is moved in x and its
// zoom target set); `_dialogConversation` is carried only.
// Characters and the creative stage are created as children of the Theme's object; each
// character's icons and animation frames are looked up in `_assets` as it is made.
// Subscribes: its own callback to `OnChangeTheme`, before each set-up; on destruction it
// empties that list and withdraws its ThemeInfo from the asset.
// Publishes: SetThemeInfo(&themeInfo()) at the end of each set-up.
#pragma once

#include "engine/core/Component.h"
#include "stage/CameraController.h"
#include "stage/CharController.h"
#include "stage/ThemeInfo.h"
#include "stage/ThemeInfoAsset.h"
#include "stage/ThemeModel.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bopper {

class AssetStore;
class HealthUpdate;
class SceneObject;
class Templates;
class Transform;

class Theme : public Component {
public:
    static constexpr std::string_view kHeroPath = "Character/Hero";
    // The companion's template, placed by SetDJ.
    static constexpr std::string_view kCompanionPath = "Character/Companion";

    // Framing of the opponent pair, and of everyone else.
    static constexpr float kWideCameraX = -1.0f;
    static constexpr float kWideZoom = 17.0f;
    static constexpr float kWideStageScale = 1.8f;
    static constexpr float kCameraX = 0.0f;
    static constexpr float kZoom = 12.5f;
    static constexpr float kStageScale = 1.3f;
    // A singer stands at least this far from the stage's centre, so that the two never overlap:
    // the companion's template puts her in the middle (where she stands as the girl), and as a
    // singer she takes the opponent's (or the player's) place instead.
    static constexpr float kSingerMinX = 4.0f;

    // Player 1's and player 2's template paths.
    using CharacterPair = std::pair<std::string, std::string>;
    // The song table: lower-case song name and its pair, in order; the first is "tutorial".
    static const std::vector<std::pair<std::string, CharacterPair>>& _titlePrefabCharater();
    // The pair for a song (looked up in lower case); the first entry for a song not in the table.
    static const CharacterPair& PairForSong(std::string_view songName);

    Templates* _templates = nullptr;
    AssetStore* _assets = nullptr;
    CameraController* _cameraController = nullptr;
    ThemeInfoAsset* _themeInfoAsset = nullptr;
    SceneObject* _dialogConversation = nullptr;

    ThemeInfoAsset* themeInfoAsset() const { return _themeInfoAsset; }
    ThemeInfo& themeInfo() { return _themeInfo; }
    const ThemeInfo& themeInfo() const { return _themeInfo; }

    // Set-up by song: the song table's pair, the companion, camera and stage framing.
    void InitTheme(std::string_view songName);
    // Set-up from a creative-mode choice: its pair, the companion, its stage.
    void InitTheme(const ThemeModel& themeModel);

    // Create one character from the template at `resourcePath` and place it for its role. A
    // template that cannot be made (missing, broken, without a CharController) is logged as an
    // error and replaced by the role's default (the hero, the companion); nullptr if that fails too.
    CharController* SetPlayer1(std::string_view resourcePath);
    CharController* SetPlayer2(std::string_view resourcePath);
    CharController* SetDJ(std::string_view resourcePath);

    // Gives the health bar the icons of the two singers: player 1's fun and sad icons, then
    // player 2's (none for a singer who is missing).
    void GiveHealthIcons(HealthUpdate& health) const;

protected:
    void OnDestroy() override;

private:
    enum class Role { Player1, Player2, Girl };

    void OnThemeChanged() {}
    void BeforeSetUp();
    void AddGirlIfNeeded();
    void Publish();
    CharController* SetCharacter(Role role, std::string_view resourcePath);
    CharController* Create(std::string_view resourcePath, std::string_view caller);
    SceneObject* Instantiate(std::string_view resourcePath);

    ThemeInfo _themeInfo;
};

}  // namespace bopper
