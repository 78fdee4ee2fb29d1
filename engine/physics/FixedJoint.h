#pragma once
// Holds two bodies (or a body and the world) in their relative pose.
// Threading: main thread only.

#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Behaviour<FixedJoint, Joint> {};

}  // namespace engine
