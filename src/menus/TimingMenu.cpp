// TimingMenu: the two offsets, stepped and stored, and the calibration they open.
#include "menus/TimingMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/PlayerOptions.h"
#include "menus/CalibrationMenu.h"
#include "services/StoredSettings.h"

#include <algorithm>
#include <cmath>

namespace bopper {

std::string_view TimingMenu::Key(Offset offset) {
    return offset == Offset::Audio ? PlayerOptions::kAudioOffsetMs : PlayerOptions::kVisualOffsetMs;
}

int TimingMenu::StoredMs(Offset offset) {
    const PlayerOptions stored = PlayerOptions::Stored();
    return static_cast<int>(std::lround(offset == Offset::Audio ? stored.audioOffsetMs : stored.visualOffsetMs));
}

void TimingMenu::Awake() {
    for (Offset offset : {Offset::Audio, Offset::Visual}) {
        OffsetRow& row = rows[static_cast<std::size_t>(offset)];
        for (std::size_t i = 0; i < kSteps.size(); ++i) {
            if (!row.steps[i]) continue;
            const int ms = kSteps[i];
            row.steps[i]->onClick.Add(
                Delegate<void()>::FromCallable(this, &row.steps[i], [this, offset, ms] { Step(offset, ms); }, Token()));
        }
        if (row.calibrate)
            row.calibrate->onClick.Add(
                Delegate<void()>::FromCallable(this, &row.calibrate, [this, offset] { Calibrate(offset); }, Token()));
    }
    if (back) back->onClick.Add(Listener<&TimingMenu::Close>());
    if (calibration) calibration->onClosed.Add(Listener<&TimingMenu::OnCalibrationClosed>());
}

void TimingMenu::Open() {
    GetSceneObject().SetActive(true);
    if (message) message->text = "";
    Refresh();
}

void TimingMenu::Close() {
    if (calibration && calibration->IsOpen()) calibration->Close();
    GetSceneObject().SetActive(false);
}

bool TimingMenu::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }

void TimingMenu::Step(Offset offset, int ms) {
    const int limit = static_cast<int>(PlayerOptions::kMaxOffsetMs);
    const int next = std::clamp(StoredMs(offset) + ms, -limit, limit);
    StoredSettings::SetFloat(Key(offset), static_cast<float>(next));
    if (message) message->text = "";
    Refresh();
}

void TimingMenu::Calibrate(Offset offset) {
    if (!calibration) return;
    calibration->Open(offset == Offset::Audio ? CalibrationMenu::Kind::Audio : CalibrationMenu::Kind::Visual);
}

void TimingMenu::OnCalibrationClosed() {
    if (!IsOpen()) return;
    if (message && calibration->Accepted())
        message->text = std::string(calibration->CurrentKind() == CalibrationMenu::Kind::Audio ? "Audio" : "Visual") +
                        " offset set to " + CalibrationMenu::OffsetText(*calibration->Accepted());
    Refresh();
}

void TimingMenu::Refresh() {
    for (Offset offset : {Offset::Audio, Offset::Visual})
        if (Text* value = rows[static_cast<std::size_t>(offset)].value) value->text = CalibrationMenu::OffsetText(StoredMs(offset));
}

}  // namespace bopper
