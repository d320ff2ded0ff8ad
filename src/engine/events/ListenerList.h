// ListenerList: the ordered listeners of one event. A listener is registered at
// most once (adding it again moves it to the end); an invocation calls the
// listeners registered when it began, skipping those whose owner is gone.
// Changes made during an invocation copy the list once and take effect from the
// next invocation, so invoking never allocates.
#pragma once

#include "engine/events/Delegate.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace bopper {

template <class Signature>
class ListenerList;

template <class... Args>
class ListenerList<void(Args...)> {
public:
    using Listener = Delegate<void(Args...)>;

    // Removes `listener` if present, then appends it.
    void Add(const Listener& listener) {
        if (!listener) return;
        auto& list = Mutable();
        EraseFrom(list, listener);
        list.push_back(listener);
    }

    // Appends without removing an earlier registration (lists that allow duplicates).
    void Append(const Listener& listener) {
        if (listener) Mutable().push_back(listener);
    }

    bool Remove(const Listener& listener) {
        if (!Contains(listener)) return false;
        EraseFrom(Mutable(), listener);
        return true;
    }

    void Clear() {
        if (_list && !_list->empty()) Mutable().clear();
    }

    bool Contains(const Listener& listener) const {
        return _list && std::any_of(_list->begin(), _list->end(),
                                    [&](const Listener& l) { return l.SameListener(listener); });
    }

    std::size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // Calls every live listener in order. A listener's exception leaves at once.
    void Invoke(Args... args) const {
        if (!_list) return;
        std::shared_ptr<const std::vector<Listener>> snapshot = _list;
        for (const Listener& l : *snapshot) {
            if (l.IsAlive()) l(args...);
        }
    }

    template <class F>
    void ForEach(F&& f) const {
        if (_list)
            for (const Listener& l : *_list) f(l);
    }

private:
    std::vector<Listener>& Mutable() {
        if (!_list) {
            _list = std::make_shared<std::vector<Listener>>();
        } else if (_list.use_count() > 1) {
            // An invocation is walking the current list: give it its own copy.
            _list = std::make_shared<std::vector<Listener>>(*_list);
        }
        return *_list;
    }

    static void EraseFrom(std::vector<Listener>& list, const Listener& listener) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Listener& l) { return l.SameListener(listener); }),
                   list.end());
    }

    std::shared_ptr<std::vector<Listener>> _list;
};

}  // namespace bopper
