// CharacterModel: one selectable character of the creative-mode catalogue — its menu avatar and
// the resource path of its object template.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>

namespace bopper {

class CharacterModel {
public:
    CharacterModel() = default;
    CharacterModel(std::string avatar, std::string resourceFolder, std::string prefabName)
        : _avatar(std::move(avatar)), _resourceFolder(std::move(resourceFolder)), _prefabName(std::move(prefabName)) {}

    // The name of the avatar sprite the menu shows (an asset of the store).
    const std::string& avatar() const { return _avatar; }
    const std::string& resourceFolder() const { return _resourceFolder; }
    const std::string& prefabName() const { return _prefabName; }
    // The character template: folder + "/" + name ("Character/Hero").
    std::string getPath() const { return _resourceFolder + "/" + _prefabName; }

    static const reflect::ClassInfo<CharacterModel>& Reflection();

private:
    std::string _avatar;
    std::string _resourceFolder = "Character";
    std::string _prefabName;
};

}  // namespace bopper
