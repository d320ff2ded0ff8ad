// The fuzzed parsers of outside input: one plain function per target, built both into a libFuzzer
// binary (scripts/fuzz.sh) and into the replay test that runs every kept reproducer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bopper::fuzz {

// A chart document imported as a match imports it, and its timeline built with the match's handlers.
int FuzzChart(const std::uint8_t* data, std::size_t size);
// A whole headless match (`bopper simulate`) played from a chart document over a short silent song.
int FuzzMatch(const std::uint8_t* data, std::size_t size);
// The scripted presses of `bopper simulate --inputs`.
int FuzzSimulationInputs(const std::uint8_t* data, std::size_t size);
// An object template loaded from the asset roots and instantiated with the game's components.
int FuzzTemplates(const std::uint8_t* data, std::size_t size);
// The remote-configuration document parsed into the game's configuration model.
int FuzzRemoteConfig(const std::uint8_t* data, std::size_t size);
// Variable assets (numbers, flags, strings, colours, data classes) read from text.
int FuzzVariables(const std::uint8_t* data, std::size_t size);
// Stored settings read back from a settings.db whose values are the input, and the lane bindings
// and other settings read from them; key and button names parsed.
int FuzzSettings(const std::uint8_t* data, std::size_t size);
// The body of a failed web request read as the server's error record.
int FuzzErrorResponse(const std::uint8_t* data, std::size_t size);
// The SDK layer's package switches read from text.
int FuzzServiceConfigurations(const std::uint8_t* data, std::size_t size);
// A downloaded sound file decoded from memory.
int FuzzAudioBytes(const std::uint8_t* data, std::size_t size);
// The location service's reply, read and logged as the lookup does.
int FuzzLocationReply(const std::uint8_t* data, std::size_t size);
// A tab-separated table read by every cell reader, as records and as typed one-line reads.
int FuzzTsv(const std::uint8_t* data, std::size_t size);
// Key-value configuration text read into a configuration asset of every readable asset kind.
int FuzzConfigAsset(const std::uint8_t* data, std::size_t size);
// The content loader's version index read from its file, and the cache names made from its ids.
int FuzzContentCache(const std::uint8_t* data, std::size_t size);
// The stored user profile loaded by the user data service, kept aside when damaged, changed and saved.
int FuzzUserData(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;  // the folder under fuzz/regressions/ and the binary's suffix
    int (*run)(const std::uint8_t*, std::size_t);
};

inline constexpr Target kTargets[] = {
    {"chart", FuzzChart},
    {"match", FuzzMatch},
    {"simulation_inputs", FuzzSimulationInputs},
    {"templates", FuzzTemplates},
    {"remote_config", FuzzRemoteConfig},
    {"variables", FuzzVariables},
    {"settings", FuzzSettings},
    {"error_response", FuzzErrorResponse},
    {"service_configurations", FuzzServiceConfigurations},
    {"audio_bytes", FuzzAudioBytes},
    {"location_reply", FuzzLocationReply},
    {"tsv", FuzzTsv},
    {"config_asset", FuzzConfigAsset},
    {"content_cache", FuzzContentCache},
    {"user_data", FuzzUserData},
};

}  // namespace bopper::fuzz
