// AdsIcon: the advertisement mark on a button that leads to a rewarded video: shown whenever the
// button becomes active (the developer switch that would hide it, IsSkipAds, is always off).
//
// Holds (set by the scene): the mark's image.
#pragma once

#include "engine/core/Component.h"

namespace bopper {

class Image;

class AdsIcon : public Component {
public:
    Image* _iconAds = nullptr;

protected:
    void OnEnable() override;
};

}  // namespace bopper
