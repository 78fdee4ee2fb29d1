#pragma once
// The forced release of an on-screen floating stick, used whenever a panel takes over the controls.

namespace engine {
class FloatingJoystick;
}

/// Releases `joystick` without a pointer event: logs "Joff", hides the background, zeroes the direction and
/// centres the handle. The rest of the finger's press is ignored by the stick.
void FakeOnPointerUp(engine::FloatingJoystick& joystick);
