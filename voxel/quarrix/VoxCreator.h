#pragma once
// A marker component without fields or behaviour.

#include "engine/core/Component.h"

namespace Quarrix {

class VoxCreator : public engine::Behaviour<VoxCreator> {};

}  // namespace Quarrix
