#pragma once
// Draws the mesh of the MeshFilter on its object with its first material, one draw call per object. Objects
// outside a camera's view (by the mesh bounds) and on layers outside its culling mask are skipped.
// Threading: main thread only.

#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Bounds.h"
#include "engine/render/ActiveList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer, Renderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;
    ~MeshRenderer() override;

    /// The MeshFilter on the same object (looked up once, again after it is removed).
    MeshFilter* Filter() const;
    /// The mesh bounds in world space (an empty box at the position when there is no mesh).
    Bounds WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

    ListSlot slot;  ///< place in ActiveList<MeshRenderer>

private:
    mutable RuntimeOnly<Ref<MeshFilter>> filter;
};

}  // namespace engine
