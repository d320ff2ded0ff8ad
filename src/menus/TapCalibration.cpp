// TapCalibration: tap offsets against the nearest beat, and their median with the outliers dropped.
#include "menus/TapCalibration.h"

#include <algorithm>
#include <cmath>

namespace bopper {
namespace {

// The median of `values`, which it reorders.
double Median(std::span<double> values) {
    const std::size_t n = values.size();
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (n % 2 == 1) return *middle;
    const double below = *std::max_element(values.begin(), middle);
    return (below + *middle) / 2.0;
}

}  // namespace

TapCalibration::TapCalibration(double firstBeat, double interval, int beats)
    : _firstBeat(firstBeat), _interval(interval > 0.0 ? interval : 1.0), _beats(std::max(beats, 1)) {}

int TapCalibration::NearestBeat(double time) const {
    const double index = std::round((time - _firstBeat) / _interval);
    if (!(index > 0.0)) return 0;
    return index >= _beats - 1 ? _beats - 1 : static_cast<int>(index);
}

void TapCalibration::Tap(double time) {
    if (_count >= kMaxTaps || !std::isfinite(time)) return;
    _offsets[_count++] = time - BeatTime(NearestBeat(time));
}

TapCalibration::Estimate TapCalibration::Result() const {
    return FromOffsets(std::span<const double>(_offsets.data(), _count));
}

TapCalibration::Estimate TapCalibration::FromOffsets(std::span<const double> offsets) {
    Estimate estimate;
    if (offsets.size() <= static_cast<std::size_t>(kWarmUpTaps)) return estimate;
    std::array<double, kMaxTaps> kept{};
    std::array<double, kMaxTaps> scratch{};
    const std::span<const double> counted = offsets.subspan(kWarmUpTaps).first(
        std::min(offsets.size() - kWarmUpTaps, kMaxTaps));
    const std::size_t n = counted.size();
    std::copy(counted.begin(), counted.end(), scratch.begin());
    const double median = Median(std::span<double>(scratch.data(), n));
    for (std::size_t i = 0; i < n; ++i) scratch[i] = std::abs(counted[i] - median);
    const double deviation = std::max(Median(std::span<double>(scratch.data(), n)), kMinDeviation);
    std::size_t count = 0;
    for (double offset : counted)
        if (std::abs(offset - median) <= kOutlierDeviations * deviation) kept[count++] = offset;
    estimate.kept = static_cast<int>(count);
    estimate.dropped = static_cast<int>(n - count);
    if (estimate.kept < kMinimumTaps) return estimate;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += kept[i];
    const double mean = sum / static_cast<double>(count);
    double squares = 0.0;
    for (std::size_t i = 0; i < count; ++i) squares += (kept[i] - mean) * (kept[i] - mean);
    estimate.spread = std::sqrt(squares / static_cast<double>(count));
    estimate.offset = Median(std::span<double>(kept.data(), count));
    estimate.valid = true;
    return estimate;
}

}  // namespace bopper
