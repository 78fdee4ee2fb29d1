// The golden picture: a tiny fixed scene of flat-coloured meshes (one unlit, two lit by the directional light),
// one UI image and one text, rendered headless and compared with tests/engine/render/golden/scene.png.
//
// Tolerance, measured: llvmpipe reproduces the picture exactly (largest channel difference 0 with
// LP_NUM_THREADS=1 and 8, with and without sanitizers); Mesa's other rasteriser, softpipe, differs by at most 1
// in a channel and in no pixel by more. Faults are far larger: one glyph changed ("Hi 1") moves 55 pixels by up
// to 192, every object shifted 3 cm moves 40 pixels by up to 203. So a pixel differs when a channel is off by
// more than 4 (four times the measured drift), and at most 0.1% of the pixels (6 of 6144) may differ.
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/GpuTest.h"

namespace {

using namespace engine;

SceneObject* Block(const char* name, Vector3 at, Vector3 euler, Vector3 scale, ShaderKind kind, Color32 c) {
    SceneObject* o = SceneObject::Create(name);
    o->transform.SetPosition(at);
    o->transform.SetEulerAngles(euler);
    o->transform.SetLocalScale(scale);
    o->AddComponent<MeshFilter>(Mesh::Cube());
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(kind, c.ToColor()));
    return o;
}

class GoldenScene : public vs::test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        OpenDevice(96, 64);
        EventSystem::Init();
        RenderSettings::SetAmbientLight(Color(0.4f, 0.4f, 0.4f));
    }
    void TearDown() override {
        EventSystem::Shutdown();
        GpuTest::TearDown();
    }
};

TEST_F(GoldenScene, MatchesTheGoldenPicture) {
    SceneObject* cam = SceneObject::Create("Camera");
    cam->transform.SetPosition({0, 1.6f, -4});
    cam->transform.SetEulerAngles({15, 0, 0});
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color32(40, 44, 52, 255).ToColor();
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform.SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();

    Block("Ground", {0, -0.05f, 1}, {0, 0, 0}, {6, 0.1f, 4}, ShaderKind::Lit, Color32(90, 160, 80, 255));
    Block("Unlit", {-1.1f, 0.5f, 0}, {0, 0, 0}, {1, 1, 1}, ShaderKind::Unlit, Color32(220, 60, 60, 255));
    Block("Lit", {1.1f, 0.6f, 0.5f}, {0, 30, 0}, {0.9f, 1.2f, 0.9f}, ShaderKind::Lit, Color32(60, 140, 220, 255));

    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    SceneObject* badge = SceneObject::Create("Badge", &canvas->transform);
    badge->AddComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {24, 12}, {4, -4});
    badge->AddComponent<Image>()->color = Color(1.0f, 0.85f, 0.1f, 0.8f);
    SceneObject* label = SceneObject::Create("Label", &canvas->transform);
    label->AddComponent<RectTransform>()->Set({1, 0}, {1, 0}, {1, 0}, {60, 20}, {-2, 2});
    Text* t = label->AddComponent<Text>();
    t->text = "Hi 7";
    t->fontSize = 16;
    t->alignment = TextAnchor::LowerRight;

    Engine::Frame(0.02f);
    const auto shot = Graphics::CaptureScreen();
    const vs::test::GoldenResult r = vs::test::CompareWithGolden(*shot, "scene", {4, 0.001});
    EXPECT_TRUE(r.ok) << r.message;
    std::printf("%s\n", r.message.c_str());
}

}  // namespace

namespace {

TEST(GoldenImage, AMissingGoldenFailsAndAMismatchWritesActualAndDifference) {
    engine::Texture2D solid(96, 64);
    solid.Fill(engine::Color32(255, 0, 255, 255));
    const vs::test::GoldenResult missing = vs::test::CompareWithGolden(solid, "no-such-picture", {});
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.message.find("missing golden"), std::string::npos) << missing.message;

    const std::filesystem::path out = std::filesystem::current_path();
    std::filesystem::remove(out / "scene.actual.png");
    std::filesystem::remove(out / "scene.diff.png");
    const vs::test::GoldenResult wrong = vs::test::CompareWithGolden(solid, "scene", {4, 0.001});
    EXPECT_FALSE(wrong.ok);
    EXPECT_TRUE(std::filesystem::exists(out / "scene.actual.png")) << wrong.message;
    EXPECT_TRUE(std::filesystem::exists(out / "scene.diff.png")) << wrong.message;
    std::filesystem::remove(out / "scene.actual.png");
    std::filesystem::remove(out / "scene.diff.png");
}

}  // namespace
