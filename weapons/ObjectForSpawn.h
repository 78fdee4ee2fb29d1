#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A passive holder of template lists filled by scene data; nothing reads them while the game runs.
class ObjectForSpawn : public engine::Behaviour<ObjectForSpawn> {
public:
    std::vector<engine::Ref<engine::SceneObject>> nextbots;
    std::vector<engine::Ref<engine::SceneObject>> enemies;
    std::vector<engine::Ref<engine::SceneObject>> allies;
    std::vector<engine::Ref<engine::SceneObject>> vehicles;
    std::vector<engine::Ref<engine::SceneObject>> buildings;
    std::vector<engine::Ref<engine::SceneObject>> others;
};
