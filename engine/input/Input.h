#pragma once
// Keyboard, mouse and touch input, sampled once per frame at the input step of the frame loop.
//
// Touches: fingers get the smallest free id while they are down; a finger that went down and up within one
// frame is reported as Began in that frame and Ended in the next, so no press is lost. On the desktop the left
// mouse button is a finger: pressing it starts a touch, moving drags it, releasing ends it. A second finger is
// emulated with the second-finger key (Left Shift unless changed): pressing the key while the mouse holds a
// finger pins that finger where it is, and the mouse is free to press another one; the pinned finger lifts when
// the key is released. So a thumb can hold the move stick while the mouse drags to look.
//
// Events come from SDL's queue when polling is on (the executable) and from the Inject functions (tests and
// tools); either way they take effect at the next input step, in the order they arrived.
// Threading: main thread only.

#include <span>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    /// Plugs input into the frame loop; with `pollSdl`, SDL's event queue is read each frame (the window must
    /// exist, see Graphics). Calling it again only changes the polling choice.
    static void Init(bool pollSdl);
    /// Unplugs input and forgets its state.
    static void Shutdown();
    /// Forgets held keys, buttons, touches and queued events (tests).
    static void Reset();

    // Touches.
    static int TouchCount();
    /// The touch at `index` (0..TouchCount()-1), in order of their first press. Out of range: a cancelled touch
    /// with finger id -1 (logged).
    static const Touch& GetTouch(int index);
    static std::span<const Touch> Touches();

    // Keyboard.
    /// Held now.
    static bool GetKey(KeyCode key);
    /// Went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// Went up this frame.
    static bool GetKeyUp(KeyCode key);
    /// Text typed this frame (UTF-8).
    static const std::string& InputString();

    // Mouse.
    /// Pixels, (0, 0) bottom left; z is 0.
    static Vector3 MousePosition();
    /// Button 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Wheel movement this frame (y up is away from the user).
    static Vector2 MouseScrollDelta();

    /// The key that pins the mouse's finger (see above).
    static KeyCode SecondFingerKey();
    static void SetSecondFingerKey(KeyCode key);

    /// True once the window was asked to close.
    static bool QuitRequested();

    // Feeding events (taken at the next input step).
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseMove(Vector2 position);
    static void InjectMouseButton(int button, bool down);
    static void InjectScroll(Vector2 delta);
    static void InjectText(std::string_view text);
    /// A real touch screen's finger: `deviceFinger` is the device's id for it; Moved, Ended and Canceled refer to
    /// an earlier Began with the same id.
    static void InjectTouch(long long deviceFinger, TouchPhase phase, Vector2 position);
    static void InjectQuit();

    /// Runs the input step now (the frame hook calls this).
    static void Update();
};

}  // namespace engine
