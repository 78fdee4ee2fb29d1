#pragma once
// Suppresses contacts between the first listed collider and each of the others (the first with itself changes
// nothing). Colliders other than the first still collide with each other.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

/// On an object whose parts must not push each other apart.
class IgnoreColissions : public engine::Behaviour<IgnoreColissions> {
public:
    std::vector<engine::Ref<engine::Collider>> _allColliders;

    void Awake() override;
};
