// KeyBindings: the default lanes, rebinding (stored at once, found again after a reopen, keys
// exchanged rather than doubled), refusals, and stored names that name nothing.
#include "engine/input/KeyBindings.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bopper {
namespace {

// Checks lane bindings from the names of keys and buttons up to what is stored in settings. The
// names come first because bindings are stored by name, so each must read back to the same value.
// The later tests share a fixture with a settings store in a temporary folder: they load bindings
// from it, change them, and load a second set to see what was really kept. Load comes before any
// bind, because a bind writes to the settings that Load was given. Captured warnings count as
// results too: none when all is well, one for each refusal or bad entry.
TEST(InputNames, EveryKeyAndButtonReadsBackFromItsName) {
    for (int k = 0; k < kKeyCount; ++k) {
        const Key key = static_cast<Key>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    for (int b = 0; b < kControllerButtonCount; ++b) {
        const auto button = static_cast<ControllerButton>(b);
        EXPECT_EQ(ControllerButtonFromName(ControllerButtonName(button)), button) << ControllerButtonName(button);
    }
    EXPECT_EQ(KeyFromName("d"), std::nullopt) << "names are exact";
    EXPECT_EQ(KeyName(Key::Count), "");
}

struct KeyBindingsTest : ::testing::Test {
    // The order of the members matters. The log comes first so that it also captures what opening
    // the settings writes, and the folder must exist before the settings open in it. Destruction
    // runs backwards, so the settings close before the folder goes.
    LogCapture log;
    TemporaryFolder folder{"key-bindings"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    KeyBindings bindings;

    // The bindings a fresh start reads from the same database.
    KeyBindings Reopened() {
        // Closed before opening again: assigning directly would open the second store while the
        // first still held the same database. Bindings loaded earlier must not be bound after
        // this, as their settings are gone.
        settings.reset();
        settings = Settings::Open(folder.Path());
        KeyBindings fresh;
        fresh.Load(settings.get());
        return fresh;
    }
};

// Checks both directions, from lane and slot to input and from input back to lane. Slot 0 holds
// the primary key and the D-pad button, slot 1 the secondary key and the face button.
TEST_F(KeyBindingsTest, DefaultsPressTheFourLanes) {
    struct Case {
        int lane;
        Key primary, secondary;
        ControllerButton pad, face;
    };
    const Case cases[] = {{0, Key::D, Key::Left, ControllerButton::DPadLeft, ControllerButton::X},
                          {1, Key::F, Key::Down, ControllerButton::DPadDown, ControllerButton::A},
                          {2, Key::J, Key::Up, ControllerButton::DPadUp, ControllerButton::Y},
                          {3, Key::K, Key::Right, ControllerButton::DPadRight, ControllerButton::B}};
    bindings.Load(settings.get());  // nothing stored yet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        EXPECT_EQ(bindings.KeyAt(c.lane, 0), c.primary);
        EXPECT_EQ(bindings.KeyAt(c.lane, 1), c.secondary);
        EXPECT_EQ(bindings.ButtonAt(c.lane, 0), c.pad);
        EXPECT_EQ(bindings.ButtonAt(c.lane, 1), c.face);
        for (Key k : {c.primary, c.secondary}) EXPECT_EQ(bindings.LaneOf(k), c.lane);
        for (ControllerButton b : {c.pad, c.face}) EXPECT_EQ(bindings.LaneOf(b), c.lane);
    }
    // -1 means the input presses no lane.
    EXPECT_EQ(bindings.LaneOf(Key::Escape), -1);
    EXPECT_EQ(bindings.LaneOf(ControllerButton::Start), -1);
    EXPECT_TRUE(KeyBindings::IsPauseKey(Key::Escape));
    EXPECT_TRUE(KeyBindings::IsPauseButton(ControllerButton::Back));
    EXPECT_TRUE(KeyBindings::IsPauseButton(ControllerButton::Start));
    // An empty store is a normal first start, so falling back to the defaults is silent.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(KeyBindingsTest, ABindIsStoredAtOnceAndExchangesAKeyAlreadyInUse) {
    bindings.Load(settings.get());
    ASSERT_TRUE(bindings.Bind(0, 0, Key::A));
    EXPECT_EQ(settings->GetString("input.lane0.primary"), "A") << "stored the moment it is bound";
    // K presses lane 3; binding it to lane 1 gives lane 3 lane 1's old key.
    ASSERT_TRUE(bindings.Bind(1, 0, Key::K));
    // LeftShoulder was in no slot, so there is nothing to exchange and the old button, Y, ends up
    // in no lane.
    ASSERT_TRUE(bindings.BindButton(2, 1, ControllerButton::LeftShoulder));
    // Binding None empties the slot, which leaves Up without a lane.
    ASSERT_TRUE(bindings.Bind(2, 1, Key::None));

    // The same expectations run on a copy of the live bindings and on a set read back from the
    // database, so memory and storage cannot drift apart.
    for (const KeyBindings& b : {bindings, Reopened()}) {
        EXPECT_EQ(b.KeyAt(0, 0), Key::A);
        EXPECT_EQ(b.LaneOf(Key::D), -1);
        EXPECT_EQ(b.KeyAt(1, 0), Key::K);
        EXPECT_EQ(b.KeyAt(3, 0), Key::F);
        EXPECT_EQ(b.LaneOf(Key::K), 1);
        EXPECT_EQ(b.LaneOf(Key::F), 3);
        EXPECT_EQ(b.ButtonAt(2, 1), ControllerButton::LeftShoulder);
        EXPECT_EQ(b.LaneOf(ControllerButton::Y), -1);
        EXPECT_EQ(b.KeyAt(2, 1), Key::None);
        EXPECT_EQ(b.LaneOf(Key::Up), -1);
    }
    // An emptied slot is stored as a name of its own. With no entry there, the next load would
    // bring back the default, Up.
    EXPECT_EQ(settings->GetString("input.lane2.secondary"), "None");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // The reset has to reach the store as well, otherwise the second reopen would still find A in
    // lane 0.
    KeyBindings reset = Reopened();
    reset.ResetToDefaults();
    EXPECT_EQ(Reopened().KeyAt(0, 0), Key::D);
}

// Lanes run from 0 to 3 and slots from 0 to 1, and inputs that pause can never press a lane.
TEST_F(KeyBindingsTest, RefusedBindsChangeNothing) {
    bindings.Load(settings.get());
    EXPECT_FALSE(bindings.Bind(4, 0, Key::A));
    EXPECT_FALSE(bindings.Bind(0, 2, Key::A));
    EXPECT_FALSE(bindings.Bind(-1, 0, Key::A));
    EXPECT_FALSE(bindings.Bind(0, 0, Key::Escape));
    EXPECT_FALSE(bindings.BindButton(0, 0, ControllerButton::Start));
    EXPECT_FALSE(bindings.BindButton(0, 0, ControllerButton::Back));
    // One warning for each of the six refusals above.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_EQ(bindings.KeyAt(0, 0), Key::D);
    EXPECT_EQ(bindings.ButtonAt(0, 0), ControllerButton::DPadLeft);
    EXPECT_FALSE(settings->HasKey("input.lane0.primary"));
}

TEST_F(KeyBindingsTest, AStoredNameThatNamesNothingWarnsAndKeepsTheDefault) {
    struct Case {
        const char* key;
        const char* stored;  // nullptr: an int is stored there instead
        const char* warning;
    };
    const Case cases[] = {
        {"input.lane2.primary", "Banana",
         "[KeyBindings] | stored 'input.lane2.primary' is 'Banana', which names no key; keeping J"},
        {"input.lane0.secondary", "Escape",
         "[KeyBindings] | stored 'input.lane0.secondary' is 'Escape', which pauses and cannot press a lane; "
         "keeping Left"},
        {"input.lane3.primary", nullptr,
         "[KeyBindings] | stored 'input.lane3.primary' is '', which names no key; keeping K"},
        {"input.lane1.padSecondary", "Trigger",
         "[KeyBindings] | stored 'input.lane1.padSecondary' is 'Trigger', which names no controller button; "
         "keeping A"},
        {"input.lane1.padPrimary", "Start",
         "[KeyBindings] | stored 'input.lane1.padPrimary' is 'Start', which pauses and cannot press a lane; "
         "keeping DPadDown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Log and store are emptied for each case, so the single warning counted below can only
        // come from this case's entry.
        log.Clear();
        settings->DeleteAll();
        settings->SetString("input.lane1.primary", "G");  // a good neighbour still loads
        if (c.stored) settings->SetString(c.key, c.stored);
        else settings->SetInt(c.key, 7);
        KeyBindings loaded;
        loaded.Load(settings.get());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(loaded.KeyAt(1, 0), Key::G);
        // Lane 1 is left out because its primary key is G here; its two controller slots are
        // checked after the loop.
        for (int lane : {0, 2, 3}) {
            for (int slot : {0, 1}) {
                EXPECT_EQ(loaded.KeyAt(lane, slot), KeyBindings::DefaultKey(lane, slot));
                EXPECT_EQ(loaded.ButtonAt(lane, slot), KeyBindings::DefaultButton(lane, slot));
            }
        }
        EXPECT_EQ(loaded.ButtonAt(1, 0), ControllerButton::DPadDown);
        EXPECT_EQ(loaded.ButtonAt(1, 1), ControllerButton::A);
    }
}

}  // namespace
}  // namespace bopper
