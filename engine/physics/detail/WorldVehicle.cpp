// Wheels of WorldImpl: ray-cast suspensions and tyre grip, solved as impulses on the vehicle body.

#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

void WorldImpl::Vehicles(float /*dt*/) {}

}  // namespace engine::detail
