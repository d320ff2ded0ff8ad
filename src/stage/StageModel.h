// StageModel: one selectable stage of the creative-mode catalogue — its display name and the
// resource path of its object template.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>

namespace bopper {

class StageModel {
public:
    StageModel() = default;
    StageModel(std::string stageName, std::string resourceFolder, std::string prefabName)
        : _stageName(std::move(stageName)), _resourceFolder(std::move(resourceFolder)), _prefabName(std::move(prefabName)) {}

    const std::string& stageName() const { return _stageName; }
    const std::string& resourceFolder() const { return _resourceFolder; }
    const std::string& prefabName() const { return _prefabName; }
    // The stage template: folder + "/" + name ("Stage/Street").
    std::string getPath() const { return _resourceFolder + "/" + _prefabName; }

    static const reflect::ClassInfo<StageModel>& Reflection();

private:
    std::string _stageName;
    std::string _resourceFolder;  // no default: every stage names its folder
    std::string _prefabName;
};

}  // namespace bopper
