// KeyBindings: the lane slots, their defaults, and reading and writing them in the settings.
#include "engine/input/KeyBindings.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

#include <optional>

namespace bopper {
namespace {

// Keeps a key table and a controller button table, both indexed by lane and slot, plus a reverse
// index from key or button to lane that the LaneOf lookups read. The constructor, Load, Bind,
// BindButton and ResetToDefaults change the tables and then rebuild the index with IndexLanes,
// which must come last or lookups would answer from the old bindings. Changes reach the settings
// by name through Store and StoreButton, which do nothing until Load has been given a Settings
// object. That pointer is kept, not owned, so the object must outlive its use here.
constexpr Key kDefaultKeys[KeyBindings::kLaneCount][KeyBindings::kSlotCount] = {
    {Key::D, Key::Left}, {Key::F, Key::Down}, {Key::J, Key::Up}, {Key::K, Key::Right}};
constexpr ControllerButton kDefaultButtons[KeyBindings::kLaneCount][KeyBindings::kSlotCount] = {
    {ControllerButton::DPadLeft, ControllerButton::X},
    {ControllerButton::DPadDown, ControllerButton::A},
    {ControllerButton::DPadUp, ControllerButton::Y},
    {ControllerButton::DPadRight, ControllerButton::B}};
// These names form the end of the storage keys, so renaming one makes bindings already saved under
// the old name unreadable.
constexpr const char* kSlotNames[KeyBindings::kSlotCount] = {"primary", "secondary"};
constexpr const char* kButtonSlotNames[KeyBindings::kSlotCount] = {"padPrimary", "padSecondary"};

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The stored value of `key` if it names something `parse` knows (and `allowed` accepts); otherwise
// nothing, with a warning when the key is there at all.
template <class T, class Parse, class Allowed>
std::optional<T> ReadSlot(const Settings& settings, const std::string& key, Parse parse, Allowed allowed,
                          std::string_view kind, std::string_view fallbackName) {
    // A slot that was never saved is normal, so it falls back silently.
    if (!settings.HasKey(key)) return std::nullopt;
    const std::string name = settings.GetString(key, "");
    const std::optional<T> value = parse(name);
    // The order matters: allowed reads the value only once parse has produced one.
    if (value && allowed(*value)) return value;
    // An empty value here means the name was not recognised; otherwise the name was understood but
    // allowed turned it down.
    Log::Warning("[KeyBindings] | stored " + Quoted(key) + " is " + Quoted(name) + ", " +
                 (value ? "which pauses and cannot press a lane" : "which names no " + std::string(kind)) +
                 "; keeping " + std::string(fallbackName));
    return std::nullopt;
}

}  // namespace

KeyBindings::KeyBindings() {
    for (int lane = 0; lane < kLaneCount; ++lane) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            _keys[lane][slot] = DefaultKey(lane, slot);
            _buttons[lane][slot] = DefaultButton(lane, slot);
        }
    }
    IndexLanes();
}

// Out-of-range positions give None rather than reading past the table.
Key KeyBindings::DefaultKey(int lane, int slot) { return InRange(lane, slot) ? kDefaultKeys[lane][slot] : Key::None; }

ControllerButton KeyBindings::DefaultButton(int lane, int slot) {
    return InRange(lane, slot) ? kDefaultButtons[lane][slot] : ControllerButton::None;
}

bool KeyBindings::InRange(int lane, int slot) {
    return lane >= 0 && lane < kLaneCount && slot >= 0 && slot < kSlotCount;
}

// Lane 2, slot 1 gives "input.lane2.secondary". A slot other than 1 maps to the primary name, so
// the name array is never indexed out of range.
std::string KeyBindings::StorageKey(int lane, int slot) {
    return "input.lane" + std::to_string(lane) + "." + (slot == 1 ? kSlotNames[1] : kSlotNames[0]);
}

std::string KeyBindings::ButtonStorageKey(int lane, int slot) {
    return "input.lane" + std::to_string(lane) + "." + (slot == 1 ? kButtonSlotNames[1] : kButtonSlotNames[0]);
}

// Rebuilds every binding from the defaults and then lays the stored values over them, so nothing
// from an earlier Load or Bind survives. Null settings leave the defaults in place and turn later
// saving off. Nothing is written back, even when a stored value is rejected.
void KeyBindings::Load(Settings* settings) {
    _settings = settings;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // The default goes in first because a rejected or absent stored value leaves it
            // standing, and the warning names it as the one kept.
            _keys[lane][slot] = DefaultKey(lane, slot);
            _buttons[lane][slot] = DefaultButton(lane, slot);
            if (!settings) continue;
            if (auto key = ReadSlot<Key>(*settings, StorageKey(lane, slot), KeyFromName,
                                         [](Key k) { return !IsPauseKey(k); }, "key", KeyName(_keys[lane][slot])))
                _keys[lane][slot] = *key;
            if (auto button = ReadSlot<ControllerButton>(
                    *settings, ButtonStorageKey(lane, slot), ControllerButtonFromName,
                    [](ControllerButton b) { return !IsPauseButton(b); }, "controller button",
                    ControllerButtonName(_buttons[lane][slot])))
                _buttons[lane][slot] = *button;
        }
    }
    IndexLanes();
}

// Lanes are walked in ascending order and the first to claim a key or button keeps it. If lane 2
// has D stored while lane 0 still has its default D, D answers lane 0 and a warning names both
// lanes.
void KeyBindings::IndexLanes() {
    // -1 means unbound. Clearing first drops keys that no longer belong to a lane.
    _laneOfKey.fill(-1);
    _laneOfButton.fill(-1);
    for (int lane = 0; lane < kLaneCount; ++lane) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const Key key = _keys[lane][slot];
            if (key != Key::None) {
                signed char& owner = _laneOfKey[static_cast<std::size_t>(key)];
                if (owner < 0)
                    owner = static_cast<signed char>(lane);
                else if (owner != lane)
                    Log::Warning("[KeyBindings] | " + Quoted(KeyName(key)) + " is bound to lanes " +
                                 std::to_string(owner) + " and " + std::to_string(lane) + "; lane " +
                                 std::to_string(owner) + " takes it");
            }
            const ControllerButton button = _buttons[lane][slot];
            if (button != ControllerButton::None) {
                signed char& owner = _laneOfButton[static_cast<std::size_t>(button)];
                if (owner < 0)
                    owner = static_cast<signed char>(lane);
                else if (owner != lane)
                    Log::Warning("[KeyBindings] | " + Quoted(ControllerButtonName(button)) + " is bound to lanes " +
                                 std::to_string(owner) + " and " + std::to_string(lane) + "; lane " +
                                 std::to_string(owner) + " takes it");
            }
        }
    }
}

// Assigns a key and swaps rather than duplicates: another slot holding it receives this slot's
// previous key. Binding F to lane 0 primary, from the defaults, moves D to lane 1 primary. A
// refusal returns false and changes nothing.
bool KeyBindings::Bind(int lane, int slot, Key key) {
    if (!InRange(lane, slot) || key >= Key::Count || IsPauseKey(key)) {
        Log::Warning("[KeyBindings] | Bind | lane " + std::to_string(lane) + " slot " + std::to_string(slot) + " to " +
                     Quoted(KeyName(key)) + " refused: " +
                     (InRange(lane, slot) ? "that key cannot press a lane" : "no such slot"));
        return false;
    }
    const Key previous = _keys[lane][slot];
    // None may sit in several slots at once, so clearing a slot takes nothing from the others.
    if (key != Key::None) {
        for (int l = 0; l < kLaneCount; ++l) {
            for (int s = 0; s < kSlotCount; ++s) {
                if ((l != lane || s != slot) && _keys[l][s] == key) {
                    _keys[l][s] = previous;
                    Store(l, s);
                }
            }
        }
    }
    _keys[lane][slot] = key;
    // Store reads the table, so it has to follow the assignment.
    Store(lane, slot);
    IndexLanes();
    return true;
}

// The same swap as Bind, on the button table and its own storage keys; keys are untouched.
bool KeyBindings::BindButton(int lane, int slot, ControllerButton button) {
    if (!InRange(lane, slot) || button >= ControllerButton::Count || IsPauseButton(button)) {
        Log::Warning("[KeyBindings] | BindButton | lane " + std::to_string(lane) + " slot " + std::to_string(slot) +
                     " to " + Quoted(ControllerButtonName(button)) + " refused: " +
                     (InRange(lane, slot) ? "that button cannot press a lane" : "no such slot"));
        return false;
    }
    const ControllerButton previous = _buttons[lane][slot];
    if (button != ControllerButton::None) {
        for (int l = 0; l < kLaneCount; ++l) {
            for (int s = 0; s < kSlotCount; ++s) {
                if ((l != lane || s != slot) && _buttons[l][s] == button) {
                    _buttons[l][s] = previous;
                    StoreButton(l, s);
                }
            }
        }
    }
    _buttons[lane][slot] = button;
    StoreButton(lane, slot);
    IndexLanes();
    return true;
}

// Also overwrites the saved values, so the defaults hold after the next Load.
void KeyBindings::ResetToDefaults() {
    for (int lane = 0; lane < kLaneCount; ++lane) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            _keys[lane][slot] = DefaultKey(lane, slot);
            _buttons[lane][slot] = DefaultButton(lane, slot);
            Store(lane, slot);
            StoreButton(lane, slot);
        }
    }
    IndexLanes();
}

// Saves the name, not the enum's number, which is what ReadSlot parses back.
void KeyBindings::Store(int lane, int slot) {
    if (_settings) _settings->SetString(StorageKey(lane, slot), KeyName(_keys[lane][slot]));
}

void KeyBindings::StoreButton(int lane, int slot) {
    if (_settings) _settings->SetString(ButtonStorageKey(lane, slot), ControllerButtonName(_buttons[lane][slot]));
}

Key KeyBindings::KeyAt(int lane, int slot) const { return InRange(lane, slot) ? _keys[lane][slot] : Key::None; }

ControllerButton KeyBindings::ButtonAt(int lane, int slot) const {
    return InRange(lane, slot) ? _buttons[lane][slot] : ControllerButton::None;
}

// The range check comes before the cast to an index, so None, Count and anything outside them give
// -1, the same answer as an unbound key.
int KeyBindings::LaneOf(Key key) const {
    return key > Key::None && key < Key::Count ? _laneOfKey[static_cast<std::size_t>(key)] : -1;
}

int KeyBindings::LaneOf(ControllerButton button) const {
    return button > ControllerButton::None && button < ControllerButton::Count
               ? _laneOfButton[static_cast<std::size_t>(button)]
               : -1;
}

}  // namespace bopper
