// ComponentLoop: the Start queue and the Update list kept in creation order.
#include "engine/core/ComponentLoop.h"

#include "engine/core/Component.h"

#include <algorithm>

namespace bopper {
namespace {

// Decides which components get Start and Update, and in what order. A component that has not
// started waits in _startQueue; RunStart calls Start in serial order and moves it to _updates,
// which stays sorted by serial so that entries can be found by binary search. While RunUpdate
// walks that list its size and positions are frozen: removals leave null holes and additions wait
// in _pending, and both are settled after the walk.
bool SerialBefore(const auto& entry, std::uint64_t serial) { return entry.serial < serial; }

}  // namespace

void ComponentLoop::Enlist(Component& c) {
    if (!c._started) {
        if (!c._inStartQueue) {
            c._inStartQueue = true;
            _startQueue.push_back(&c);
        }
        return;
    }
    if (c._inUpdateList) return;
    c._inUpdateList = true;
    if (_updating) {
        _pending.push_back({c._serial, &c});
    } else {
        Insert({c._serial, &c});
    }
}

void ComponentLoop::Delist(Component& c) {
    if (c._inStartQueue) {
        c._inStartQueue = false;
        _startQueue.erase(std::remove(_startQueue.begin(), _startQueue.end(), &c), _startQueue.end());
    }
    if (!c._inUpdateList) return;
    c._inUpdateList = false;
    auto at = std::lower_bound(_updates.begin(), _updates.end(), c._serial, SerialBefore<Entry>);
    // A component removed and enlisted again during one walk has a hole here and its live entry in
    // _pending. The pointer comparison then fails and the removal goes on to _pending.
    if (at != _updates.end() && at->component == &c) {
        if (_updating) {
            at->component = nullptr;  // the walk must not shift under its feet
            _holes = true;
        } else {
            _updates.erase(at);
        }
        return;
    }
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(), [&](const Entry& e) { return e.component == &c; }),
                   _pending.end());
}

void ComponentLoop::RunStart() {
    // Swapping leaves an empty queue for components enlisted by the Starts below; those wait for
    // the next RunStart.
    _startBatch.swap(_startQueue);
    for (Component* c : _startBatch) c->_inStartQueue = false;
    std::sort(_startBatch.begin(), _startBatch.end(),
              [](const Component* a, const Component* b) { return a->_serial < b->_serial; });
    for (Component* c : _startBatch) {
        // Earlier Starts may have disabled, destroyed or already started it.
        if (c->_destroyed || !c->_activeAndEnabled || c->_started) continue;
        c->_started = true;
        c->CallHook(&Component::Start, "Start");
        // Start may have disabled and re-enabled the component, and Enlist has then already listed
        // it because _started is set; without the last test it would be updated twice a frame.
        if (!c->_destroyed && c->_activeAndEnabled && !c->_inUpdateList) {
            c->_inUpdateList = true;
            Insert({c->_serial, c});
        }
    }
    _startBatch.clear();
}

void ComponentLoop::RunUpdate() {
    _updating = true;
    // Nothing is inserted during the walk, so a component enlisted by an Update gets its own first
    // Update on the next call.
    const std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = _updates[i].component) c->CallHook(&Component::Update, "Update");
    }
    _updating = false;
    if (_holes) {
        _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const Entry& e) { return !e.component; }),
                       _updates.end());
        _holes = false;
    }
    if (!_pending.empty()) {
        std::sort(_pending.begin(), _pending.end(), [](const Entry& a, const Entry& b) { return a.serial < b.serial; });
        for (const Entry& e : _pending) Insert(e);
        _pending.clear();
    }
}

void ComponentLoop::Insert(const Entry& entry) {
    // With serials 3, 7 and 9 listed, 5 goes in before 7. Delist relies on this order to find
    // entries.
    auto at = std::lower_bound(_updates.begin(), _updates.end(), entry.serial, SerialBefore<Entry>);
    _updates.insert(at, entry);
}

}  // namespace bopper
