#pragma once
// The game's build list of scenes: index 0 is the start scene.

#include <vector>

#include "engine/core/SceneManager.h"

namespace content {

/// Every scene of the game, in build order.
std::vector<engine::SceneEntry> BuildList();

}  // namespace content
