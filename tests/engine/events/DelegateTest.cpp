// Delegates keep their identity and owner; listener lists call a snapshot.
#include "engine/events/ListenerList.h"

#include <gtest/gtest.h>

#include <optional>

namespace bopper {
namespace {

// Counts calls so that the tests can tell which delegates ran and how often. Hit adds 1 and Other
// adds 100, which lets one total show both. The tests cover duplicate listeners, expired owners,
// changes made while a list is being invoked, and the identity of wrapped delegates.
struct Counter {
    int calls = 0;
    void Hit() { ++calls; }
    void Other() { calls += 100; }
    void Take(float) { ++calls; }
};

TEST(ListenerList, SameTargetAndOperationIsOneListener) {
    Counter c;
    ListenerList<void()> list;
    list.Add(Delegate<void()>::Bind<&Counter::Hit>(&c));
    list.Add(Delegate<void()>::Bind<&Counter::Hit>(&c));
    list.Add(Delegate<void()>::Bind<&Counter::Other>(&c));
    EXPECT_EQ(list.Count(), 2u);
    list.Invoke();
    // The second Hit was a duplicate, so the sum is 1 + 100; after Hit is removed, only Other adds
    // another 100.
    EXPECT_EQ(c.calls, 101);
    EXPECT_TRUE(list.Remove(Delegate<void()>::Bind<&Counter::Hit>(&c)));
    list.Invoke();
    EXPECT_EQ(c.calls, 201);
}

TEST(ListenerList, DeadOwnerIsSkippedButStaysRegistered) {
    Counter c;
    ListenerList<void()> list;
    std::optional<Lifetime> owner;
    owner.emplace();
    list.Add(Delegate<void()>::Bind<&Counter::Hit>(&c, owner->Token()));
    list.Invoke();
    // Ends the owner while the counter lives on, so only the expired token can stop the call.
    owner.reset();
    list.Invoke();
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(list.Count(), 1u);
}

TEST(ListenerList, ChangesDuringInvokeTakeEffectNextTime) {
    ListenerList<void()> list;
    int late = 0, early = 0;
    auto lateListener = Delegate<void()>::FromCallable(&late, nullptr, [&] { ++late; });
    list.Add(Delegate<void()>::FromCallable(&early, nullptr, [&] {
        ++early;
        // Runs in the second Invoke too, but lateListener has the same identity each time and is
        // not added twice.
        list.Add(lateListener);
    }));
    list.Invoke();
    EXPECT_EQ(late, 0);
    list.Invoke();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(early, 2);
}

TEST(Delegate, WrapKeepsTheIdentityOfTheWrappedCallback) {
    Counter c;
    auto inner = Delegate<void(float)>::Bind<&Counter::Take>(&c);
    auto outer = Delegate<void()>::Wrap(inner, [&] { inner(1.0f); });
    // The two lambdas differ; identity comes from inner alone, so a wrapped listener can be found
    // again with a fresh wrapper.
    EXPECT_TRUE(outer.SameListener(Delegate<void()>::Wrap(inner, [] {})));
    outer();
    EXPECT_EQ(c.calls, 1);
}

}  // namespace
}  // namespace bopper
