// ServiceConfigurations: the package switches, read from the text resource "ServiceConfigurations"
// ({"configs": [{"name": ..., "enable": ...}, ...]}). A package is on unless the first entry that
// names it (letter case aside) says otherwise; an empty name is always on. A missing resource, or
// a document without "configs", gives no switches; a document that does not read as one gives
// none either, with a warning, so every package stays on.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "sdk/ServiceConfiguration.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace bopper {
class Resources;
}

namespace Corvane::QuorumSDK::Core {

struct ServiceConfigurations {
    static constexpr std::string_view kResourceName = "ServiceConfigurations";
    // Bigger switch files are not read.
    static constexpr std::uintmax_t kMaxBytes = 1 << 20;

    std::vector<ServiceConfiguration> configs;

    static const bopper::reflect::ClassInfo<ServiceConfigurations>& Reflection();

    bool IsEnable(std::string_view serviceName) const;

    // The switches in `text`; none, with a warning, when it is not such a document.
    static ServiceConfigurations Parse(std::string_view text);
    // The switches of the resource "ServiceConfigurations"; none when there is no such resource
    // (or no resources at all).
    static ServiceConfigurations Load(const bopper::Resources* resources);
};

}  // namespace Corvane::QuorumSDK::Core
