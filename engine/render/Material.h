#pragma once
// A material: a shader kind and named properties (colours, textures with scale and offset, ints, floats).
// Shared by std::shared_ptr; `std::make_shared<Material>(*other)` makes an independent copy (one per shot, say).
// "_Color" and "_MainTex" are the properties the shaders read; other names are kept for game code and hooks
// (a UI image's material override may set "_StencilComp", for instance).
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// What the renderer does with a material.
enum class ShaderKind {
    Lit,          ///< vertex colour x _Color x _MainTex, lit by the directional light and the ambient colour
    Unlit,        ///< vertex colour x _Color x _MainTex
    Transparent,  ///< unlit, alpha blended, drawn after opaque geometry from back to front
    Additive,     ///< unlit, added to what is behind (particles, glows)
};

class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, std::string materialName = "Material");
    /// A new shared material.
    static std::shared_ptr<Material> Create(ShaderKind kind = ShaderKind::Lit, Color color = Color::white);

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white;                  ///< "_Color"
    std::shared_ptr<Texture2D> mainTexture;      ///< "_MainTex"; none samples white
    Vector2 mainTextureScale = Vector2::one;     ///< "_MainTex" scale
    Vector2 mainTextureOffset = Vector2::zero;   ///< "_MainTex" offset

    /// True for blended kinds (drawn after opaque geometry, without depth writes).
    bool IsTransparent() const { return shader == ShaderKind::Transparent || shader == ShaderKind::Additive; }

    bool HasProperty(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    /// Missing ints and floats read 0.
    int GetInt(std::string_view property) const;
    void SetInt(std::string_view property, int value);
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

private:
    struct Property {
        std::string name;
        Color color;
        std::shared_ptr<Texture2D> texture;
        Vector2 scale = Vector2::one;
        Vector2 offset = Vector2::zero;
        float number = 0;
    };
    const Property* Find(std::string_view property) const;
    Property& Slot(std::string_view property);
    std::vector<Property> properties;
};

}  // namespace engine
