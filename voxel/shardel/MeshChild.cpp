/*
 * Sets up the objects that draw voxel meshes. Create makes and places a child and passes it to
 * AddDrawing, which can also equip an existing object. The filter comes back without a mesh
 * assigned here, for the caller to fill.
 */
#include "voxel/shardel/MeshChild.h"

#include "engine/render/MeshRenderer.h"

namespace Shardel {

engine::Quaternion MeshChild::Rotation() { return engine::Quaternion::Euler(-90, 0, 0); }

engine::MeshFilter& MeshChild::Create(engine::SceneObject& parent, std::string name, engine::Vector3 localPosition,
                              std::shared_ptr<engine::Material> material) {
    engine::SceneObject* child = engine::SceneObject::Create(std::move(name), &parent.transform);
    // These values are relative to the parent; the rotation turns the child about its own origin
    // and does not change `localPosition`.
    child->transform.SetLocalPosition(localPosition);
    child->transform.SetLocalRotation(Rotation());
    child->transform.SetLocalScale(engine::Vector3::one);
    return AddDrawing(*child, std::move(material));
}

engine::MeshFilter& MeshChild::AddDrawing(engine::SceneObject& object, std::shared_ptr<engine::Material> material) {
    auto* filter = object.AddComponent<engine::MeshFilter>();
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->shadowCastingMode = engine::ShadowCastingMode::On;
    return *filter;
}

}  // namespace Shardel
