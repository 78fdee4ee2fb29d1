#pragma once
// Base of the components that draw something: an enabled flag (the component's own), materials and the shadow
// flags. A mesh draws with its first material; further slots are kept for game code that replaces them.
// Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/render/Material.h"

namespace engine {

/// Whether a renderer casts shadows.
enum class ShadowCastingMode { Off, On };

class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;     ///< shared materials, slot 0 draws
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    /// The material of slot 0, or none.
    std::shared_ptr<Material> SharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    /// Sets slot 0.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of slot 0, made from the shared material on first use, so changing it leaves
    /// other renderers alone.
    Material& InstanceMaterial();
    /// True when shadows are cast.
    bool CastsShadows() const { return shadowCastingMode == ShadowCastingMode::On; }

private:
    RuntimeOnly<std::shared_ptr<Material>> instanced;  // the copy InstanceMaterial made; a copied renderer makes its own
};

}  // namespace engine
