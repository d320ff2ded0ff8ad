// DependencyStatus: whether what the Firebase-shaped services need on this machine is there.
#pragma once

#include <string_view>

namespace Corvane::QuorumSDK::Core {

enum class DependencyStatus { Available = 0, Unavailable = 1 };

constexpr std::string_view DependencyStatusName(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

}  // namespace Corvane::QuorumSDK::Core
