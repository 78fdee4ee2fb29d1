/*
 * Completes a job by running its unclaimed batches on the caller first, then waiting for batches
 * claimed elsewhere.
 */
#include "engine/jobs/JobHandle.h"

#include <atomic>

#include "engine/jobs/JobState.h"

namespace engine {

bool JobHandle::IsCompleted() const { return !state || state->done.load(std::memory_order_acquire); }

void JobHandle::Complete() const {
    if (IsCompleted()) return;
    state->RunClaimedBatches();
    state->WaitDone();
}

}  // namespace engine
