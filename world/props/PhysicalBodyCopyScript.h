#pragma once
// Drives a jointed body to turn the way a target turns relative to its start: each physics step the configurable
// joint's target rotation becomes inverse(target's local rotation) x the body's local rotation at creation.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"

namespace engine {
class ConfigurableJoint;
}

/// Beside a ConfigurableJoint.
class PhysicalBodyCopyScript : public engine::Behaviour<PhysicalBodyCopyScript> {
public:
    engine::Ref<engine::SceneObject> _target;      ///< whose local rotation is copied
    engine::Ref<engine::ConfigurableJoint> _joint; ///< found on the same object on creation
    engine::Quaternion _startRotation;             ///< the local rotation at creation

    void Awake() override;
    void FixedUpdate() override;
};
