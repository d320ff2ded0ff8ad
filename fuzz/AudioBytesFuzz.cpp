// Fuzz target: a downloaded sound file decoded from memory. Whatever the bytes, decoding never
// crashes or throws and gives either a clip whose samples fill whole frames at a real rate, or a
// short reason.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/audio/AudioClip.h"

namespace bopper::fuzz {

int FuzzAudioBytes(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    std::string why;
    const auto clip = AudioClip::Decode("fuzzed", TextOf(data, size), why);
    if (!clip) {
        BOPPER_FUZZ_CHECK(!why.empty() && why.size() < 512);
        return 0;
    }
    BOPPER_FUZZ_CHECK(clip->Channels() >= 1 && clip->Frequency() >= 1);
    BOPPER_FUZZ_CHECK(clip->Samples().size() == static_cast<std::size_t>(clip->FrameCount() * clip->Channels()));
    return 0;
}

}  // namespace bopper::fuzz
