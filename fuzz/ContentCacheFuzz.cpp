// Fuzz target: the content cache's version index read from "sys"/"version.json". Its promises: an
// index that reads writes back to the same entries; loading never fails, and an unreadable file
// leaves an empty index with the file moved aside, never deleted; every id it holds, and every
// address, becomes a cache name that is one plain file name.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "corelib/FileVersionManager.h"
#include "corelib/Loader.h"

#include <filesystem>
#include <string>

namespace bopper::fuzz {
namespace {

using com::vellum::FileVersionManager;
using com::vellum::Loader;

void CheckName(const std::string& name) {
    BOPPER_FUZZ_CHECK(!name.empty() && name != "." && name != "..");
    BOPPER_FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\\') == std::string::npos);
    BOPPER_FUZZ_CHECK(name.find('\0') == std::string::npos);
    BOPPER_FUZZ_CHECK(name.size() <= 200);
}

}  // namespace

int FuzzContentCache(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::string_view text = TextOf(data, size);
    const auto parsed = FileVersionManager::Parse(text);
    if (parsed) {
        const auto again = FileVersionManager::Parse(FileVersionManager::Serialize(*parsed));
        BOPPER_FUZZ_CHECK(again && again->size() == parsed->size());
        for (std::size_t i = 0; i < parsed->size(); ++i) {
            BOPPER_FUZZ_CHECK((*again)[i].id == (*parsed)[i].id);
            BOPPER_FUZZ_CHECK((*again)[i].version == (*parsed)[i].version);
            BOPPER_FUZZ_CHECK((*again)[i].size == (*parsed)[i].size);
            CheckName(Loader::CacheFileName((*parsed)[i].id, ""));
        }
    }
    // The input as an address too.
    CheckName(Loader::CacheFileName(Loader::LDInfo::LOCAL_AUTOID, text));
    CheckName(Loader::CacheFileName(text, text));

    namespace fs = std::filesystem;
    const fs::path root = ScratchFolder() / "content_cache";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "sys", ec);
    if (!WriteFile(root / "sys" / "version.json", text)) return 0;
    FileVersionManager index(root, nullptr);
    index.Load();
    BOPPER_FUZZ_CHECK(index.versionMap.size() == index.files.size());
    if (parsed) {
        BOPPER_FUZZ_CHECK(fs::exists(root / "sys" / "version.json"));
        for (const auto& entry : *parsed) BOPPER_FUZZ_CHECK(index.Find(entry.id) != nullptr);
    } else {
        BOPPER_FUZZ_CHECK(index.files.empty());
        BOPPER_FUZZ_CHECK(fs::exists(root / "sys" / "version.json.aside-1"));
    }
    return 0;
}

}  // namespace bopper::fuzz
