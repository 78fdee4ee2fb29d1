/*
 * Holds one ambient colour shared by every scene, a mid grey until SetAmbientLight replaces it.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
Color& Ambient() {
    static Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    return ambient;
}
}  // namespace

Color RenderSettings::AmbientLight() { return Ambient(); }
void RenderSettings::SetAmbientLight(Color c) { Ambient() = c; }

}  // namespace engine
