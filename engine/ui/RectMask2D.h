#pragma once
// Clips the UI elements below it to its rectangle, for drawing and for pointer hits (screen canvases; on world
// canvases it limits hits only). Scroll views put one on their viewport.
// Threading: main thread only.

#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Behaviour<RectMask2D> {};

}  // namespace engine
