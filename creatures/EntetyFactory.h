#pragma once
// The creature factory: one service instance per map scene (bound in the scene's container), handed to the
// tools that place creatures. It copies a creature's template through the container so that the copy's
// injected construction runs, then places the copy.
// Threading: main thread only.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Container;
}
class MobBasicBehavior;

/// Creates creatures from their templates.
class EntetyFactory {
public:
    /// `container` copies the templates; it must outlive the factory's use (both belong to one scene).
    explicit EntetyFactory(const engine::Container& container) : container(&container) {}

    /// Copies the creature whose behaviour is `behaviour` into the active scene at `position` and `rotation`, and
    /// returns the copy's behaviour. The copy keeps its template's active flag.
    MobBasicBehavior* Create(const MobBasicBehavior& behaviour, const engine::Vector3& position,
                             const engine::Quaternion& rotation) const;

private:
    const engine::Container* container;
};
