#include "voxel/shardel/MeshChild.h"

namespace Shardel {

engine::Quaternion MeshChild::Rotation() { return engine::Quaternion::Euler(-90, 0, 0); }

MeshHolder& MeshChild::Create(engine::SceneObject& parent, std::string name, engine::Vector3 localPosition,
                              std::shared_ptr<engine::Material> material) {
    engine::SceneObject* child = engine::SceneObject::Create(std::move(name), &parent.transform);
    child->transform.SetLocalPosition(localPosition);
    child->transform.SetLocalRotation(Rotation());
    child->transform.SetLocalScale(engine::Vector3::one);
    MeshHolder* holder = child->AddComponent<MeshHolder>();
    holder->material = std::move(material);
    holder->twoSidedShadows = true;
    return *holder;
}

}  // namespace Shardel
