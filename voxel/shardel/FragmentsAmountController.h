#pragma once
// The scene's register of live fragments of fragmenting removals. Removals add each fragment object; the
// register drops destroyed entries every frame, keeping the order of the others. While it holds
// `max_number_of_fragments` live fragments, fragmenting removals of objects other than placed blocks and
// vehicle blocks make no more fragment objects (the voxels still go).
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Shardel {

/// Register of live fragments.
class FragmentsAmountController : public engine::Behaviour<FragmentsAmountController> {
public:
    int max_number_of_fragments = 1000;                            ///< cap on live fragments
    std::vector<engine::Ref<engine::SceneObject>> fragments;        ///< registered fragment objects
    std::vector<engine::Ref<engine::SceneObject>> fragments_to_deleting;  ///< kept for scene data; unused

    void Update() override;
    /// Waits one frame and ends; kept for scene bindings.
    engine::Routine AddNewFragment(engine::Ref<engine::SceneObject> fragment);
    /// Live fragments registered (destroyed ones not counted).
    int LiveCount() const;
};

}  // namespace Shardel
