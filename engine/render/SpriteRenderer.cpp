/*
 * Keeps the renderer listed while it is enabled; the destructor also removes it through its slot.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

SpriteRenderer::~SpriteRenderer() { ActiveList<SpriteRenderer>::Remove(slot); }
void SpriteRenderer::OnEnable() { ActiveList<SpriteRenderer>::Add(*this, slot); }
void SpriteRenderer::OnDisable() { ActiveList<SpriteRenderer>::Remove(slot); }

}  // namespace engine
