// TimingMenu: the settings' Timing page, opened from the settings screen: the audio offset and the
// visual offset, each stepped by 1 or 10 ms within −500..500 and shown as "+40 ms", each stored
// the moment it changes, and a Calibrate button beside each that opens the calibration panel for
// it (whose accepted result the page then shows).
//
// Holds (set by the scene; bound when first shown): for each offset (indexed by Offset) its value
// label, its four step buttons (−10, −1, +1, +10 ms, in kSteps order) and its Calibrate button; the
// message label; the back button; `calibration`, the panel Calibrate opens.
// Stored: "timing.audioOffsetMs", "timing.visualOffsetMs" (PlayerOptions), read by the next match.
// Subscribes (when first shown, until destroyed): the calibration panel's onClosed.
#pragma once

#include "engine/core/Component.h"

#include <array>
#include <string>
#include <string_view>

namespace bopper {

class Button;
class CalibrationMenu;
class Text;

class TimingMenu : public Component {
public:
    enum class Offset { Audio, Visual };
    static constexpr std::array<int, 4> kSteps{-10, -1, 1, 10};

    struct OffsetRow {
        Text* value = nullptr;
        std::array<Button*, kSteps.size()> steps{};
        Button* calibrate = nullptr;
    };

    std::array<OffsetRow, 2> rows{};
    Text* message = nullptr;
    Button* back = nullptr;
    CalibrationMenu* calibration = nullptr;

    // The stored key of an offset.
    static std::string_view Key(Offset offset);
    // The stored value of an offset in whole ms (0 when absent or out of range).
    static int StoredMs(Offset offset);

    void Open();
    void Close();
    bool IsOpen() const;
    // Moves an offset by `ms`, clamped to the range; stored at once.
    void Step(Offset offset, int ms);
    void Calibrate(Offset offset);

protected:
    void Awake() override;

private:
    void OnCalibrationClosed();
    void Refresh();
};

}  // namespace bopper
