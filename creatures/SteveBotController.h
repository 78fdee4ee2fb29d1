#pragma once
// The brain of a bot of the simulated multiplayer. This holds the marker by which a thrown mine recognises a
// bot and that the bot's health manager reaches; walking, spawning, shooting, driving, building and the death
// routine grow here.

#include "engine/core/Component.h"

/// On each bot object.
class SteveBotController : public engine::Behaviour<SteveBotController> {};
