/*
 * Makes a coloured, lit box object under a parent by stretching a cube mesh; callers that need a
 * collider add it themselves.
 */
#include "content/Shapes.h"

#include "engine/core/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

SceneObject* BoxShape(SceneObject* parent, const std::string& name, Vector3 position, Vector3 size, Color color) {
    SceneObject* o = SceneObject::Create(name, &parent->transform);
    o->transform.SetLocalPosition(position);
    // Children of the box inherit this scale, so their positions and sizes count in fractions of
    // it.
    o->transform.SetLocalScale(size);
    o->AddComponent<MeshFilter>(Mesh::Cube());
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    return o;
}

}  // namespace content
