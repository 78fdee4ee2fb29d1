/*
 * Keeps each enabled light in the shared active list and picks the main one by scanning from index
 * 0, giving null when none is directional.
 */
#include "engine/render/Light.h"

namespace engine {

Light::~Light() { ActiveList<Light>::Remove(slot); }
void Light::OnEnable() { ActiveList<Light>::Add(*this, slot); }
void Light::OnDisable() { ActiveList<Light>::Remove(slot); }

Light* Light::MainDirectional() {
    for (int i = 0; i < ActiveList<Light>::Count(); ++i) {
        Light* l = ActiveList<Light>::At(i);
        if (l->type == LightType::Directional) return l;
    }
    return nullptr;
}

}  // namespace engine
