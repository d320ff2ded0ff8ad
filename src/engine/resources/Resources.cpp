// Resource path checks, the search over roots and extensions, and text and JSON loading.
#include "engine/resources/Resources.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <utility>

namespace bopper {
namespace {

// Resource paths are relative and "/"-separated. Backslashes and colons are refused on every
// system so that content which loads on one also loads, and stays inside its root, on the others.
bool IsSafe(std::string_view resourcePath) {
    // The empty test comes first because front() is undefined on an empty view.
    if (resourcePath.empty() || resourcePath.front() == '/') return false;
    // The length 3 is spelled out because the set ends in a NUL character; without it the view
    // would stop before the NUL and paths containing one would pass.
    if (resourcePath.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    size_t start = 0;
    // Looks at each part between slashes: "a/../b" is refused at its second part, while "a..b"
    // passes because only a whole part equal to ".." counts. After the last part `start` becomes
    // size + 1, which ends the loop.
    while (start <= resourcePath.size()) {
        size_t end = resourcePath.find('/', start);
        if (end == std::string_view::npos) end = resourcePath.size();
        if (resourcePath.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

// The strict comparison wants at least one character before the suffix, so ".json" alone does not
// count as carrying the extension.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() > suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The error_code overload does not throw, so a file that cannot be examined counts as absent and
// the search moves on.
bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

void Resources::AddRoot(std::filesystem::path root) { _roots.push_back(std::move(root)); }

// Writes `file` only when it returns Found::File. A refusal is logged here, but a missing file is
// not, so callers decide whether that deserves a message.
Resources::Found Resources::Find(std::string_view resourcePath, std::span<const std::string_view> extensions,
                                 std::filesystem::path& file) const {
    if (!IsSafe(resourcePath)) {
        Log::Warning("Resources: refusing resource path " + Quoted(resourcePath) +
                     ": it must be relative, \"/\"-separated and stay inside its root");
        return Found::Refused;
    }
    bool carriesExtension = false;
    for (std::string_view ext : extensions) carriesExtension = carriesExtension || EndsWith(resourcePath, ext);

    // Roots are the outer loop, so a ".tsv" in an earlier root wins over a ".json" in a later one.
    for (const std::filesystem::path& root : _roots) {
        std::filesystem::path base = root / std::filesystem::path(resourcePath);
        if (carriesExtension && IsFile(base)) {
            file = std::move(base);
            return Found::File;
        }
        for (std::string_view ext : extensions) {
            // The extension is appended to the text, not swapped in: "Song.v2" is tried as
            // "Song.v2.json", where replace_extension would lose the ".v2".
            std::filesystem::path candidate = base;
            candidate += std::string(ext);
            if (IsFile(candidate)) {
                file = std::move(candidate);
                return Found::File;
            }
        }
    }
    return Found::Missing;
}

// Refused and missing paths both give nothing; only the refusal leaves a warning.
std::optional<std::filesystem::path> Resources::Resolve(std::string_view resourcePath,
                                                        std::span<const std::string_view> extensions) const {
    std::filesystem::path file;
    if (Find(resourcePath, extensions, file) != Found::File) return std::nullopt;
    return file;
}

// `file` is handed back along with the text so that LoadJson can name the real file in its
// message. `text` is set only on success.
bool Resources::LoadTextFile(std::string_view resourcePath, std::filesystem::path& file, std::string& text) const {
    switch (Find(resourcePath, kTextExtensions, file)) {
        // Find has already logged the refusal, so a second message here would repeat it.
        case Found::Refused: return false;
        case Found::Missing: {
            std::string searched;
            for (std::string_view ext : kTextExtensions) searched += (searched.empty() ? "" : ", ") + std::string(ext);
            std::string roots;
            for (const auto& root : _roots) roots += (roots.empty() ? "" : ", ") + Quoted(root.string());
            Log::Warning("Resources: no resource " + Quoted(resourcePath) + " (" + searched + ") in " +
                         (roots.empty() ? std::string("no asset roots") : roots));
            return false;
        }
        case Found::File: break;
    }
    std::optional<std::string> data = ReadFile(file);
    if (!data) return false;
    text = std::move(*data);
    // Editors on some systems start UTF-8 files with a byte order mark; it is not content.
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath) const {
    std::filesystem::path file;
    std::string text;
    if (!LoadTextFile(resourcePath, file, text)) return std::nullopt;
    return text;
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view resourcePath) const {
    std::filesystem::path file;
    std::string text;
    if (!LoadTextFile(resourcePath, file, text)) return std::nullopt;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double's range
        // Names the file that was found, with root and extension, since the resource path alone
        // does not tell which root supplied it.
        Log::Error("Resources: cannot parse " + Quoted(file.string()) + ": " + e.what());
        return std::nullopt;
    }
}

std::optional<std::string> Resources::ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored; text mode would translate line endings on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot open " + Quoted(path.string()) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string data;
    std::error_code ec;
    // The size only saves reallocations. If it cannot be had, the loop still reads to the end.
    if (auto size = std::filesystem::file_size(path, ec); !ec) data.reserve(static_cast<size_t>(size));
    char buffer[16384];
    // The last read usually comes up short and sets the fail bit, yet its bytes count: a file of
    // 20000 bytes arrives as 16384 and then 3616. An empty file gives an empty string, not a
    // failure.
    while (in) {
        in.read(buffer, sizeof buffer);
        data.append(buffer, static_cast<size_t>(in.gcount()));
    }
    // Reaching the end sets the fail bit too, so only bad() tells a real read error apart. What
    // was read until then is dropped.
    if (in.bad()) {
        Log::Error("Resources: cannot read " + Quoted(path.string()) + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return data;
}

}  // namespace bopper
