// Asset: a named, stored object that scene objects reference and share; it lives
// in the AssetStore for the whole process and keeps its values across scenes.
#pragma once

#include <string>
#include <string_view>

namespace bopper {

class Asset {
public:
    explicit Asset(std::string name = {}) : _name(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // The kind of asset, as shown in messages ("IntAsset").
    virtual std::string_view TypeName() const = 0;
    // "Name (Kind)": how an asset appears in the log.
    std::string ToString() const;

private:
    std::string _name;
};

}  // namespace bopper
