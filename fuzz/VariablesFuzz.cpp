// Fuzz target: variable assets read from text — every single-value kind and the data-class
// assets of the match — and what they promise: a value read, written out and read again writes
// out the same text.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "match/BPMInfoAsset.h"
#include "match/KeyInputAsset.h"
#include "match/MatchDataAsset.h"
#include "stage/ThemeDataAsset.h"
#include "variables/NumberAssets.h"

namespace bopper::fuzz {
namespace {

template <class Asset>
void ReadWriteRead(std::string_view text) {
    Asset first;
    if (!first.FromJson(text)) return;
    const std::string written = first.ToJson();
    Asset second;
    BOPPER_FUZZ_CHECK(second.FromJson(written));
    BOPPER_FUZZ_CHECK(second.ToJson() == written);
}

}  // namespace

int FuzzVariables(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::string_view text = TextOf(data, size);
    ReadWriteRead<ember::va2::IntAsset>(text);
    ReadWriteRead<ember::va2::FloatAsset>(text);
    ReadWriteRead<ember::va2::DoubleAsset>(text);
    ReadWriteRead<ember::va2::BoolAsset>(text);
    ReadWriteRead<ember::va2::StringAsset>(text);
    ember::va2::ColorAsset color;  // has no text form: refused, with a warning
    BOPPER_FUZZ_CHECK(!color.FromJson(text));
    ReadWriteRead<BPMInfoAsset>(text);
    ReadWriteRead<KeyInputAsset>(text);
    ReadWriteRead<ThemeDataAsset>(text);
    ReadWriteRead<MatchDataAsset>(text);
    return 0;
}

}  // namespace bopper::fuzz
