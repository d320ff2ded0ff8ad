// Tempo arithmetic in single precision.
#include "match/BPMInfo.h"

namespace bopper {

BPMInfo::BPMInfo(std::int32_t bpm) : BPM(bpm) { CalculateCrochet(); }

BPMInfo& BPMInfo::CalculateCrochet() {
    Crochet = 60.0f / static_cast<float>(BPM) * 1000.0f;
    stepCrochet = Crochet * 0.25f;
    return *this;
}

const reflect::ClassInfo<BPMInfo>& BPMInfo::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<BPMInfo> info{
        Field("BPM", &BPMInfo::BPM),
        Field("Crochet", &BPMInfo::Crochet),
        Field("stepCrochet", &BPMInfo::stepCrochet),
        Field("position", &BPMInfo::position),
        Field("step", &BPMInfo::step),
        Field("lengthInSteps", &BPMInfo::lengthInSteps),
    };
    return info;
}

}  // namespace bopper
