/*
 * Captures the starting pose once, then recomputes the joint's target from it each physics step.
 */
#include "world/props/PhysicalBodyCopyScript.h"

#include "engine/physics/ConfigurableJoint.h"

void PhysicalBodyCopyScript::Awake() {
    _joint = GetComponent<engine::ConfigurableJoint>();
    _startRotation = GetTransform().LocalRotation();
}

void PhysicalBodyCopyScript::FixedUpdate() {
    engine::ConfigurableJoint* joint = _joint.Get();
    engine::SceneObject* target = _target.Get();
    if (!joint || !target) return;
    // With an unrotated start, a target turned 30 degrees about an axis gives -30 degrees about
    // it.
    joint->SetTargetRotation(engine::Quaternion::Inverse(target->transform.LocalRotation()) * _startRotation);
}
