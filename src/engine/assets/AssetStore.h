// AssetStore: owns the process-lifetime shared assets by name. Scenes and
// components hold raw pointers to them; an asset is never freed by a scene.
#pragma once

#include "engine/assets/Asset.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace bopper {

class AssetStore {
public:
    // Creates the asset under `name`, or returns the one already there if it has the type asked for.
    template <class T, class... A>
    T& GetOrCreate(const std::string& name, A&&... args) {
        static_assert(std::is_base_of_v<Asset, T>);
        if (auto it = _assets.find(name); it != _assets.end()) {
            if (auto* typed = dynamic_cast<T*>(it->second.get())) return *typed;
            // Others hold pointers to the existing asset: replacing it would leave them dangling.
            throw std::logic_error("asset '" + name + "' already exists as " + std::string(it->second->TypeName()));
        }
        auto asset = std::make_unique<T>(std::forward<A>(args)...);
        asset->SetName(name);
        T& ref = *asset;
        _assets[name] = std::move(asset);
        return ref;
    }

    template <class T>
    T* Find(std::string_view name) const {
        auto it = _assets.find(name);
        return it == _assets.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }

    std::size_t Count() const { return _assets.size(); }

private:
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> _assets;
};

}  // namespace bopper
