// TemporaryFolder: a fresh, uniquely named folder that is removed with everything in it
// when the object goes (simulate runs, tests).
#pragma once

#include <filesystem>
#include <string_view>

namespace bopper {

class TemporaryFolder {
public:
    // Made under the system temp dir as "<prefix>-XXXXXX". On failure Path() is empty
    // and the error is in the log.
    explicit TemporaryFolder(std::string_view prefix = "bopper");
    ~TemporaryFolder();

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    TemporaryFolder(TemporaryFolder&& other) noexcept;
    TemporaryFolder& operator=(TemporaryFolder&& other) noexcept;

    const std::filesystem::path& Path() const { return _path; }
    bool IsValid() const { return !_path.empty(); }

private:
    void Remove() noexcept;

    std::filesystem::path _path;
};

}  // namespace bopper
