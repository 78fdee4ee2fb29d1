/*
 * Logs the release and passes it on to the stick's own ForceRelease.
 */
#include "world/player/FakeOnPointerUp.h"

#include "engine/core/Log.h"
#include "engine/ui/FloatingJoystick.h"

void FakeOnPointerUp(engine::FloatingJoystick& joystick) {
    engine::Log::Info("Joff");
    joystick.ForceRelease();
}
