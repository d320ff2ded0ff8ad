// SpriteRenderer: joining and leaving the engine's render registry.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace bopper {

void SpriteRenderer::OnEnable() { RenderRegistry::Add(*this); }
void SpriteRenderer::OnDisable() {
    RenderRegistry::Remove(*this);
    _seen = false;
}

}  // namespace bopper
