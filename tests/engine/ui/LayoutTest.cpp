// Rectangles follow their anchors, radial fills cover the swept share of the image, text sits where its
// alignment puts it, and canvases scale with the screen.
#include <algorithm>
#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using namespace engine;

class Layout : public vs::test::UiTest {};

// Compares each side within 0.001, since fill vertices come from float arithmetic and may miss the
// exact value.
void ExpectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// Builds the rectangle from two opposite corners, 0 the lowest and 2 the highest in x and y. This
// holds for widgets that are not rotated.
Rect WorldRect(const SceneObject& o) {
    Vector3 c[4];
    o.GetComponent<RectTransform>()->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

TEST_F(Layout, StretchedAnchorsFollowTheParentAndPointAnchorsKeepTheirOffset) {
    SceneObject* panel = Widget("Panel", {100, 100}, {400, 200});
    // The panel spans (100, 100) to (500, 300), so the anchors below give Fill x 300 to 500 and
    // the full height of 200. The size delta of -10 leaves 190, and the offset of -5 moves the
    // centre from 200 to 195, so y runs from 100 to 290.
    SceneObject* fill = Widget("Fill", {0, 0}, {0, 0}, panel);
    // Stretched over the right half of the panel, inset 10 px at the top.
    fill->GetComponent<RectTransform>()->Set({0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, -10}, {0, -5});
    SceneObject* corner = Widget("Corner", {0, 0}, {0, 0}, panel);
    // Anchor and pivot are both the upper right corner, so the offset is the gap between the two
    // corners: (500, 300) less 4 each way is (496, 296), and the 30x20 size reaches back to (466,
    // 276).
    corner->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, {1, 1}, {30, 20}, {-4, -4});
    EventSystem::LayoutAll();
    EXPECT_EQ(WorldRect(*fill), Rect::MinMaxRect(300, 100, 500, 290));
    EXPECT_EQ(WorldRect(*corner), Rect::MinMaxRect(466, 276, 496, 296));
    // The panel grows from its lower left corner to (700, 400). Fill widens with it, from 200 to
    // 300, while Corner keeps its size and its gap of 4.
    panel->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
    EventSystem::LayoutAll();
    EXPECT_EQ(WorldRect(*fill), Rect::MinMaxRect(400, 100, 700, 390));
    EXPECT_EQ(WorldRect(*corner), Rect::MinMaxRect(666, 376, 696, 396));
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPosition) {
    SceneObject* panel = Widget("Panel", {100, 100}, {400, 200});
    SceneObject* item = Widget("Item", {10, 10}, {50, 50}, panel);
    EventSystem::LayoutAll();                    // a frame's layout has placed everything
    item->transform.SetPosition({300, 250, 0});  // world pixels, as a drag script would
    EventSystem::LayoutAll();
    RectTransform* rt = item->GetComponent<RectTransform>();
    // The world position less the panel's corner: 300 - 100 and 250 - 100.
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(200, 150));
    EXPECT_EQ(WorldRect(*item), Rect::MinMaxRect(300, 250, 350, 300));
    // Moving the parent shows that the new offset was really stored: the item follows to (200,
    // 150) and does not stay at its old world position.
    panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
    EventSystem::LayoutAll();
    EXPECT_EQ(WorldRect(*item), Rect::MinMaxRect(200, 150, 250, 200));
}

TEST_F(Layout, ACanvasScalesWithTheScreenAndCoversTheSafeArea) {
    Canvas* c = canvas->GetComponent<Canvas>();
    c->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {400, 300};
    // At 0 the width alone sets the scale.
    c->matchWidthOrHeight = 0;
    SceneObject* full = Widget("Full", {0, 0}, {0, 0});
    full->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Given in canvas units, so everything doubles on screen: 10 becomes 20, and the far corner
    // (110, 60) becomes (220, 120).
    SceneObject* box = Widget("Box", {10, 10}, {100, 50});
    EventSystem::LayoutAll();
    EXPECT_FLOAT_EQ(c->ScaleFactor(), 2.0f);  // 800 / 400
    EXPECT_EQ(WorldRect(*full), Rect::MinMaxRect(0, 0, 800, 600));
    EXPECT_EQ(WorldRect(*box), Rect::MinMaxRect(20, 20, 220, 120));
    // Safe-area anchors: a panel placed by the screen's safe area in anchor terms.
    Screen::SetSafeArea(Rect(40, 0, 720, 560));
    const Rect safe = Screen::SafeArea();
    // Anchors are fractions of the parent, so the canvas scale drops out: 40 / 800 is 0.05 and 760
    // / 800 is 0.95. With zero offsets the panel then lands on the safe area's own pixels.
    full->GetComponent<RectTransform>()->SetAnchors({safe.x / Screen::Width(), safe.y / Screen::Height()},
                                                    {safe.XMax() / Screen::Width(), safe.YMax() / Screen::Height()});
    EventSystem::LayoutAll();
    EXPECT_EQ(WorldRect(*full), Rect::MinMaxRect(40, 0, 760, 560));
}

// The area of the triangles a graphic adds, in its local units.
float Area(const DrawList& list) {
    float a = 0;
    // Three indices make a triangle. An empty list gives 0, which the case with fill amount 0
    // relies on.
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vector3 p = list.vertices[list.indices[i]].position, q = list.vertices[list.indices[i + 1]].position,
                      r = list.vertices[list.indices[i + 2]].position;
        // Half the cross product of two edges. The absolute value makes the winding irrelevant,
        // and triangles that overlap count twice, so a fill that draws a part double misses its
        // expected share.
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

struct FillCase {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    Rect covered;  // the bounding box the fill must span, in a 0..200 x 0..100 image
};

// Area and bounding box are checked together because neither is enough: a quarter swept the wrong
// way has the right area, and a box can be full although the fill is not.
class ImageFill : public Layout, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, CoversTheSweptShare) {
    const FillCase& c = GetParam();
    Image* img = Widget("Gauge", {0, 0}, {200, 100})->GetComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    DrawList list;
    // Populate is called directly with a rectangle at the origin, so the vertices come out in the
    // image's own units and no layout pass is needed.
    img->Populate(list, Matrix4x4::identity, Rect(0, 0, 200, 100), nullptr);
    // Sweeps ending on a multiple of 45 degrees (of the image's own square) cover exactly their share.
    EXPECT_NEAR(Area(list), c.amount * 200 * 100, 1.0f);
    // Starts inside out, so the first vertex sets both corners. With no vertices it stays that
    // way, which is why the box is checked only for amounts above 0.
    Vector2 mn(1e9f, 1e9f), mx(-1e9f, -1e9f);
    for (const DrawVertex& v : list.vertices) {
        mn = Vector2::Min(mn, {v.position.x, v.position.y});
        mx = Vector2::Max(mx, {v.position.x, v.position.y});
    }
    if (c.amount > 0) {
        ExpectRect(Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y), c.covered);
    }
}

// The image is 200x100 with its centre at (100, 50). The 0.125 case sweeps from the right edge up
// to the corner: a triangle of 100 by 50, area 2500, whose box is still the whole upper right
// quarter. The 0.75 case leaves out the lower left quarter, yet its box is the full image.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(FillCase{FillMethod::Radial360, FillOrigin::Top, true, 0.25f, Rect::MinMaxRect(100, 50, 200, 100)},
                      FillCase{FillMethod::Radial360, FillOrigin::Top, false, 0.25f, Rect::MinMaxRect(0, 50, 100, 100)},
                      FillCase{FillMethod::Radial360, FillOrigin::Bottom, true, 0.5f, Rect::MinMaxRect(0, 0, 100, 100)},
                      FillCase{FillMethod::Radial360, FillOrigin::Right, false, 0.125f, Rect::MinMaxRect(100, 50, 200, 100)},
                      FillCase{FillMethod::Radial360, FillOrigin::Left, true, 0.75f, Rect::MinMaxRect(0, 0, 200, 100)},
                      FillCase{FillMethod::Radial360, FillOrigin::Bottom, true, 1.0f, Rect::MinMaxRect(0, 0, 200, 100)},
                      FillCase{FillMethod::Radial360, FillOrigin::Bottom, true, 0.0f, Rect()},
                      FillCase{FillMethod::Horizontal, FillOrigin::Left, true, 0.3f, Rect::MinMaxRect(0, 0, 60, 100)},
                      FillCase{FillMethod::Horizontal, FillOrigin::Right, true, 0.3f, Rect::MinMaxRect(140, 0, 200, 100)},
                      FillCase{FillMethod::Vertical, FillOrigin::Top, true, 0.5f, Rect::MinMaxRect(0, 50, 200, 100)}));

// The column and row repeat the anchor as plain numbers, so the test can pick its checks without
// deriving them from the enum under test.
struct AlignCase {
    TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

class TextAlign : public Layout, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlign, PlacesTheTextInsideItsRectangleByAlignment) {
    Text* t = Widget("Label", {0, 0}, {300, 100})->AddComponent<Text>();
    t->text = "Mj 42";
    t->fontSize = 20;
    t->alignment = GetParam().anchor;
    DrawList list;
    t->Populate(list, Matrix4x4::identity, Rect(0, 0, 300, 100), nullptr);
    // Stops here when nothing was drawn, as the inside-out start values below would make the later
    // checks meaningless.
    ASSERT_FALSE(list.vertices.empty());
    Vector2 mn(1e9f, 1e9f), mx(-1e9f, -1e9f);
    for (const DrawVertex& v : list.vertices) {
        mn = Vector2::Min(mn, {v.position.x, v.position.y});
        mx = Vector2::Max(mx, {v.position.x, v.position.y});
    }
    // Glyph boxes stay inside, hug the aligned edge within a few pixels of side bearing, and centre when asked.
    EXPECT_GE(mn.x, -1);
    EXPECT_LE(mx.x, 301);
    EXPECT_GE(mn.y, -1);
    EXPECT_LE(mx.y, 101);
    const float w = t->PreferredWidth();
    // The preferred width and the extent of the glyph boxes are not the same measure, hence the
    // slack of 4 pixels.
    EXPECT_NEAR(mx.x - mn.x, w, 4.0f);
    switch (GetParam().column) {
        case 0: EXPECT_LT(mn.x, 4); break;
        case 1: EXPECT_NEAR((mn.x + mx.x) * 0.5f, 150, 3); break;
        case 2: EXPECT_GT(mx.x, 296); break;
    }
    // y grows upwards, so the top row is tested against the high edge at 100 and the bottom row
    // against 0. The slack is wider than across, because a line is taller than the glyphs in it.
    switch (GetParam().row) {
        case 0: EXPECT_GT(mx.y, 92); break;
        case 1: EXPECT_NEAR((mn.y + mx.y) * 0.5f, 50, 5); break;
        case 2: EXPECT_LT(mn.y, 8); break;
    }
}

// Five of the nine anchors, chosen so that each column and each row occurs at least once.
INSTANTIATE_TEST_SUITE_P(Cases, TextAlign,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}, AlignCase{TextAnchor::UpperRight, 2, 0},
                                           AlignCase{TextAnchor::LowerCenter, 1, 2}));

TEST_F(Layout, TextWrapsAtWordsAndFormatsNumbersWithAPoint) {
    Text* t = Widget("Label", {0, 0}, {120, 100})->AddComponent<Text>();
    t->fontSize = 20;
    t->SetFormatted("Block Size: {0:0.0}", 2.75f);
    EXPECT_EQ(t->text, "Block Size: 2.8");
    // A width no line here can reach, so this is the height of a single line and the unit for the
    // checks below.
    const float one = t->PreferredHeight(10000);
    EXPECT_NEAR(t->PreferredHeight(120), 2 * one, 0.01f);  // "Block Size:" / "2.8"
    t->wrap = false;
    // With wrapping off the width no longer matters, and the same text is one line again.
    EXPECT_NEAR(t->PreferredHeight(120), one, 0.01f);
    // Line breaks in the text itself still count while wrapping is off.
    t->text = "a\nb\nc";
    EXPECT_NEAR(t->PreferredHeight(120), 3 * one, 0.01f);
}

}  // namespace

namespace {

TEST_F(Layout, TheMaterialHookReplacesTheMaterialAnImageDrawsWith) {
    Image* img = Widget("Masked", {0, 0}, {10, 10})->GetComponent<Image>();
    // A different object from the image's own material, so the pointer comparisons below can tell
    // which one was passed in and which one was drawn with.
    auto masked = Material::Create(ShaderKind::Transparent);
    std::shared_ptr<Material> given = Material::Create(ShaderKind::Transparent);
    img->material = given;
    std::shared_ptr<Material> passed;
    img->materialModifier = [&](const std::shared_ptr<Material>& base) {
        passed = base;
        // Set inside the hook, so finding the value on the draw command shows that changes made
        // during the call reach the drawing.
        masked->SetInt("_StencilComp", 6);
        return masked;
    };
    DrawList list;
    img->Populate(list, Matrix4x4::identity, Rect(0, 0, 10, 10), nullptr);
    // Must hold before the first command is read below.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(passed, given);
    EXPECT_EQ(list.commands[0].material, masked);
    EXPECT_EQ(list.commands[0].material->GetInt("_StencilComp"), 6);
}

}  // namespace
