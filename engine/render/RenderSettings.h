#pragma once
// Scene-wide render settings: the ambient colour that lit materials get everywhere.
// Threading: main thread only.

#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
public:
    /// Light every lit surface gets regardless of direction.
    static Color AmbientLight();
    static void SetAmbientLight(Color c);
};

}  // namespace engine
