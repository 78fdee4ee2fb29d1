/*
 * Paints small pictures pixel by pixel into a fresh 160 by 90 texture and wraps each one in a
 * sprite. A gradient fills the whole texture first, the foreground is drawn over its lower rows,
 * and Finish applies the pixels and makes the sprite. Row 0 is the bottom of the picture, so
 * towers and ground grow upwards from y = 0.
 */
#include "content/Pictures.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content {

using namespace engine;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 90;

/// Sky gradient from `low` at the horizon to `high` at the top.
void Sky(Texture2D& t, Color low, Color high) {
    // The blend factor is y / Height, so the top row stops just short of `high`: with 90 rows it
    // reaches 89/90.
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) t.SetPixel(x, y, Color::Lerp(low, high, static_cast<float>(y) / t.Height()));
}

/// Blocks of a skyline with lit windows; `lit` is the share of windows lit (0..1).
void Skyline(Texture2D& t, Color body, Color window, float lit) {
    static constexpr int kTowers[][3] = {{4, 22, 40},  {26, 18, 62}, {44, 26, 48}, {70, 16, 74},
                                         {86, 24, 52}, {110, 20, 66}, {130, 26, 44}};  // x, width, height
    // The towers stand side by side and end at x = 156 and y = 74, so they fit the 160 by 90
    // texture without clipping.
    for (const auto& tower : kTowers) {
        for (int y = 0; y < tower[2]; ++y)
            for (int x = tower[0]; x < tower[0] + tower[1]; ++x) {
                // Counted from the tower's left edge, columns 2 to 4 of each five and rows 3 to 5
                // of each six form a 3 by 3 window; the top three rows stay wall.
                const bool windowCell = (x - tower[0]) % 5 >= 2 && y % 6 >= 3 && y < tower[2] - 3;
                // Hashing the position gives a fixed number from 0 to 99, so the same pixels light
                // up on every run; with `lit` at 0.45, those below 45 take the window colour.
                const unsigned hash = (static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u) % 100;
                t.SetPixel(x, y, windowCell && hash < lit * 100 ? window : body);
            }
    }
}

std::shared_ptr<Sprite> Finish(std::shared_ptr<Texture2D> t) {
    t->Apply();
    return Sprite::Create(std::move(t));
}

}  // namespace

std::shared_ptr<Sprite> CityIcon() {
    auto t = std::make_shared<Texture2D>(kWidth, kHeight);
    t->name = "City Icon";
    Sky(*t, Color(0.98f, 0.62f, 0.35f), Color(0.25f, 0.22f, 0.48f));
    Skyline(*t, Color(0.16f, 0.16f, 0.24f), Color(1.0f, 0.86f, 0.45f), 0.45f);
    return Finish(std::move(t));
}

std::shared_ptr<Sprite> SandboxIcon() {
    auto t = std::make_shared<Texture2D>(kWidth, kHeight);
    t->name = "Sandbox Icon";
    Sky(*t, Color(0.72f, 0.86f, 0.98f), Color(0.36f, 0.58f, 0.92f));
    for (int y = 0; y < kHeight / 3; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool line = x % 16 == 0 || y % 8 == 0;
            t->SetPixel(x, y, line ? Color(0.78f, 0.7f, 0.48f) : Color(0.9f, 0.82f, 0.58f));
        }
    return Finish(std::move(t));
}

std::shared_ptr<Sprite> StoryPicture(int index) {
    static const Color kLow[] = {Color(0.98f, 0.8f, 0.5f), Color(0.95f, 0.45f, 0.3f), Color(0.1f, 0.1f, 0.2f)};
    static const Color kHigh[] = {Color(0.45f, 0.7f, 0.95f), Color(0.35f, 0.2f, 0.45f), Color(0.02f, 0.02f, 0.08f)};
    // Keeps the colour lookups in range: -1 gives slide 0 and 7 gives slide 2.
    const int i = index < 0 ? 0 : (index > 2 ? 2 : index);
    auto t = std::make_shared<Texture2D>(kWidth, kHeight);
    t->name = "Story Picture";
    Sky(*t, kLow[i], kHigh[i]);
    // The share of lit windows grows with the slide: 0.2, 0.55, 0.9.
    Skyline(*t, Color(0.14f, 0.14f, 0.2f), Color(1.0f, 0.9f, 0.5f), 0.2f + 0.35f * static_cast<float>(i));
    return Finish(std::move(t));
}

}  // namespace content
