// Authoring the match's shared assets.
#include "scenes/MatchAssets.h"

#include "stage/ThemeInfoAsset.h"
#include "variables/VAssetAuthoring.h"

namespace bopper {

// Builds one connected set of store assets, with MatchData at the root pointing to the game state,
// the tempo, the lanes, the events, the theme and the song. Each asset is fetched by a fixed name,
// so other code asking the store for that name and type reaches the same object.
MatchDataAsset& CreateMatchAssets(AssetStore& store) {
    // A repeat call must stop here: going on would swap the match, tempo and lane values for fresh
    // ones, while holders of the old shared pointers kept the old.
    if (auto* existing = store.Find<MatchDataAsset>("MatchData")) return *existing;
    using ember::va2::CreateChildAssets;
    using ember::va2::VEvent;

    auto& match = store.GetOrCreate<MatchDataAsset>("MatchData");
    match._value = std::make_shared<MatchData>();
    CreateChildAssets(match, store);

    match.gameState = &store.GetOrCreate<GameStateAsset>("GameState");
    match.gameState->onChange = &store.GetOrCreate<VEvent>("GameState.onChange");

    match.bpm = &store.GetOrCreate<BPMInfoAsset>("BPMInfo");
    match.bpm->_value = std::make_shared<BPMInfo>();
    CreateChildAssets(*match.bpm, store);

    // The lanes: left, down, up, right of the player, then the same of the opponent.
    static constexpr const char* kLaneNames[MatchDataAsset::LaneCount] = {
        "KeyInput.Left", "KeyInput.Down", "KeyInput.Up", "KeyInput.Right",
        "KeyInput.OpponentLeft", "KeyInput.OpponentDown", "KeyInput.OpponentUp", "KeyInput.OpponentRight"};
    for (int lane = 0; lane < MatchDataAsset::LaneCount; ++lane) {
        auto& key = store.GetOrCreate<KeyInputAsset>(kLaneNames[lane]);
        key._value = std::make_shared<KeyInput>();
        // The index is also the slot in keyInputs, so the name order matters: KeyInput.OpponentUp
        // gets 6.
        key._value->keyIndex = lane;
        CreateChildAssets(key, store);
        match.keyInputs[lane] = &key;
    }

    match.playerTurn = &store.GetOrCreate<PlayerTurnEvent>("PlayerTurn");
    match.noteInputAccuracy = &store.GetOrCreate<NoteInputAccuracyEvent>("NoteInputAccuracy");
    match.theme = &store.GetOrCreate<ThemeInfoAsset>("ThemeInfo");
    match.songInfo = &store.GetOrCreate<SongInfoAsset>("SongInfo");
    return match;
}

}  // namespace bopper
