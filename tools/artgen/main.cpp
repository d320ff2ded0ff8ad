// artgen: draws the game's pictures at build time. `artgen <assets> <generated root> <job>` makes one
// atlas (see Jobs.h); `artgen <assets> <generated root> index <atlas>...` writes the atlas index.
#include "Jobs.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: artgen <assets dir> <generated root> <job> | index <atlas>...\n";
        return 2;
    }
    const std::string job = argv[3];
    std::string error;
    bool ok = false;
    if (job == "index") {
        ok = artgen::WriteIndex(argv[2], std::vector<std::string>(argv + 4, argv + argc), error);
    } else {
        ok = artgen::RunJob(job, argv[1], argv[2], error);
    }
    if (!ok) {
        std::cerr << "artgen: " << job << ": " << error << "\n";
        return 1;
    }
    return 0;
}
