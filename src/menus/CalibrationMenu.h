// CalibrationMenu: the calibration panel, opened from the timing settings, that measures the
// player's audio offset (a click track heard) or visual offset (a target flashing, no sound). A run
// plays kBeats beats at kTempo on the effects bus through `clicks` — the same heard clock as the
// match's music — and the player taps any lane key, a controller's lane button or the screen on
// each beat. A tap is timed at the click track's position when its input event happened (the
// frame's reading of the sound card less the time since the event; at the frame's position when
// the event has no time) and its offset is that less the nearest beat's time (TapCalibration). After the last beat the panel offers the taps' median as the offset, with
// its spread ("+42 ms ±6 ms"): Accept stores it at once (timing.audioOffsetMs or
// timing.visualOffsetMs) and closes, Try again runs again, Cancel (or the back key) closes and
// changes nothing. Too few steady taps offer only Try again and Cancel. Losing the window's focus
// stops a run.
//
// In the visual run the clicks play muted (the position still moves on) and `target` lights for
// kFlashSeconds from each beat; in the audio run the target stays dark, so the taps follow the
// sound alone.
//
// While a run goes, `capture`'s focus scope takes the keys, so that a lane key or button that is
// also a menu key (a controller's A and B, Enter when bound to a lane) taps rather than pressing
// Cancel; Escape, or a controller's Back or Start, then cancels, as they pause a match.
//
// Holds (set by the scene; wired when first shown): `clicks` (an AudioSource), `target` (an Image),
// the labels `heading`, `instructions`, `progress` and `result`, the buttons `accept`, `retry` and
// `cancel`, `focus` (the panel's own, which the back key presses Cancel through once a run is
// over), `capture` (a hidden object with a focus scope of its own) and `tapZone` (a PointerHandler
// over the panel: a press anywhere but on a button is a tap).
// Subscribes (when first shown, until destroyed): the input system's keys and controller buttons,
// the tap zone's presses, the application's focus.
// Publishes: onClosed, after Accept, Cancel or the back key has closed the panel.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "engine/input/InputEvents.h"
#include "engine/input/KeyBindings.h"
#include "menus/TapCalibration.h"

#include <memory>
#include <optional>
#include <string>

namespace bopper {

class AudioClip;
class AudioSource;
class Button;
class FocusScope;
class Image;
class PointerHandler;
class SceneObject;
class Text;

class CalibrationMenu : public Component {
public:
    enum class Kind { Audio, Visual };

    static constexpr double kTempo = 100.0;
    static constexpr int kBeats = 32;
    // The first beat, from the start of the click track; one beat's room is left after the last.
    static constexpr double kFirstBeat = 1.2;
    static constexpr double kFlashSeconds = 0.1;
    // A tap's event older than this against the frame's reading of the sound card is not believed
    // (the window was stalled); the tap is then put at the frame's time.
    static constexpr double kMaxEventAge = 0.5;
    static constexpr double Interval() { return 60.0 / kTempo; }
    static constexpr Color kTargetLit{1.0f, 0.82f, 0.23f, 1.0f};
    static constexpr Color kTargetDark{0.24f, 0.19f, 0.4f, 1.0f};

    AudioSource* clicks = nullptr;
    Image* target = nullptr;
    Text* heading = nullptr;
    Text* instructions = nullptr;
    Text* progress = nullptr;
    Text* result = nullptr;
    Button* accept = nullptr;
    Button* retry = nullptr;
    Button* cancel = nullptr;
    FocusScope* focus = nullptr;
    SceneObject* capture = nullptr;
    PointerHandler* tapZone = nullptr;

    ListenerList<void()> onClosed;

    // The click track: kBeats short clicks (every fourth higher), the first at kFirstBeat.
    static std::shared_ptr<AudioClip> MakeClickTrack(int frequency = 44100);
    // The offset a finished run offers, in whole milliseconds within the stored range.
    static int OfferedMs(const TapCalibration::Estimate& estimate);
    // "+42 ms", "0 ms", "−7 ms".
    static std::string OffsetText(int ms);

    // Shows the panel and starts a run of `kind`.
    void Open(Kind kind);
    // Stops the clicks and hides the panel; publishes onClosed.
    void Close();
    void TryAgain();
    // Stores the offered offset under the run's key, then closes.
    void OnClickAccept();

    bool IsOpen() const;
    bool IsRunning() const { return _running; }
    Kind CurrentKind() const { return _kind; }
    // The estimate of the last finished run; none while running or before the first.
    const std::optional<TapCalibration::Estimate>& Estimate() const { return _estimate; }
    const TapCalibration& Taps() const { return _taps; }
    // The offset (ms) stored by the last Accept since the panel was opened; none otherwise.
    std::optional<int> Accepted() const { return _accepted; }

protected:
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void Wire();
    void StartRun();
    void Finish();
    void StopClicks();
    // `eventTime`: when the tap's input event happened (kNoEventTime: unknown, the frame's time).
    void Tap(double eventTime);
    void OnKey(const KeyEvent& event);
    void OnControllerButton(const ControllerButtonEvent& event);
    void OnTapZoneDown(int pointerId);
    void ShowProgress(int beat);
    void ShowButtons(bool finished, bool offer);

    bool _wired = false;
    bool _running = false;
    Kind _kind = Kind::Audio;
    KeyBindings _bindings;
    TapCalibration _taps{kFirstBeat, Interval(), kBeats};
    std::optional<TapCalibration::Estimate> _estimate;
    std::optional<int> _accepted;
    std::shared_ptr<AudioClip> _track;
    int _shownBeat = -2;
};

}  // namespace bopper
