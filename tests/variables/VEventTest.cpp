// Events: listener identity, once-listeners, snapshots, configured listeners, failures.
#include "engine/log/Log.h"
#include "variables/VEventT.h"
#include "variables/VUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace ember::va2 {
namespace {

struct Listener {
    int calls = 0;
    void OnEvent() { ++calls; }
    // Each call builds a new callback, yet callbacks with the same object and method count as the
    // same listener, which is what lets it be added twice or removed.
    VEvent::Callback Callback() { return VEvent::Callback::Bind<&Listener::OnEvent>(this); }
};

// Over two triggers a runs twice, not four times, and b runs only in the first.
TEST(VEvent, SameCallbackTwiceIsCalledOnceAndOnceMeansTheNextTriggerOnly) {
    VEvent e;
    Listener a, b;
    e.AddListener(a.Callback());
    e.AddListener(a.Callback());
    e.AddListener(b.Callback(), true);
    e.Trigger();
    e.Trigger();
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 1);
}

// Removing a listener does not clear its once mark, so adding it again without the mark still
// gives a single call. The first trigger that completes uses it up.
TEST(VEvent, OnceMarkSurvivesRemoveAndReAddUntilATriggerCompletes) {
    VEvent e;
    Listener a;
    e.AddListener(a.Callback(), true);
    e.RemoveListener(a.Callback());
    e.AddListener(a.Callback());
    e.Trigger();
    e.Trigger();
    EXPECT_EQ(a.calls, 1);
}

TEST(VEvent, ListenerAddedDuringATriggerIsCalledFromTheNextOne) {
    // The adding listener is a run-time one, then a configured one (which runs before the
    // run-time list is reached).
    for (bool fromConfigured : {false, true}) {
        VEvent e;
        Listener late;
        // This runs in both triggers and so adds the same listener twice. The second addition is a
        // repeat and has no effect on the count.
        auto adder = VEvent::Callback::FromCallable(&e, nullptr, [&] { e.AddListener(late.Callback()); });
        if (fromConfigured) e.evt.configured.Add(adder);
        else e.AddListener(adder);
        e.Trigger();
        EXPECT_EQ(late.calls, 0) << fromConfigured;
        e.Trigger();
        EXPECT_EQ(late.calls, 1) << fromConfigured;
    }
}

// Removing all listeners empties only the run-time list: the first trigger gives 1 and 2, the
// second only 1.
TEST(VEvent, ConfiguredListenersRunFirstAndSurviveRemoveAll) {
    VEvent e;
    std::vector<int> order;
    e.AddListener(VEvent::Callback::FromCallable(&order, nullptr, [&] { order.push_back(2); }));
    e.evt.configured.Add(VEvent::Callback::FromCallable(&e, nullptr, [&] { order.push_back(1); }));
    e.Trigger();
    e.RemoveAllListener();
    e.Trigger();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

TEST(VEvent, ListenerOfAGoneOwnerIsSkipped) {
    VEvent e;
    Listener a;
    // In an optional so that the owner can end early while the listener object itself still
    // exists. The token passed to Bind is what the event checks.
    std::optional<bopper::Lifetime> owner(std::in_place);
    e.AddListener(VEvent::Callback::Bind<&Listener::OnEvent>(&a, owner->Token()));
    owner.reset();
    e.Trigger();
    EXPECT_EQ(a.calls, 0);
}

TEST(VEvent, FailingListenerStopsTheTriggerAndSafeTriggerCatchesIt) {
    VEvent e;
    Listener after, once;
    e.AddListener(VEvent::Callback::FromCallable(&e, nullptr, [] { throw std::runtime_error("boom"); }));
    e.AddListener(after.Callback());
    e.AddListener(once.Callback(), true);
    EXPECT_THROW(e.Trigger(), std::runtime_error);
    EXPECT_EQ(after.calls, 0);
    // The listener marked once was never reached, so its mark has to remain for a later trigger.
    EXPECT_EQ(e.listRemove.size(), 1u);  // the trigger did not complete

    bopper::LogCapture log;
    // The failing listener is still attached and throws again, this time into the log. A null
    // event is accepted and does nothing.
    VUtils::SafeTrigger(&e);
    VUtils::SafeTrigger(nullptr);
    EXPECT_TRUE(log.Contains(bopper::LogLevel::Warning, "Exception: boom"));
}

TEST(VEventT, EveryTriggerRunsAllListenersAlsoWithAnUnchangedPayload) {
    VEventT<int> e;
    std::vector<int> seen;
    e.AddListener(VEvent::Callback::FromCallable(&seen, nullptr, [&] { seen.push_back(e.data); }));
    // The data is stored before the listeners run, since they read it from the event and see 3.
    // With false as the second argument the new data is stored and nobody is called.
    e.SetData(3, true);
    e.SetData(3, true);
    e.SetData(4, false);
    EXPECT_EQ(seen, (std::vector<int>{3, 3}));
    EXPECT_EQ(e.data, 4);
}

}  // namespace
}  // namespace ember::va2
