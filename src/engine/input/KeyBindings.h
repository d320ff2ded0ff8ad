// KeyBindings: which keys and controller buttons press each of the four lanes, kept in the
// stored settings. Every lane has two key slots and two controller slots; out of the box the
// keys are D F J K and the arrows (Left, Down, Up, Right), the buttons the d-pad (Left, Down,
// Up, Right) and the face buttons (X, A, Y, B). Escape and the controller's Back and Start pause
// and cannot be bound to a lane.
//
// Stored: one string per slot, the key's or button's name ("input.lane0.primary" = "D",
// "input.lane0.padPrimary" = "DPadLeft"), written the moment a slot is bound; an empty slot is
// "None". Load reads them; a stored name that names nothing is a warning and the default stays.
#pragma once

#include "engine/input/InputEvents.h"

#include <array>
#include <string>

namespace bopper {

class Settings;

class KeyBindings {
public:
    static constexpr int kLaneCount = 4;
    static constexpr int kSlotCount = 2;  // slot 0 is the primary one

    // The defaults, stored nowhere until Load.
    KeyBindings();

    // Reads every slot from `settings` and keeps it for later binds (null: the defaults, kept in
    // memory only). `settings` must outlive this object or the next Load.
    void Load(Settings* settings);

    // Binds a slot and stores it at once. A key already on another slot moves there in exchange
    // (the other slot takes this slot's old key), so no key presses two lanes. Key::None empties
    // the slot. A lane or slot out of range, or a pause key, is refused with a warning (false).
    bool Bind(int lane, int slot, Key key);
    bool BindButton(int lane, int slot, ControllerButton button);
    // Every slot back to its default, stored.
    void ResetToDefaults();

    // Key::None / ControllerButton::None out of range or when empty.
    Key KeyAt(int lane, int slot) const;
    ControllerButton ButtonAt(int lane, int slot) const;
    // The lane the key or button presses; -1 when none.
    int LaneOf(Key key) const;
    int LaneOf(ControllerButton button) const;

    static Key DefaultKey(int lane, int slot);
    static ControllerButton DefaultButton(int lane, int slot);
    static bool IsPauseKey(Key key) { return key == Key::Escape; }
    static bool IsPauseButton(ControllerButton b) {
        return b == ControllerButton::Back || b == ControllerButton::Start;
    }

    // "input.lane2.secondary", "input.lane2.padSecondary".
    static std::string StorageKey(int lane, int slot);
    static std::string ButtonStorageKey(int lane, int slot);

private:
    static bool InRange(int lane, int slot);
    void Store(int lane, int slot);
    void StoreButton(int lane, int slot);
    void IndexLanes();

    std::array<std::array<Key, kSlotCount>, kLaneCount> _keys{};
    std::array<std::array<ControllerButton, kSlotCount>, kLaneCount> _buttons{};
    // Lane per key and per button (first binding wins), -1 for none: presses look up in O(1).
    std::array<signed char, kKeyCount> _laneOfKey{};
    std::array<signed char, kControllerButtonCount> _laneOfButton{};
    Settings* _settings = nullptr;
};

}  // namespace bopper
