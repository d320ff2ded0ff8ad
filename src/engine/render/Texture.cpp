// Texture: named after the last part of its resource path.
#include "engine/render/Texture.h"

namespace bopper {
namespace {

std::string LastPart(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Texture::Texture(std::string resourcePath, int width, int height)
    : Asset(LastPart(resourcePath)), _resourcePath(std::move(resourcePath)), _width(width), _height(height) {}

}  // namespace bopper
