/*
 * Prunes destroyed fragments from the register each frame and counts the live ones.
 */
#include "voxel/shardel/FragmentsAmountController.h"

#include <algorithm>

namespace Shardel {

void FragmentsAmountController::Update() {
    std::erase_if(fragments, [](const engine::Ref<engine::SceneObject>& f) { return f.IsNone(); });
}

// The argument is ignored, so calling this registers nothing.
engine::Routine FragmentsAmountController::AddNewFragment(engine::Ref<engine::SceneObject>) {
    co_await engine::NextFrame();
}

// Skips entries destroyed since the last Update, which are still in the list.
int FragmentsAmountController::LiveCount() const {
    return static_cast<int>(std::count_if(fragments.begin(), fragments.end(),
                                          [](const engine::Ref<engine::SceneObject>& f) { return !f.IsNone(); }));
}

}  // namespace Shardel
