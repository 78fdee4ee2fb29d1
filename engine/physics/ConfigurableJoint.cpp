/*
 * Stores the joint's limits, motions and drives, and tells the base class after each change so
 * that the world rebuilds the joint. Only the secondary axis asks for a new frame.
 */
#include "engine/physics/ConfigurableJoint.h"

namespace engine {

void ConfigurableJoint::SetSecondaryAxis(const Vector3& value) {
    secondaryAxis = value;
    // This axis helps define the joint frame, so the frame must be fixed anew at the current pose.
    Changed(true);
}
void ConfigurableJoint::SetMotion(int index, ConfigurableJointMotion m) {
    // Index 0 to 2 is linear X, Y, Z and 3 to 5 angular X, Y, Z; it is not range-checked.
    motion[index] = m;
    Changed();
}
void ConfigurableJoint::SetLinearLimit(const SoftJointLimit& value) {
    linearLimit = value;
    Changed();
}
void ConfigurableJoint::SetLowAngularXLimit(const SoftJointLimit& value) {
    lowAngularX = value;
    Changed();
}
void ConfigurableJoint::SetHighAngularXLimit(const SoftJointLimit& value) {
    highAngularX = value;
    Changed();
}
void ConfigurableJoint::SetAngularYLimit(const SoftJointLimit& value) {
    angularY = value;
    Changed();
}
void ConfigurableJoint::SetAngularZLimit(const SoftJointLimit& value) {
    angularZ = value;
    Changed();
}
void ConfigurableJoint::SetTargetRotation(const Quaternion& value) {
    targetRotation = value.Normalized();
    Changed();
}
void ConfigurableJoint::SetAngularXDrive(const JointDrive& value) {
    angularXDrive = value;
    Changed();
}
void ConfigurableJoint::SetAngularYZDrive(const JointDrive& value) {
    angularYZDrive = value;
    Changed();
}

}  // namespace engine
