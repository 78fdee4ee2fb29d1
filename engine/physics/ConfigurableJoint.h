#pragma once
// A joint whose six motions (along and about its axes) are each locked, limited or free, with angular drives
// toward a target rotation. Its frame: X along Joint::Axis, Y along SecondaryAxis (made perpendicular), Z their
// cross product. Angular limits about Y are kept within ±90 degrees.
// Threading: main thread only.

#include "engine/math/Quaternion.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointDrive.h"
#include "engine/physics/JointLimits.h"

namespace engine {

class ConfigurableJoint : public Behaviour<ConfigurableJoint, Joint> {
public:
    Vector3 SecondaryAxis() const { return secondaryAxis; }
    void SetSecondaryAxis(const Vector3& value);

    ConfigurableJointMotion XMotion() const { return motion[0]; }
    ConfigurableJointMotion YMotion() const { return motion[1]; }
    ConfigurableJointMotion ZMotion() const { return motion[2]; }
    ConfigurableJointMotion AngularXMotion() const { return motion[3]; }
    ConfigurableJointMotion AngularYMotion() const { return motion[4]; }
    ConfigurableJointMotion AngularZMotion() const { return motion[5]; }
    void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
    void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
    void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

    /// Distance each limited linear motion may move, metres.
    SoftJointLimit LinearLimit() const { return linearLimit; }
    void SetLinearLimit(const SoftJointLimit& value);
    SoftJointLimit LowAngularXLimit() const { return lowAngularX; }
    void SetLowAngularXLimit(const SoftJointLimit& value);
    SoftJointLimit HighAngularXLimit() const { return highAngularX; }
    void SetHighAngularXLimit(const SoftJointLimit& value);
    /// ± degrees about Y.
    SoftJointLimit AngularYLimit() const { return angularY; }
    void SetAngularYLimit(const SoftJointLimit& value);
    /// ± degrees about Z.
    SoftJointLimit AngularZLimit() const { return angularZ; }
    void SetAngularZLimit(const SoftJointLimit& value);

    /// The rotation the drives turn the body to, in the joint frame, relative to the pose where the joint took
    /// hold.
    Quaternion TargetRotation() const { return targetRotation; }
    void SetTargetRotation(const Quaternion& value);
    /// Drive about the X axis.
    JointDrive AngularXDrive() const { return angularXDrive; }
    void SetAngularXDrive(const JointDrive& value);
    /// Drive about the Y and Z axes.
    JointDrive AngularYZDrive() const { return angularYZDrive; }
    void SetAngularYZDrive(const JointDrive& value);

private:
    friend class detail::WorldImpl;
    void SetMotion(int index, ConfigurableJointMotion m);

    Vector3 secondaryAxis{0, 1, 0};
    ConfigurableJointMotion motion[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                         ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                         ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularX;
    SoftJointLimit highAngularX;
    SoftJointLimit angularY;
    SoftJointLimit angularZ;
    Quaternion targetRotation;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
};

}  // namespace engine
