// Fuzz target: key-value configuration text read into a configuration asset that lists one
// asset of each readable kind (numbers, flag, text, JSON lists). Its promises: the entries have
// distinct, trimmed keys and trimmed values without line breaks or delimiters, and what the
// asset writes out reads back into a fresh one as the same text.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "variables/ConfigAsset.h"
#include "variables/NumberAssets.h"
#include "variables/VListAssetT.h"
#include "variables/VUtils.h"

#include <memory>
#include <set>
#include <string>

namespace bopper::fuzz {
namespace {

using namespace ember::va2;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct Rig {
    IntAsset count;
    FloatAsset speed;
    DoubleAsset scale;
    BoolAsset flag;
    StringAsset title;
    VListAssetJson<int> waves;
    VListAssetJson<std::string> names;
    ConfigAsset config;
    Rig() {
        count.SetName("count");
        speed.SetName("speed");
        scale.SetName("scale");
        flag.SetName("flag");
        title.SetName("title");
        waves.SetName("waves");
        names.SetName("names");
        config.SetValue(std::make_shared<std::vector<VAsset*>>(
            std::vector<VAsset*>{&count, &speed, &scale, &flag, &title, &waves, &names}));
    }
};

}  // namespace

int FuzzConfigAsset(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::string_view text = TextOf(data, size);
    std::set<std::string> keys;
    for (const auto& [key, value] : VUtils::ReadKJson(text, '\t')) {
        BOPPER_FUZZ_CHECK(keys.insert(key).second);
        for (const std::string* s : {&key, &value}) {
            if (s->empty()) continue;
            BOPPER_FUZZ_CHECK(!IsWhite(s->front()) && !IsWhite(s->back()));
            BOPPER_FUZZ_CHECK(s->find('\n') == std::string::npos);
        }
        BOPPER_FUZZ_CHECK(value.find('\t') == std::string::npos);
    }
    Rig first;
    BOPPER_FUZZ_CHECK(first.config.FromKJson(text));
    const std::string written = first.config.ToKJson();
    Rig second;
    BOPPER_FUZZ_CHECK(second.config.FromKJson(written));
    BOPPER_FUZZ_CHECK(second.config.ToKJson() == written);
    return 0;
}

}  // namespace bopper::fuzz
