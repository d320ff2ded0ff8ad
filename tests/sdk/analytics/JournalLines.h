// JournalLines: the analytics journal's files read back as JSON documents, for the tests.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core::test {

// Every line of `file`, each parsed keeping its members in order (a line that is not JSON fails the test that reads it).
inline std::vector<nlohmann::ordered_json> JournalLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

// The lines of one back end, in order.
inline std::vector<nlohmann::ordered_json> LinesOf(const std::filesystem::path& file, const std::string& backEnd) {
    std::vector<nlohmann::ordered_json> kept;
    for (nlohmann::ordered_json& line : JournalLines(file))
        if (line["backEnd"] == backEnd) kept.push_back(std::move(line));
    return kept;
}

}  // namespace Corvane::QuorumSDK::Core::test
