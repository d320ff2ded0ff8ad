// Texture: a picture that sprites are cut from, known by its resource path (the renderer loads
// the pixels when it draws); its name is the path's last part. Shared content, owned by the asset
// store; collectors and scene authors point at it.
#pragma once

#include "engine/assets/Asset.h"

#include <string>

namespace bopper {

class Texture : public Asset {
public:
    // `width` and `height` in pixels, 0 where they are not known yet.
    explicit Texture(std::string resourcePath, int width = 0, int height = 0);

    const std::string& ResourcePath() const { return _resourcePath; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    std::string_view TypeName() const override { return "Texture"; }

private:
    std::string _resourcePath;
    int _width;
    int _height;
};

}  // namespace bopper
