// The scratch folder and file writing of the fuzz targets.
#include "FuzzSupport.h"

#include "engine/storage/TemporaryFolder.h"

#include <fstream>

namespace bopper::fuzz {

const std::filesystem::path& ScratchFolder() {
    static const TemporaryFolder folder("bopper-fuzz");
    return folder.Path();
}

bool WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

}  // namespace bopper::fuzz
