// RingQueue: a first-in first-out queue on one growing buffer. Once it has grown to its working
// size, pushing and popping allocate nothing (a std::deque frees and allocates blocks as it cycles).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace com::vellum {

template <class T>
class RingQueue {
public:
    bool Empty() const { return _count == 0; }
    std::size_t Count() const { return _count; }

    // The oldest element; the queue must not be empty.
    T& Front() { return _slots[_head]; }
    const T& Front() const { return _slots[_head]; }
    // The i-th oldest element, i below Count().
    const T& At(std::size_t i) const { return _slots[(_head + i) % _slots.size()]; }

    void Push(T value) {
        if (_count == _slots.size()) Grow();
        _slots[(_head + _count) % _slots.size()] = std::move(value);
        ++_count;
    }

    // Removes the oldest element; the queue must not be empty.
    void Pop() {
        _slots[_head] = T();
        _head = (_head + 1) % _slots.size();
        --_count;
    }

    void Clear() {
        while (!Empty()) Pop();
        _head = 0;
    }

private:
    void Grow() {
        std::vector<T> larger(_slots.empty() ? 8 : _slots.size() * 2);
        for (std::size_t i = 0; i < _count; ++i) larger[i] = std::move(_slots[(_head + i) % _slots.size()]);
        _slots = std::move(larger);
        _head = 0;
    }

    std::vector<T> _slots;
    std::size_t _head = 0;
    std::size_t _count = 0;
};

}  // namespace com::vellum
