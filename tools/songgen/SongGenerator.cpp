// Generating one song's files.
#include "SongGenerator.h"

#include "ChartWriter.h"
#include "OggEncoder.h"
#include "SongSynth.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace songgen {
namespace {

// Written beside the target and moved over it, so a failed run leaves no half file.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    // The suffix is added to the full name, giving "x.json.part" in the same folder, so the later
    // move stays within one directory.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // The enclosing block closes the stream before the rename, which Windows refuses for a
        // file still open this way.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Catches a failed open as well, because writing to a stream that did not open leaves it
        // in a failed state.
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    // Replaces a file already at `path`. The error_code form reports a failure through `ec`
    // instead of throwing.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + " : " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

// Parse knows nothing of files, so its reason is collected in `why` and the path is put in front.
// An empty file reads as empty text and is then refused by Parse as invalid JSON.
std::optional<SongDescription> SongGenerator::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + " : cannot read the description";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto description = SongDescription::Parse(text.str(), why);
    if (!description) error = file.string() + " : " + why;
    return description;
}

// The description is checked before the output folder is touched, so a bad one creates nothing. A
// failure on a later file leaves those already written in place.
int SongGenerator::Generate(const std::filesystem::path& descriptionFile, const std::filesystem::path& outDir,
                            std::string& error) {
    const auto description = Load(descriptionFile, error);
    if (!description) return kBadDescription;
    // Output names come from the song and not from the input path, so the two must agree: a file
    // holding song "abc" has to be abc.json.
    if (description->song != descriptionFile.stem().string()) {
        error = descriptionFile.string() + " : the description is invalid : the song \"" + description->song +
                "\" must be described in " + description->song + ".json";
        return kBadDescription;
    }
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        error = "cannot create " + outDir.string() + " : " + ec.message();
        return kOutputFailed;
    }
    // Built once and shared by the charts and both tracks, which keeps their note times in step.
    const SongPlan plan = SongPlan::Build(*description);
    const std::filesystem::path base = outDir / description->song;
    for (Difficulty difficulty : kDifficulties) {
        if (!WriteFile(base.string() + "_" + DifficultyName(difficulty) + ".json", ChartWriter::Write(plan, difficulty),
                       error))
            return kOutputFailed;
    }
    // Both tracks are fully synthesised before the first is encoded, so their samples are in
    // memory together. Only the band takes the seed, as the voices use no noise.
    const auto tracks = {std::pair{"_Inst.ogg", SongSynth::Instrumental(plan, description->seed)},
                         std::pair{"_Voices.ogg", SongSynth::Voices(plan)}};
    for (const auto& [suffix, samples] : tracks) {
        // Encode fills `error` itself, and a failed encoding counts as failed output.
        const auto bytes = OggEncoder::Encode(samples, SongSynth::kSampleRate, error);
        if (!bytes) return kOutputFailed;
        if (!WriteFile(base.string() + suffix, *bytes, error)) return kOutputFailed;
    }
    return kOk;
}

}  // namespace songgen
