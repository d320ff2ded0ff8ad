// Listing the songs of the asset roots.
#include "app/Songs.h"

#include "app/SongCatalogue.h"

#include <iostream>

namespace bopper {

int Songs(const SongsOptions& options) {
    Resources resources;
    resources.AddRoot(options.assets);
    if (!options.generatedAssets.empty()) resources.AddRoot(options.generatedAssets);
    const SongCatalogue catalogue(resources);
    if (catalogue.Songs().empty()) {
        std::cerr << "songs: no song charts under " << options.assets.string() << "\n";
        return 1;
    }
    for (const SongCatalogue::Song& song : catalogue.Songs()) {
        std::cout << song.name << ":";
        for (const std::string& d : song.difficulties) std::cout << " " << d;
        std::cout << "\n";
    }
    std::cout.flush();
    return 0;
}

}  // namespace bopper
