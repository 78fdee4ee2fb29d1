/*
 * Destroys the owning object after a random delay, through a delayed call to DeleteObj.
 */
#include "creatures/destroyPartOfBody.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"

void destroyPartOfBody::SetUpDeleting(float minTime, float maxTime) {
    Invoke("DeleteObj", engine::Random::Range(minTime, maxTime), [this] { DeleteObj(); });
}

void destroyPartOfBody::DeleteObj() { engine::Destroy(&Owner()); }
