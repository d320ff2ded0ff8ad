// Tempo arithmetic in single precision.
#include "match/BPMInfo.h"

#include <limits>

namespace bopper {

BPMInfo::BPMInfo(std::int32_t bpm) : BPM(bpm) { CalculateCrochet(); }

BPMInfo& BPMInfo::CalculateCrochet() {
    // A tempo of 0 has endless beats; said outright, since dividing by zero is undefined in C++.
    Crochet = BPM != 0 ? 60.0f / static_cast<float>(BPM) * 1000.0f : std::numeric_limits<float>::infinity();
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
