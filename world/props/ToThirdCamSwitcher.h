#pragma once
// Marks a map that always plays in third person; forcing the view on creation grows here.

#include "engine/core/Component.h"

/// One per map that plays in third person only.
class ToThirdCamSwitcher : public engine::Behaviour<ToThirdCamSwitcher> {};
