// Fuzz target: the SDK layer's package switches ("ServiceConfigurations") read from text. Whatever
// the text, reading never throws; text that is not a switch document gives no switches and one
// short printable warning; a package is on unless the first entry naming it (letter case aside)
// turns it off; and switches written out read back as the same switches.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "sdk/ServiceConfigurations.h"

#include <cctype>
#include <string>

namespace bopper::fuzz {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int FuzzServiceConfigurations(const std::uint8_t* data, std::size_t size) {
    using Corvane::QuorumSDK::Core::ServiceConfigurations;
    QuietOutput quiet;
    LogCapture log;
    const ServiceConfigurations switches = ServiceConfigurations::Parse(TextOf(data, size));
    const auto lines = log.Lines();
    BOPPER_FUZZ_CHECK(lines.size() <= 1);
    for (const auto& line : lines) {
        BOPPER_FUZZ_CHECK(line.level == LogLevel::Warning && switches.configs.empty());
        BOPPER_FUZZ_CHECK(line.message.size() <= 2 * JsonDocument::kMaxMessageBytes);
        for (char c : line.message) BOPPER_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
    }

    BOPPER_FUZZ_CHECK(switches.IsEnable(""));
    for (std::size_t i = 0; i < switches.configs.size() && i < 64; ++i) {
        const std::string& name = switches.configs[i].name;
        if (name.empty()) continue;
        bool expected = switches.configs[i].enable;
        for (std::size_t j = 0; j < i; ++j)
            if (Lower(switches.configs[j].name) == Lower(name)) {
                expected = switches.configs[j].enable;
                break;
            }
        BOPPER_FUZZ_CHECK(switches.IsEnable(name) == expected);
        BOPPER_FUZZ_CHECK(switches.IsEnable(Lower(name)) == expected);
    }

    // Names that are not UTF-8 are replaced when written; everything else reads back the same.
    const nlohmann::json written = reflect::ToJson(switches);
    const std::string text = written.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text == written.dump(-1, ' ', false, nlohmann::json::error_handler_t::ignore)) {
        LogCapture again;
        const ServiceConfigurations back = ServiceConfigurations::Parse(text);
        BOPPER_FUZZ_CHECK(again.Lines().empty());
        BOPPER_FUZZ_CHECK(back.configs.size() == switches.configs.size());
        for (std::size_t i = 0; i < back.configs.size(); ++i)
            BOPPER_FUZZ_CHECK(back.configs[i].name == switches.configs[i].name &&
                              back.configs[i].enable == switches.configs[i].enable);
    }
    return 0;
}

}  // namespace bopper::fuzz
