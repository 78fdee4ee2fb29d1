#pragma once
// Hides a chunk fragment a random time after it appeared (between 0.5 s and time_to_destroy), then removes it.
// Threading: main thread.

#include "engine/core/Component.h"

namespace Quarrix {

class DestroyFragmentAfterTime : public engine::Behaviour<DestroyFragmentAfterTime> {
public:
    float time_to_destroy = 2;  ///< seconds: the longest delay

    void Start() override;
    /// Disables the voxel object, drops the first child's mesh and the child, deactivates the fragment and
    /// destroys it at the end of the frame, releasing its grid and jobs.
    void DestroyFragment();
};

}  // namespace Quarrix

// The fragment is destroyed rather than left inactive: every chunk of every hit would otherwise keep its grid,
// mesher, fragmenter and isolator buffers for the rest of the scene.
