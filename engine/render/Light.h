#pragma once
// A light. The renderer uses the first enabled directional light (colour x intensity) plus the ambient colour
// of RenderSettings; point and spot lights are kept as data and do not light anything yet.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/ActiveList.h"

namespace engine {

/// Kind of light.
enum class LightType { Directional, Point, Spot };

class Light : public Behaviour<Light> {
public:
    Light() = default;
    Light(const Light&) = default;
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;  ///< multiplier of color
    float range = 10.0f;     ///< metres (point and spot)
    bool shadows = false;    ///< casts shadows (kept; no shadow maps yet)

    /// The first enabled directional light, or nullptr.
    static Light* MainDirectional();

    void OnEnable() override;
    void OnDisable() override;

    ListSlot slot;  ///< place in ActiveList<Light>
};

}  // namespace engine
