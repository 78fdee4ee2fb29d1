// Character controllers of WorldImpl: a kinematic capsule moved by sweeps.

#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

CollisionFlags WorldImpl::MoveController(CharacterController& /*cc*/, const Vector3& /*motion*/) {
    return CollisionFlags::None;
}

}  // namespace engine::detail
