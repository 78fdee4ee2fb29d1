// Camera projections: screen rays and world-to-screen invert each other, and known points land where the
// projection's geometry says they must.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Checks the camera's projection by running three geometric tests over a table of camera set-ups.
// A row of the table holds a pose, a projection, a viewport and a target size; the fixture turns
// it into a live Camera before the test body starts. The tests then compare the camera's
// conversions with one another and with points worked out from the transform alone. A further
// test, on a plain fixture, covers how the main camera is chosen.
struct CameraCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    float fov;
    Rect viewport;
    int targetSize;  // 0: the screen
};

class CameraProjection : public vs::test::EngineTest, public ::testing::WithParamInterface<CameraCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Twice as wide as high, so mixing up the axes or leaving out the aspect ratio shows in
        // the results.
        Screen::SetSize(800, 400);
        const CameraCase& c = GetParam();
        SceneObject* o = SceneObject::Create("Camera");
        o->transform.SetPosition(c.position);
        o->transform.SetEulerAngles(c.euler);
        o->transform.SetLocalScale({3, 3, 3});  // a camera's scale does not change its view
        cam = o->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->fieldOfView = c.fov;
        cam->rect = c.viewport;
        if (c.targetSize) cam->targetTexture = std::make_shared<RenderTexture>(c.targetSize, c.targetSize);
    }
    Camera* cam = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_P(CameraProjection, ScreenRayAndWorldToScreenInvertEachOther) {
    const Rect px = cam->PixelRect();
    // The points are in pixels inside the camera's own rectangle. The last one, 20% across and 90%
    // up, is off centre on both axes, so a flipped or swapped axis cannot pass unnoticed.
    const Vector2 points[] = {px.Center(), px.Min() + Vector2(1, 1), px.Max() - Vector2(1, 1),
                              {px.x + px.width * 0.2f, px.y + px.height * 0.9f}};
    for (Vector2 s : points) {
        const Ray ray = cam->ScreenPointToRay(s);
        // These are distances along the ray. For a ray off the axis the depth in back.z is
        // smaller, and that depth is what ScreenToWorldPoint needs.
        for (float d : {0.5f, 7.0f, 300.0f}) {
            const Vector3 world = ray.GetPoint(d);
            const Vector3 back = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, s.x, 0.02f);
            EXPECT_NEAR(back.y, s.y, 0.02f);
            // The tolerance grows with distance, since a small screen error spreads further out:
            // 0.003 at 0.5 m, 0.016 at 7 m and about 0.6 at 300 m.
            ExpectNear(cam->ScreenToWorldPoint(back), world, 2e-3f * (1 + d), "screen to world of the same point");
        }
    }
}

TEST_P(CameraProjection, TheViewCentreLooksAlongForwardAndDepthIsDistanceAhead) {
    const Transform& t = cam->GetTransform();
    const Ray centre = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(centre.direction, t.Forward(), 1e-4f, "centre ray direction");
    const Vector3 ahead = t.Position() + t.Forward() * 12.0f;
    const Vector3 v = cam->WorldToViewportPoint(ahead);
    // z is the distance in world units along the view axis. If the object's scale of 3 leaked into
    // the view, it would not be 12.
    ExpectNear(v, {0.5f, 0.5f, 12.0f}, 1e-4f, "a point straight ahead");
    // Right and up in the camera's frame go right and up on screen.
    EXPECT_GT(cam->WorldToViewportPoint(ahead + t.Right()).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint(ahead + t.Up()).y, 0.5f);
}

TEST_P(CameraProjection, TheTopEdgeOfTheViewIsHalfTheFieldOfViewUp) {
    // Perspective: half the field of view above the axis; orthographic: orthographicSize above it.
    const Transform& t = cam->GetTransform();
    const float half = GetParam().fov * 0.5f * kDeg2Rad;
    // In perspective only the angle counts: up over forward is tan(half), so the factor 10 cancels
    // out. In the orthographic case the 10 m ahead has no effect on the height.
    const Vector3 top = GetParam().orthographic
                            ? t.Position() + t.Forward() * 10.0f + t.Up() * cam->orthographicSize
                            : t.Position() + (t.Forward() * std::cos(half) + t.Up() * std::sin(half)) * 10.0f;
    // Viewport coordinates are relative to the camera's own rectangle, so the top edge is 1 even
    // when that rectangle fills only part of the screen.
    EXPECT_NEAR(cam->WorldToViewportPoint(top).y, 1.0f, 1e-4f);
    EXPECT_NEAR(cam->WorldToViewportPoint(top).x, 0.5f, 1e-4f);
}

// Each row runs through the three tests above. "Viewport" covers 400 x 200 pixels starting at
// (200, 200) on the 800 x 400 screen, and "Target" swaps the screen for a square texture. The
// names become part of the test names, so they must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cameras, CameraProjection,
                         ::testing::Values(CameraCase{"Default", {0, 0, 0}, {0, 0, 0}, false, 60, {0, 0, 1, 1}, 0},
                                           CameraCase{"Turned", {3, 2, -7}, {25, 140, 10}, false, 45, {0, 0, 1, 1}, 0},
                                           CameraCase{"Viewport", {-1, 5, 2}, {80, 300, 0}, false, 90, {0.25f, 0.5f, 0.5f, 0.5f}, 0},
                                           CameraCase{"Target", {0, 1, 0}, {-10, 0, 0}, false, 70, {0, 0, 1, 1}, 256},
                                           CameraCase{"Ortho", {2, 2, 2}, {30, 45, 0}, true, 60, {0, 0, 1, 1}, 0}),
                         [](const ::testing::TestParamInfo<CameraCase>& p) { return std::string(p.param.name); });

using CameraMain = vs::test::EngineTest;

TEST_F(CameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
    SceneObject* a = SceneObject::Create("A");
    a->AddComponent<Camera>();
    SceneObject* b = SceneObject::Create("B");
    b->tag = "MainCamera";
    Camera* mb = b->AddComponent<Camera>();
    SceneObject* c = SceneObject::Create("C");
    c->tag = "MainCamera";
    Camera* mc = c->AddComponent<Camera>();
    // The untagged camera was created first and is passed over; of the two tagged ones the earlier
    // wins.
    EXPECT_EQ(Camera::Main(), mb);
    b->SetActive(false);
    EXPECT_EQ(Camera::Main(), mc);
    // Disabling the component excludes a camera just as deactivating its object does. The untagged
    // camera is not used as a fallback.
    mc->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
