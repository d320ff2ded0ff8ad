// The remote tunables' defaults and JSON field table.
#include "menus/FirebaseConfig.h"

#ifndef BOPPER_ANDROID_STORE_URL
// Supplies the default store pages, which a build can replace by defining either macro beforehand,
// and the table that ties each JSON name to its member.
#define BOPPER_ANDROID_STORE_URL ""
#endif
#ifndef BOPPER_IOS_STORE_URL
#define BOPPER_IOS_STORE_URL ""
#endif

namespace bopper {

std::string FirebaseConfig::DefaultAndroidUrl() { return BOPPER_ANDROID_STORE_URL; }
std::string FirebaseConfig::DefaultIosUrl() { return BOPPER_IOS_STORE_URL; }

const reflect::ClassInfo<FirebaseConfig>& FirebaseConfig::Reflection() {
    using reflect::Field;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const reflect::ClassInfo<FirebaseConfig> info{
        Field("AdsInterval", &FirebaseConfig::AdsInterval),
        Field("urlAndroidApp", &FirebaseConfig::urlAndroidApp),
        Field("urliOSApp", &FirebaseConfig::urliOSApp),
        Field("isRatingPopupActive", &FirebaseConfig::isRatingPopupActive),
    };
    return info;
}

}  // namespace bopper
