#pragma once
// The screen: its size in pixels and the safe area (the part not covered by notches and rounded corners).
// The display sets the size when the window opens or resizes; a desktop screen's safe area is the whole screen
// unless set (tests and phone emulation set it). Pixel coordinates have (0, 0) at the bottom left, y up.
// Threading: main thread only.

#include "engine/math/Rect.h"

namespace engine {

class Screen {
public:
    /// Width in pixels.
    static int Width();
    /// Height in pixels.
    static int Height();
    /// Dots per inch (96 on the desktop).
    static float Dpi();
    /// The safe area in pixels.
    static Rect SafeArea();
    /// Overrides the safe area (it stays until the next SetSize or ResetSafeArea).
    static void SetSafeArea(const Rect& area);
    static void ResetSafeArea();
    /// The display calls this when the window opens or changes size; it resets the safe area.
    static void SetSize(int width, int height);
};

}  // namespace engine
