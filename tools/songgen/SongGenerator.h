// SongGenerator: one description file in, the song's five files out — the three charts
// "<Song>_easy.json", "<Song>_normal.json", "<Song>_hard.json" and the tracks
// "<Song>_Inst.ogg" and "<Song>_Voices.ogg" — into an output folder.
#pragma once

#include "SongDescription.h"
#include "SongPlan.h"

#include <filesystem>
#include <optional>
#include <string>

namespace songgen {

class SongGenerator {
public:
    static constexpr int kOk = 0;
    static constexpr int kOutputFailed = 1;
    static constexpr int kBadDescription = 2;

    // Reads and checks a description file; `error` names the file and the fault.
    static std::optional<SongDescription> Load(const std::filesystem::path& file, std::string& error);
    // Writes the five files; returns one of the codes above, `error` set when not kOk.
    static int Generate(const std::filesystem::path& description, const std::filesystem::path& outDir,
                        std::string& error);
};

}  // namespace songgen
