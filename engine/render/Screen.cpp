/*
 * Holds the screen size and an optional safe area in one shared state. Without an override the
 * safe area is worked out from the current size on each call.
 */
#include "engine/render/Screen.h"

namespace engine {

namespace {
struct State {
    int width = 1280;
    int height = 576;
    bool customSafeArea = false;
    Rect safeArea{0, 0, 1280, 576};
};
State& S() {
    static State s;
    return s;
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return 96.0f; }

Rect Screen::SafeArea() {
    const State& s = S();
    return s.customSafeArea ? s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetSafeArea(const Rect& area) {
    S().safeArea = area;
    S().customSafeArea = true;
}

void Screen::ResetSafeArea() { S().customSafeArea = false; }

void Screen::SetSize(int width, int height) {
    State& s = S();
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    // An override is in pixels of the previous size, so it is dropped even when the new size is
    // the same.
    s.customSafeArea = false;
}

}  // namespace engine
