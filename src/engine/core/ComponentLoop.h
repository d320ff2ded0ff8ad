// ComponentLoop: the components waiting for Start and the ordered list of those that Update.
// Only active, enabled components are listed, so a frame never walks idle ones; changes made
// while the list is being walked take effect after the walk.
#pragma once

#include <cstdint>
#include <vector>

namespace bopper {

class Component;

class ComponentLoop {
public:
    ComponentLoop() = default;
    ComponentLoop(const ComponentLoop&) = delete;
    ComponentLoop& operator=(const ComponentLoop&) = delete;

    // The component has become active and enabled.
    void Enlist(Component& component);
    // It has stopped being active and enabled, or is being destroyed.
    void Delist(Component& component);

    // Start for every listed component not started yet; those added meanwhile wait for the next frame.
    void RunStart();
    // Update in creation order.
    void RunUpdate();

private:
    struct Entry {
        std::uint64_t serial;
        Component* component;  // null once delisted during a walk
    };
    void Insert(const Entry& entry);

    std::vector<Component*> _startQueue, _startBatch;
    std::vector<Entry> _updates;
    std::vector<Entry> _pending;  // enlisted during the walk
    bool _updating = false;
    bool _holes = false;
};

}  // namespace bopper
