// songgen DESCRIPTION.json OUTPUT_FOLDER: writes a built-in song's charts and audio tracks.
#include "SongGenerator.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: songgen DESCRIPTION.json OUTPUT_FOLDER\n";
        return songgen::SongGenerator::kBadDescription;
    }
    std::string error;
    const int code = songgen::SongGenerator::Generate(argv[1], argv[2], error);
    if (code != songgen::SongGenerator::kOk) std::cerr << "songgen: error: " << error << "\n";
    return code;
}
