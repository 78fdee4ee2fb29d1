#pragma once
// The map scenes: the city ("Big City") and the sandbox. Each holds the ground, destructible buildings, the
// player rig with its camera, the HUD, the registry and the scene services (scene switcher, play-time report,
// ad facade).

namespace engine {
class Scene;
}

namespace content {

/// Builds the city map into `scene`.
void BuildCityScene(engine::Scene& scene);
/// Builds the sandbox map into `scene`.
void BuildSandboxScene(engine::Scene& scene);

}  // namespace content
