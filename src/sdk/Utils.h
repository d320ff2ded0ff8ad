// Utils: the SDK layer's helpers: the search for marked types (over the TypeRegistry, with a cache
// the service container fills or reads), finding a registered class by name, cutting long text for
// display, the shared folder inside the data folder, paths into the built-in assets, and fitting
// a picture into its parent.
#pragma once

#include "engine/log/Log.h"
#include "engine/reflect/RawValue.h"
#include "engine/render/Vector2.h"
#include "sdk/TypeRegistry.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace bopper {
class Image;
}

namespace Corvane::QuorumSDK::Core {

class Utils {
public:
    // The game's own module, and the prefix of the SDK layer's modules: a search covers both.
    static constexpr std::string_view kGameModule = "bopper_game";
    // The module the SDK layer's own types are registered under.
    static constexpr std::string_view kSdkModule = "Corvane.QuorumSDK.Core";
    static constexpr std::string_view kSdkModulePrefix = "Corvane";

    // With `useCache` and an array cached for TAttribute: that array. Otherwise every registered
    // type of the module `assemblyName` or of a module starting with kSdkModulePrefix that carries
    // a TAttribute (its own or its base's), module by module, in registration order.
    template <class TAttribute>
    static std::vector<const TypeInfo*> FindTypesWithAttribute(std::string_view assemblyName, bool useCache = true) {
        if (useCache) {
            if (auto it = Cache().find(std::type_index(typeid(TAttribute))); it != Cache().end()) return it->second;
        }
        std::vector<const TypeInfo*> found;
        const TypeRegistry& registry = TypeRegistry::Instance();
        for (const std::string& module : registry.Modules()) {
            if (module != assemblyName && !std::string_view(module).starts_with(kSdkModulePrefix)) continue;
            for (const auto& type : registry.Types())
                if (type->module == module && type->GetMarker<TAttribute>()) found.push_back(type.get());
        }
        return found;
    }

    // Sets or replaces the cached array for TAttribute.
    template <class TAttribute>
    static void AddCacheType(std::vector<const TypeInfo*> types) {
        Cache()[std::type_index(typeid(TAttribute))] = std::move(types);
    }

    // Logs, for the game's module with the cache, the source of the AddCacheType call that would
    // cache what is found.
    template <class TAttribute>
    static void PrintDerrivedType() {
        std::string text = "Corvane.QuorumSDK.Core.Utils.AddCacheType<" + FullTypeName(typeid(TAttribute)) + ">\n(";
        bool first = true;
        for (const TypeInfo* type : FindTypesWithAttribute<TAttribute>(kGameModule, true)) {
            if (!first) text += ",\n";
            first = false;
            text += "\ttypeof(" + type->fullName + ")";
        }
        text += "\n);\n\n";
        bopper::Log::Info(text);
    }

    static void ClearCache() { Cache().clear(); }
    // A type's name with its namespaces ("Corvane::QuorumSDK::Core::Utils").
    static std::string FullTypeName(const std::type_info& type);
    // A full name's last part, the class's own name ("Corvane::QuorumSDK::Core::Bootstrap" gives
    // "Bootstrap"); namespaces inside template arguments stay.
    static std::string ShortTypeName(std::string_view fullName);

    // The registered type named `className`: in the module `assemblyName` when one is given,
    // otherwise in the SDK layer's modules first, then anywhere. None when there is no such type.
    static const TypeInfo* FindClass(std::string_view assemblyName, std::string_view className);

    // Text longer than CorConfig::TEXT_DISPLAY_LIMIT characters (UTF-8 code points) becomes its
    // first limit − 3 characters and "..."; a character is never cut in half.
    static std::string TrimLongText(std::string_view input);

    // The folder "shared/<appGroupID>/" inside the data folder (Application::persistentDataPath),
    // created when missing. An id that could lead elsewhere (empty, ".", "..", a separator, a NUL)
    // or a missing data folder gives "" with an error in the log that says why.
    static std::string GetSharedFolderPath(std::string_view appGroupID);

    // `name` inside the built-in asset root, as a path; "" with an error when `name` is absolute or
    // climbs out of the root.
    static std::string GetStreamingAssetPathForWWW(std::string_view name, const std::filesystem::path& assetRoot);

    // Fits the picture of `rawImage` (its sprite's pixel size) into its parent's rectangle less
    // `padding` (a fraction), keeping its aspect; a picture turned by 90° fits the parent turned.
    // No picture: size 0 × 0. No parent rectangle: the size stays. Returns the size set.
    static bopper::Vector2 ResizeRawImgToParent(bopper::Image& rawImage, float padding);
    // The arithmetic of the fit, for a picture of `texture` pixels in a parent of `parent` units.
    static bopper::Vector2 FitToParent(bopper::Vector2 texture, bopper::Vector2 parent, float zAngle, float padding);

private:
    static std::map<std::type_index, std::vector<const TypeInfo*>>& Cache();
};

}  // namespace Corvane::QuorumSDK::Core
