// VString: a text that comes either from a StringAsset or from its own value.
#pragma once

#include "variables/NumberAssets.h"

#include <string>

namespace ember::va2 {

class VString {
public:
    bool useAsset = false;
    StringAsset* _asset = nullptr;
    std::string _target;

    std::string target() const {
        if (useAsset) return _asset ? _asset->Value().value_or(std::string()) : std::string();
        return _target;
    }
};

}  // namespace ember::va2
