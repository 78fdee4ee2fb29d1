#pragma once
// A small content scene that stands in for the start scene until it exists: ground, a few voxel models from the
// package (assets/models, made by tools/make_models), a light, a camera and one UI button.

namespace engine {
class Scene;
}

namespace content {

/// Builds the placeholder scene's objects into `scene`.
void BuildPlaceholderScene(engine::Scene& scene);

}  // namespace content
