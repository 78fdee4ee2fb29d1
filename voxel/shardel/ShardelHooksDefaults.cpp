// The services the game gives the voxel objects: sounds through the sound manager's instance, and the contact
// forwarder on mesh children.
#include "engine/core/SceneObject.h"
#include "voxel/shardel/ShardelHooks.h"
#include "voxel/shardel/SoundManager.h"
#include "voxel/shardel/VoxelCollider.h"

namespace Shardel {

ShardelHooks ShardelHooks::Defaults() {
    ShardelHooks hooks;
    hooks.soundManagerPresent = [] { return !SoundManager::instance.IsNone(); };
    hooks.playSound = [](const std::string& name, const std::string& auth, bool ignoreExisting, engine::Vector3 position,
                         bool pitchRandomize, float volumeScale) {
        if (SoundManager* manager = SoundManager::instance.Get())
            manager->Play(name, auth, ignoreExisting, position, pitchRandomize, volumeScale);
    };
    hooks.addVoxelCollider = [](VoxelObject&, engine::SceneObject& child, float collisionScale) {
        child.AddComponent<VoxelCollider>()->collisionScale = collisionScale;
    };
    return hooks;
}

}  // namespace Shardel
