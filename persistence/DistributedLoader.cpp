/*
 * Keeps placed objects in call order; adding one twice lists it twice.
 */
#include "persistence/DistributedLoader.h"

#include "engine/core/Log.h"

void DistributedLoader::RegisterSaveable(engine::SceneObject& object) {
    saveables.emplace_back(&object);
    engine::Log::Info("Add");
}
