// Particle systems play and stop as the game expects; lines and particles reach the screen.
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GpuTest.h"

namespace {

using namespace engine;

using Particles = vs::test::EngineTest;

// The code covers effects at two levels. The Particles tests step the simulation and compare
// particle counts with the frame time of 0.02 s, which needs no GPU. The Effects tests open a 64 x
// 64 device, render a frame and read single pixels back. MakeSystem serves the first group: it
// returns a system that is already awake, so with playOnAwake set it is emitting before the first
// Step.
ParticleSystem* MakeSystem(bool playOnAwake) {
    SceneObject* o = SceneObject::Create("Sparks");
    // Fields are set before the object wakes: the scene builds it inactive.
    o->SetActive(false);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    ps->rateOverTime = 50;  // one per 0.02 s frame
    ps->startLifetime = 0.5f;
    ps->startColor = Color(1, 0.5f, 0, 1);
    o->SetActive(true);
    return ps;
}

TEST_F(Particles, PlayEmitsAtTheRateAndStopLetsParticlesLiveOut) {
    ParticleSystem* ps = MakeSystem(false);
    Step(5);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    Step(10);  // 0.2 s at 50 per second
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_EQ(ps->Live().front().color.r, 1.0f);
    EXPECT_EQ(ps->Live().front().color.g, 0.5f);
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());  // the live ones finish their lives
    // 0.2 s on, the oldest particles are about 0.4 s old and still within their 0.5 s.
    Step(10);
    EXPECT_TRUE(ps->IsPlaying());
    // 26 frames since Stop make 0.52 s, longer than the life of even the last particle emitted.
    Step(16);  // every particle is older than 0.5 s now
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();
    Step(2);
    ps->Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(Particles, PlayOnAwakeBurstsAndANonLoopingCycleEnd) {
    ParticleSystem* ps = MakeSystem(true);
    ps->looping = false;
    ps->duration = 0.1f;
    // With no steady rate, the counts below come from the bursts alone. These fields are set after
    // the system woke but before its first frame.
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, 7}, {0.05f, 3}};
    EXPECT_TRUE(ps->IsEmitting());
    // 0.04 s: the burst at 0 has fired, the one at 0.05 s has not.
    Step(2);
    EXPECT_EQ(ps->ParticleCount(), 7);
    // 0.08 s: the second burst adds its 3.
    Step(2);
    EXPECT_EQ(ps->ParticleCount(), 10);
    Step(2);
    EXPECT_FALSE(ps->IsEmitting());  // the 0.1 s cycle ended
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->maxParticles = 12;
    // Emit works after the cycle has ended, but maxParticles still limits it: with 10 alive only 2
    // of the 5 fit.
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 12);
}

class Effects : public vs::test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        OpenDevice(64, 64);
        SceneObject* cam = SceneObject::Create("Camera");
        // Puts the plane z = 0, where the tests place their objects, 10 m in front of the camera.
        cam->transform.SetPosition({0, 0, -10});
        Camera* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color::black;
    }
    // Captures the whole screen again on each call, so it shows the last rendered frame; call Step
    // after a change.
    static Color32 Pixel(int x, int y) {
        auto shot = Graphics::CaptureScreen();
        return shot->GetPixel32(x, y);
    }
};

TEST_F(Effects, ALineIsDrawnBetweenItsPointsAndHiddenWithoutThem) {
    LineRenderer* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = Color::green;
    // At 10 m the view reaches about 5.8 m to either side, so the line crosses both edges of the
    // screen.
    const Vector3 points[] = {{-10, 0, 0}, {10, 0, 0}};
    line->SetPositions(points);
    Step();
    EXPECT_EQ(Pixel(10, 32), Color32(0, 255, 0, 255));
    EXPECT_EQ(Pixel(50, 32), Color32(0, 255, 0, 255));
    EXPECT_EQ(Pixel(32, 50), Color32(0, 0, 0, 255));
    line->SetPositionCount(0);
    Step();
    EXPECT_EQ(Pixel(10, 32), Color32(0, 0, 0, 255));
}

TEST_F(Effects, ParticlesAndSpritesAreDrawnInTheirColours) {
    SceneObject* o = SceneObject::Create("Puff");
    o->SetActive(false);
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    // Without speed the particle stays at the origin, in the middle of the view.
    ps->startSpeed = 0;
    ps->startSize = 2;
    ps->startLifetime = 10;
    ps->startColor = Color::red;
    o->SetActive(true);
    ps->Emit(1);
    SceneObject* s = SceneObject::Create("Sprite");
    s->transform.SetPosition({-3, 3, 0});
    SpriteRenderer* sr = s->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Texture2D::Solid(100, 100, Color32(255, 255, 255, 255)));  // 1 m at 100 px per unit
    sr->color = Color::blue;
    Step();
    EXPECT_EQ(Pixel(32, 32), Color32(255, 0, 0, 255));
    // The sprite's centre, 3 m left and up at 10 m with a 60-degree view: 3 / (10 tan 30) of the half-width.
    const int off = static_cast<int>(std::lround(32 * 3 / (10 * std::tan(30 * kDeg2Rad))));
    // 32 * 3 / 5.77 is 16.6, rounded to 17, so the pixel is (15, 49). The sprite is over 5 pixels
    // wide, which leaves room for the rounding.
    EXPECT_EQ(Pixel(32 - off, 32 + off), Color32(0, 0, 255, 255));
}

}  // namespace
