/*
 * Serves material properties by name from two places. The names the shaders read go straight to
 * public fields, so code using the field and code using the name see the same value. Other names
 * go through a small list searched linearly: getters fall back to a default without adding
 * anything, while setters create the entry on first use.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";
}  // namespace

Material::Material(ShaderKind kind, std::string materialName) : name(std::move(materialName)), shader(kind) {}

std::shared_ptr<Material> Material::Create(ShaderKind kind, Color c) {
    auto m = std::make_shared<Material>(kind);
    m->color = c;
    return m;
}

const Material::Property* Material::Find(std::string_view property) const {
    for (const Property& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

// Finds or creates an entry. The reference lasts only until another name is added, because
// push_back may move the entries; the setters therefore use it at once.
Material::Property& Material::Slot(std::string_view property) {
    for (Property& p : properties)
        if (p.name == property) return p;
    // One entry carries every kind of value, so a name first created by SetFloat then reads white
    // from GetColor, not the clear colour given for an unknown name.
    properties.push_back(Property{std::string(property), Color::white, nullptr});
    return properties.back();
}

bool Material::HasProperty(std::string_view property) const {
    return property == kColor || property == kMainTex || Find(property) != nullptr;
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    const Property* p = Find(property);
    return p ? p->color : Color::clear;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kColor) color = value;
    else Slot(property).color = value;
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture;
    const Property* p = Find(property);
    return p ? p->texture : nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    if (property == kMainTex) mainTexture = std::move(texture);
    else Slot(property).texture = std::move(texture);
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    if (property == kMainTex) return mainTextureScale;
    const Property* p = Find(property);
    return p ? p->scale : Vector2::one;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    if (property == kMainTex) mainTextureScale = scale;
    else Slot(property).scale = scale;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    if (property == kMainTex) return mainTextureOffset;
    const Property* p = Find(property);
    return p ? p->offset : Vector2::zero;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (property == kMainTex) mainTextureOffset = offset;
    else Slot(property).offset = offset;
}

// Ints share the float field: a stored 2.7 reads back as 2, and whole numbers are exact only up to
// 16777216 in magnitude.
int Material::GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
void Material::SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }

float Material::GetFloat(std::string_view property) const {
    const Property* p = Find(property);
    return p ? p->number : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) { Slot(property).number = value; }

}  // namespace engine
