// Jobs: which pictures each atlas holds.
#include "Jobs.h"

#include "Cast.h"
#include "Scenery.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace artgen {
namespace {

// Turns a job name into a set of drawn sprites and writes either that atlas or the index of
// atlases. RunJob passes the name to MakeAtlas, which picks a drawing routine by exact name or by
// prefix, and hands the result on to be written. Failures come back as an empty optional or false,
// with the reason in the caller's error string.
std::vector<CharacterTemplate> AllCharacters(const std::filesystem::path& assets, std::string& error) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets / "Character", ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no defined order, so sorting keeps the order of the characters the
    // same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<CharacterTemplate> out;
    for (const auto& file : files) {
        if (auto t = ReadCharacterTemplate(file, error)) out.push_back(std::move(*t));
    }
    if (ec) error = "cannot list " + (assets / "Character").string();
    return out;
}

}  // namespace

std::optional<Atlas> MakeAtlas(const std::string& job, const std::filesystem::path& assets, std::string& error) {
    Atlas atlas;
    atlas.texture = "Art/" + job;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "Characters/Foo" gives the name "Foo" and reads Character/Foo.json.
    if (job.rfind("Characters/", 0) == 0) {
        const std::string name = job.substr(std::string("Characters/").size());
        auto character = ReadCharacterTemplate(assets / "Character" / (name + ".json"), error);
        if (!character) return std::nullopt;
        atlas.pixelsPerUnit = kCharacterPixelsPerUnit;
        atlas.sprites = DrawCharacter(*character);
    } else if (job == "Icons") {
        atlas.pixelsPerUnit = 100.0f;
        // Problems with single templates do not fail this job: the icons are drawn from whichever
        // templates loaded.
        std::string ignored;
        atlas.sprites = DrawIcons(AllCharacters(assets, ignored));
    } else if (job.rfind("Stages/", 0) == 0) {
        atlas.pixelsPerUnit = kStagePixelsPerUnit;
        atlas.sprites = DrawStage(job.substr(std::string("Stages/").size()));
    } else if (job == "Lanes") {
        atlas.pixelsPerUnit = kLanePixelsPerUnit;
        atlas.sprites = DrawLanes();
    } else if (job == "Interface") {
        atlas.pixelsPerUnit = 100.0f;
        atlas.sprites = DrawInterface();
    } else if (job == "Defeat") {
        atlas.pixelsPerUnit = 100.0f;
        atlas.sprites = DrawDefeat();
    } else {
        error = "unknown job '" + job + "'";
        return std::nullopt;
    }
    return atlas;
}

bool RunJob(const std::string& job, const std::filesystem::path& assets, const std::filesystem::path& root,
            std::string& error) {
    std::optional<Atlas> atlas = MakeAtlas(job, assets, error);
    // The && stops before the dereference when no atlas was made, leaving MakeAtlas's error in
    // place.
    return atlas && WriteAtlas(root, *atlas, error);
}

bool WriteIndex(const std::filesystem::path& root, const std::vector<std::string>& atlases, std::string& error) {
    std::error_code ec;
    // The error code is not examined here; if the folder is missing, the stream below fails to
    // open and the write is reported as failed.
    std::filesystem::create_directories(root / "Art", ec);
    nlohmann::ordered_json doc;
    doc["atlases"] = atlases;
    std::ofstream out(root / "Art" / "index.json", std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << "\n";
    if (!out) {
        error = "cannot write " + (root / "Art" / "index.json").string();
        return false;
    }
    return true;
}

}  // namespace artgen
