// BannerPosition: where a banner is asked to go.
#pragma once

namespace Corvane::QuorumSDK::Core::AdUnits {

enum class BannerPosition {
    TOP = 1,
    BOTTOM = 2,
};

// "TOP" or "BOTTOM".
inline const char* BannerPositionName(BannerPosition position) {
    return position == BannerPosition::TOP ? "TOP" : "BOTTOM";
}

}  // namespace Corvane::QuorumSDK::Core::AdUnits
