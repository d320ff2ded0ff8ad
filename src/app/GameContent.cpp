// GameContent: the asset roots in the order they override each other.
#include "app/GameContent.h"

#include "menus/SessionData.h"
#include "scenes/MatchAssets.h"

namespace bopper {
namespace {

// Registers the asset roots and fills a session with one song. WithRoots returns the resources it
// was given, so the constructor can add the roots inside its initialiser list, before the chart
// library is built on them.
Resources& WithRoots(Resources& resources, const std::filesystem::path& assets, const std::filesystem::path& generated) {
    resources.AddRoot(assets);
    if (!generated.empty()) resources.AddRoot(generated);
    return resources;
}

}  // namespace

void StartOneSongSession(SessionData& session, const std::string& song, const std::string& difficulty) {
    session.ClearSession();
    session.Mode = ScreenType::SongSelectionMode;
    // Any other text, such as "Hard" with a capital, falls through to normal.
    session.songMode = difficulty == "easy"   ? SongSelectionMode::easy
                       : difficulty == "hard" ? SongSelectionMode::hard
                                              : SongSelectionMode::normal;
    session.SetTitle(song);
    session.AddSong(song);
}

// Members are built in the header's order, so store exists before match uses it.
GameContent::GameContent(const std::filesystem::path& assets, const std::filesystem::path& generated)
    : match(CreateMatchAssets(store)),
      charts(WithRoots(resources, assets, generated), store),
      templates(resources) {}

}  // namespace bopper
