/*
 * Awake draws the delay, so both limits must be set before it runs.
 */
#include "world/props/DestroyAfterTime.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"

void DestroyAfterTime::Awake() {
    Invoke("DeleteObj", engine::Random::Range(minTime, maxTime), [this] { DeleteObj(); });
}

void DestroyAfterTime::DeleteObj() { engine::Destroy(&Owner()); }
