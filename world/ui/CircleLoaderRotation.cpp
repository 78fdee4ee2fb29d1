/*
 * Adds the step to the z angle on each Update; at 2 degrees a full turn takes 180 frames.
 */
#include "world/ui/CircleLoaderRotation.h"

#include "engine/core/SceneObject.h"

void CircleLoaderRotation::Update() { GetTransform().Rotate({0, 0, rotation_speed}); }
