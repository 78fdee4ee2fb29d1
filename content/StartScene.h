#pragma once
// Build index 0: the start scene. It sets time running and opens the menu 0.4 s later; the first time it runs
// it also creates the services that outlive scene loads.

namespace engine {
class Scene;
}

namespace content {

/// Builds the start scene into `scene`.
void BuildStartScene(engine::Scene& scene);

}  // namespace content
