// FirebaseConfig: the game's tunable values from the remote configuration (member "config"):
// the interstitial pacing, the store pages and the rating prompt switch.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <cstdint>
#include <string>

namespace bopper {

struct FirebaseConfig {
    // Seconds of match time that must pass after a shown interstitial before the next is offered.
    std::int32_t AdsInterval = 10;
    // Store pages; the defaults are build settings.
    std::string urlAndroidApp = DefaultAndroidUrl();
    std::string urliOSApp = DefaultIosUrl();  // carried, not read
    // Whether the entry scene may open the rating prompt.
    bool isRatingPopupActive = true;

    // The page the rating prompt's five-star answer opens.
    const std::string& GetUrlApp() const { return urlAndroidApp; }

    static std::string DefaultAndroidUrl();
    static std::string DefaultIosUrl();
    static const reflect::ClassInfo<FirebaseConfig>& Reflection();
};

}  // namespace bopper
