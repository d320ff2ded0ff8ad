// Utils: the helpers that are not templates.
#include "sdk/Utils.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/CorConfig.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Corvane::QuorumSDK::Core {

// Gathers helpers for type names, registered classes, display text, file paths and picture sizes.
// Most stand alone, but TrimLongText steps through its input with SequenceLength, and
// ResizeRawImgToParent checks its objects and leaves the arithmetic to FitToParent. The two path
// functions log an error and return an empty string when they refuse their input.
std::map<std::type_index, std::vector<const TypeInfo*>>& Utils::Cache() {
    static std::map<std::type_index, std::vector<const TypeInfo*>> cache;
    return cache;
}

std::string Utils::FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is a malloc'd buffer that must be freed here. On failure it is null: the
    // raw name is used instead, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

// Remembers where the last "::" outside brackets ended. In "a::B<c::D>" the inner "::" is met at
// depth 1 and ignored, so the result is "B<c::D>".
std::string Utils::ShortTypeName(std::string_view fullName) {
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<' || c == '(') ++depth;
        else if ((c == '>' || c == ')') && depth > 0) --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return std::string(fullName.substr(start));
}

const TypeInfo* Utils::FindClass(std::string_view assemblyName, std::string_view className) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    // With a module named, only that module is searched and a miss is final.
    if (!assemblyName.empty()) {
        for (const auto& t : registry.Types())
            if (t->module == assemblyName && t->fullName == className) return t.get();
        return nullptr;
    }
    // SDK modules go first, so if two modules register the same full name, the SDK's entry wins
    // whatever the registration order.
    for (const auto& t : registry.Types())
        if (std::string_view(t->module).starts_with(kSdkModulePrefix) && t->fullName == className) return t.get();
    for (const auto& t : registry.Types())
        if (t->fullName == className) return t.get();
    return nullptr;
}

namespace {

// Bytes of the UTF-8 sequence starting at `s[i]`; 1 for a byte that starts none (it counts as a
// character of its own).
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes.
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text counts as one byte, which also keeps the loop
    // below in bounds.
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 1;
    return n;
}

}  // namespace

std::string Utils::TrimLongText(std::string_view input) {
    constexpr std::size_t limit = CorConfig::TEXT_DISPLAY_LIMIT;
    std::size_t characters = 0, cut = 0;
    for (std::size_t i = 0; i < input.size(); i += SequenceLength(input, i)) {
        // The cut leaves room for the dots. If the limit were 10, it would fall before the eighth
        // character and an eleventh would trigger it, giving 7 + 3 characters. The limit must be
        // at least 3, as the subtraction is unsigned.
        if (characters == limit - 3) cut = i;
        ++characters;
        if (characters > limit) return std::string(input.substr(0, cut)) + "...";
    }
    return std::string(input);
}

std::string Utils::GetSharedFolderPath(std::string_view appGroupID) {
    const char* problem = nullptr;
    // The id becomes one folder name below "shared", hence the tests for separators and dots. The
    // first that applies supplies the logged reason; the last also refuses an id like "a..b".
    if (appGroupID.empty()) problem = "it is empty";
    else if (appGroupID == "." || appGroupID == "..") problem = "it names no folder of its own";
    else if (appGroupID.find_first_of("/\\") != std::string_view::npos) problem = "it holds a path separator";
    else if (appGroupID.find('\0') != std::string_view::npos) problem = "it holds a NUL";
    else if (appGroupID.find("..") != std::string_view::npos) problem = "it holds \"..\"";
    if (problem) {
        bopper::Log::Error(std::string("[Utils] | GetSharedFolderPath | refused the app-group id: ") + problem);
        return {};
    }
    bopper::Engine* engine = bopper::Engine::Current();
    if (!engine || engine->GetApplication().persistentDataPath.empty()) {
        bopper::Log::Error("[Utils] | GetSharedFolderPath | there is no data folder");
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(engine->GetApplication().persistentDataPath) / "shared" / std::string(appGroupID);
    std::error_code ec;
    // This overload reports filesystem errors through ec instead of throwing; a folder that
    // already exists is no error.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        bopper::Log::Error("[Utils] | GetSharedFolderPath | could not create the shared folder: " + ec.message());
        return {};
    }
    return folder.string() + "/";
}

std::string Utils::GetStreamingAssetPathForWWW(std::string_view name, const std::filesystem::path& assetRoot) {
    const std::filesystem::path relative{std::string(name)};
    // Checked before the join, because operator/ drops the asset root when its right side is
    // absolute.
    bool climbs = relative.is_absolute() || relative.has_root_name() || name.find('\0') != std::string_view::npos;
    // Whole path parts are compared: "a/../b" is refused although it would stay inside the root,
    // while "a..b" passes.
    for (const auto& part : relative)
        if (part == "..") climbs = true;
    if (climbs) {
        bopper::Log::Error("[Utils] | GetStreamingAssetPathForWWW | refused a name that leaves the asset root");
        return {};
    }
    return (assetRoot / relative).lexically_normal().string();
}

bopper::Vector2 Utils::FitToParent(bopper::Vector2 texture, bopper::Vector2 parent, float zAngle, float padding) {
    float parentWidth = parent.x, parentHeight = parent.y;
    // A quarter turn swaps the parent's sides. 270 % 180 is 90, but -90 % 180 stays -90 because %
    // keeps the sign, so both are tested; other angles change nothing.
    const long turned = std::lround(zAngle) % 180;
    if (turned == 90 || turned == -90) std::swap(parentWidth, parentHeight);
    const float f = 1.0f - padding;
    // Both texture sides must be positive; ResizeRawImgToParent turns empty pictures away before
    // calling.
    const float aspect = texture.x / texture.y;
    // Height is filled first, and width takes over if the result is too wide. For a 200 by 100
    // texture in a 100 by 100 parent with padding 0.1, height 90 gives width 180, above 90, so the
    // answer is 90 by 45.
    float height = f * parentHeight;
    float width = aspect * height;
    if (width > f * parentWidth) {
        width = f * parentWidth;
        height = width / aspect;
    }
    return {width, height};
}

bopper::Vector2 Utils::ResizeRawImgToParent(bopper::Image& rawImage, float padding) {
    auto* rect = rawImage.GetSceneObject().GetComponent<bopper::RectTransform>();
    // A missing or empty picture collapses the rectangle to zero instead of keeping its earlier
    // size.
    if (!rawImage.sprite || rawImage.sprite->PixelRect().width <= 0 || rawImage.sprite->PixelRect().height <= 0) {
        if (rect) rect->sizeDelta = {0.0f, 0.0f};
        return {0.0f, 0.0f};
    }
    bopper::SceneObject* parent = rawImage.GetSceneObject().Parent();
    bopper::RectTransform* parentRect = parent ? parent->GetComponent<bopper::RectTransform>() : nullptr;
    // Without a parent rectangle there is nothing to fit to, so the current size is kept and
    // returned.
    if (!rect || !parentRect) return rect ? rect->sizeDelta : bopper::Vector2{0.0f, 0.0f};
    const bopper::Rect& pixels = rawImage.sprite->PixelRect();
    const bopper::Vector2 size = FitToParent({pixels.width, pixels.height}, parentRect->Size(),
                                     rawImage.GetSceneObject().GetTransform().localRotation.z, padding);
    rect->sizeDelta = size;
    return size;
}

}  // namespace Corvane::QuorumSDK::Core
