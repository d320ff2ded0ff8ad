// Resources: loads content by resource path ("SongData/Tutorial_hard": "/"-separated, no
// extension) from asset roots searched in the order they were added, so a user content
// folder added before the built-in assets/ overrides it file by file.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Resources {
public:
    // The extensions of text resources, in the order they are tried. JSON documents use the
    // same list: which one a file carries is a storage detail, not part of its name.
    static constexpr std::string_view kTextExtensions[] = {".json", ".txt", ".tsv"};

    // Appends a root; roots added earlier win. A root that does not exist (yet) is harmless.
    void AddRoot(std::filesystem::path root);
    const std::vector<std::filesystem::path>& Roots() const { return _roots; }

    // The first existing file root/resourcePath+extension, over roots, then extensions. A path
    // that already ends in one of the extensions is also tried as it is. A path that could leave
    // its root (absolute, "..", backslash, drive) is refused with a warning.
    std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                 std::span<const std::string_view> extensions) const;
    std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                 std::initializer_list<std::string_view> extensions) const {
        return Resolve(resourcePath, std::span<const std::string_view>(extensions.begin(), extensions.size()));
    }

    // No limit on the size of what is read.
    static constexpr std::uintmax_t kAnySize = static_cast<std::uintmax_t>(-1);

    // The file's text, without a UTF-8 byte order mark. A missing resource is a warning; a file
    // bigger than `maxBytes` an error, and it is not read.
    std::optional<std::string> LoadText(std::string_view resourcePath, std::uintmax_t maxBytes = kAnySize) const;
    // The parsed document. A parse failure is an error naming the file and the parser's message.
    std::optional<nlohmann::json> LoadJson(std::string_view resourcePath) const;

    // The whole file as bytes; an unreadable file, or one bigger than `maxBytes` (refused before
    // any of it is read), is an error.
    static std::optional<std::string> ReadFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kAnySize);

    // Nothing is cached yet, so there is nothing to release; the call is here so that scene
    // changes already ask for it when textures and clips start being kept.
    void ReleaseUnused() {}

private:
    enum class Found { File, Missing, Refused };
    Found Find(std::string_view resourcePath, std::span<const std::string_view> extensions,
               std::filesystem::path& file) const;
    bool LoadTextFile(std::string_view resourcePath, std::uintmax_t maxBytes, std::filesystem::path& file,
                      std::string& text) const;

    std::vector<std::filesystem::path> _roots;
};

}  // namespace bopper
