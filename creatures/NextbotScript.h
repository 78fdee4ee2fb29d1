#pragma once

#include "engine/core/Component.h"

/// Side marker of nextbot creatures, beside their `MobBasicBehavior`.
class NextbotScript : public engine::Behaviour<NextbotScript> {};
