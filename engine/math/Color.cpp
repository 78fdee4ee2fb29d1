/*
 * Converts colours between RGB and hue, saturation and value. Both directions cut the hue circle
 * into six sectors, with red at 0, green at 2 and blue at 4.
 */
#include "engine/math/Color.h"

#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    const float sector = (h - std::floor(h)) * 6.0f;  // 0..6, one per primary and secondary
    // A tiny negative hue such as -1e-9 makes h - floor(h) round to 1, so sector is 6; the modulo
    // folds that back to 0, red.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    const float maxC = rgb.MaxColorComponent();
    const float minC = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float range = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? range / maxC : 0.0f;
    // Greys and black leave here, before range is used as a divisor.
    if (range <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths = 0.0f;
    if (maxC == rgb.r) {
        sixths = (rgb.g - rgb.b) / range;
    } else if (maxC == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / range;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / range;
    }
    h = sixths / 6.0f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sixths -0.5 and h -0.083, which
    // wraps to 0.917.
    if (h < 0.0f) h += 1.0f;
}

}  // namespace engine
