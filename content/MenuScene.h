#pragma once
// Build index 1, "Menu": the main panel (Play, Sandbox), the map panel with its map buttons and the selected
// map, the story slides of the first start and the loading panel.

namespace engine {
class Scene;
}

namespace content {

/// Builds the menu into `scene`.
void BuildMenuScene(engine::Scene& scene);

}  // namespace content
