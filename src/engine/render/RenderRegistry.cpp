// RenderRegistry: slots that follow the components' enabled state; removal swaps the last slot in.
#include "engine/render/RenderRegistry.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"

namespace bopper {

// Stores the item's position in the item itself, taking the list's size before the append: joining
// a list of three gives slot 3. An item that already holds a slot is left alone, so adding it
// twice lists it once.
template <class T>
void RenderRegistry::AddTo(std::vector<T*>& list, T& item) {
    if (item._renderSlot.index != RenderSlot::kNone) return;
    item._renderSlot.index = list.size();
    list.push_back(&item);
}

template <class T>
void RenderRegistry::RemoveFrom(std::vector<T*>& list, T& item) {
    const std::size_t slot = item._renderSlot.index;
    if (slot == RenderSlot::kNone || slot >= list.size() || list[slot] != &item) return;
    // Removing A from [A, B, C] gives [C, B], and C's slot goes from 2 to 0.
    list[slot] = list.back();
    list[slot]->_renderSlot.index = slot;
    list.pop_back();
    // This reset comes last: when the item is itself the last entry, the renumbering above writes
    // to this same item and would undo an earlier reset.
    item._renderSlot.index = RenderSlot::kNone;
}

void RenderRegistry::Add(SpriteRenderer& r) { AddTo(r.GetEngine().GetRenderables()._sprites, r); }
void RenderRegistry::Remove(SpriteRenderer& r) { RemoveFrom(r.GetEngine().GetRenderables()._sprites, r); }
void RenderRegistry::Add(Camera& c) { AddTo(c.GetEngine().GetRenderables()._cameras, c); }
void RenderRegistry::Remove(Camera& c) { RemoveFrom(c.GetEngine().GetRenderables()._cameras, c); }
void RenderRegistry::Add(Canvas& c) { AddTo(c.GetEngine().GetRenderables()._canvases, c); }
void RenderRegistry::Remove(Canvas& c) { RemoveFrom(c.GetEngine().GetRenderables()._canvases, c); }

}  // namespace bopper
