// Jobs: one atlas per run of the generator, so that the build makes them side by side.
//   "Characters/<Name>"  the frames of assets/Character/<Name>.json   -> Art/Characters/<Name>
//   "Icons"              every character's health-bar icons          -> Art/Icons
//   "Stages/<Name>"      the layers of the stage <Name>               -> Art/Stages/<Name>
//   "Lanes", "Interface", "Defeat"                                    -> Art/<job>
//   "index"              Art/index.json listing the atlases given
#pragma once

#include "Atlas.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

// The atlas a job makes, drawn but not written; nullopt with `error` for an unknown job or bad input.
std::optional<Atlas> MakeAtlas(const std::string& job, const std::filesystem::path& assets, std::string& error);
// Makes and writes the job's atlas under `root` (the generated asset root).
bool RunJob(const std::string& job, const std::filesystem::path& assets, const std::filesystem::path& root,
            std::string& error);
// Writes root/Art/index.json listing `atlases` (resource paths such as "Art/Icons").
bool WriteIndex(const std::filesystem::path& root, const std::vector<std::string>& atlases, std::string& error);

}  // namespace artgen
