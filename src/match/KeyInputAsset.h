// KeyInputAsset: one lane key of the match (held or not). The on-screen lane buttons
// press the player's lanes; the opponent's arrows press their own lanes.
#pragma once

#include "engine/input/InputEvents.h"
#include "engine/reflect/ClassInfo.h"
#include "variables/VClassAssetT.h"

namespace bopper {

struct KeyInput {
    std::int32_t keyIndex = 0;  // authored lane number; the match uses the key's position instead
    bool isDown = false;

    static const reflect::ClassInfo<KeyInput>& Reflection();
};

class KeyInputAsset : public ember::va2::VClassAssetT<KeyInput> {
public:
    bool isDown() const { return _value && _value->isDown; }
    // Presses the key; a key already down gets the warning "Already down? <name>" and no change.
    // `eventTime`: when the input event that pressed it happened (InputEvents.h), known while
    // the press's listeners run and until the next press; the opponent's arrows press with none.
    void OnKeyDown(double eventTime = kNoEventTime);
    // Releases the key; a key already up gets the warning "Already up? <name>" and no change.
    void OnKeyUp();
    // The input event time of the last press (kNoEventTime when it had none).
    double PressTime() const { return _pressTime; }

    std::string_view TypeName() const override { return "KeyInputAsset"; }

private:
    double _pressTime = kNoEventTime;
};

}  // namespace bopper
