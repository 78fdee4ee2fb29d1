// Render targets read back what was drawn: clear colour where nothing is, the mesh's flat colour where it is,
// and transparent black outside the target.
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GpuTest.h"

namespace {

using namespace engine;

class ReadbackTest : public vs::test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        OpenDevice(64, 48);
        target = std::make_shared<RenderTexture>(32, 32, 24);
        SceneObject* cam = SceneObject::Create("Camera");
        cam->transform.SetPosition({0, 0, -2});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color32(10, 20, 30, 255).ToColor();
        camera->targetTexture = target;
        camera->fieldOfView = 60;
        // A unit cube 2 m ahead: its front face, 1.5 m away, spans 0.5 / (1.5 tan 30) = 58% of the half-height
        // (about 9 of 16 pixels each way from the middle of a 32-pixel view).
        SceneObject* cube = SceneObject::Create("Cube");
        cube->AddComponent<MeshFilter>(Mesh::Cube());
        cube->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Unlit, Color32(200, 40, 90, 255).ToColor()));
    }
    void TearDown() override {
        RenderTexture::SetActive(nullptr);
        GpuTest::TearDown();
    }
    std::shared_ptr<RenderTexture> target;
    Camera* camera = nullptr;
};

TEST_F(ReadbackTest, ReadPixelsReturnsTheRenderedPixels) {
    camera->Render();
    RenderTexture::SetActive(target);
    Texture2D tex(32, 32);
    tex.ReadPixels(0, 0, 32, 32, 0, 0);
    tex.Apply();
    EXPECT_EQ(tex.GetPixel32(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(tex.GetPixel32(31, 31), Color32(10, 20, 30, 255));
    EXPECT_EQ(tex.GetPixel32(16, 16), Color32(200, 40, 90, 255));
    EXPECT_EQ(tex.GetPixel32(16, 11), Color32(200, 40, 90, 255));  // 5 pixels below the middle
    EXPECT_EQ(tex.GetPixel32(16, 3), Color32(10, 20, 30, 255));
}

TEST_F(ReadbackTest, ReadPixelsPlacesTheBlockAndBlanksWhatIsOutsideTheTarget) {
    Engine::Frame(0.02f);  // cameras with a target draw every frame too
    RenderTexture::SetActive(target);
    Texture2D tex(8, 8);
    tex.Fill(Color32(1, 2, 3, 4));
    // A 4x4 block whose right half lies past the target's edge, written at (2, 3).
    tex.ReadPixels(30, 0, 4, 4, 2, 3);
    EXPECT_EQ(tex.GetPixel32(2, 3), Color32(10, 20, 30, 255));
    EXPECT_EQ(tex.GetPixel32(3, 6), Color32(10, 20, 30, 255));
    EXPECT_EQ(tex.GetPixel32(4, 3), Color32(0, 0, 0, 0));
    EXPECT_EQ(tex.GetPixel32(5, 6), Color32(0, 0, 0, 0));
    EXPECT_EQ(tex.GetPixel32(1, 3), Color32(1, 2, 3, 4));  // outside the block: untouched
    EXPECT_EQ(tex.GetPixel32(2, 7), Color32(1, 2, 3, 4));
}

TEST_F(ReadbackTest, TheScreenIsReadWhenNoTargetIsActive) {
    camera->targetTexture = nullptr;
    camera->rect = Rect(0.5f, 0, 0.5f, 1);  // right half of the 64x48 screen
    Engine::Frame(0.02f);
    Texture2D tex(64, 48);
    tex.ReadPixels(0, 0, 64, 48, 0, 0);
    EXPECT_EQ(tex.GetPixel32(5, 24), Color32(0, 0, 0, 255));  // no camera covers the left half
    EXPECT_EQ(tex.GetPixel32(33, 2), Color32(10, 20, 30, 255));
    EXPECT_EQ(tex.GetPixel32(48, 24), Color32(200, 40, 90, 255));
}

TEST_F(ReadbackTest, BlitStretchesATextureOverATarget) {
    auto source = std::make_shared<Texture2D>(2, 2);
    source->filterMode = FilterMode::Point;
    source->SetPixel32(0, 0, Color32(255, 0, 0, 255));
    source->SetPixel32(1, 0, Color32(0, 255, 0, 255));
    source->SetPixel32(0, 1, Color32(0, 0, 255, 128));
    source->SetPixel32(1, 1, Color32(255, 255, 255, 255));
    source->Apply();
    auto small = std::make_shared<RenderTexture>(8, 4, 0);
    Graphics::Blit(source, small);
    RenderTexture::SetActive(small);
    Texture2D tex(8, 4);
    tex.ReadPixels(0, 0, 8, 4, 0, 0);
    EXPECT_EQ(tex.GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(tex.GetPixel32(6, 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(tex.GetPixel32(0, 3), Color32(0, 0, 255, 128));  // copied, not blended
    EXPECT_EQ(tex.GetPixel32(7, 2), Color32(255, 255, 255, 255));
}

TEST_F(ReadbackTest, MeshesUploadOnceAndAgainOnlyAfterAChange) {
    camera->targetTexture = nullptr;
    std::shared_ptr<Mesh> shared = Mesh::Cube();
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = SceneObject::Create("Block");
        o->transform.SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 8});
        o->transform.SetLocalScale({0.3f, 0.3f, 0.3f});
        o->AddComponent<MeshFilter>(shared);
        o->AddComponent<MeshRenderer>();
    }
    SceneObject* behind = SceneObject::Create("Behind");
    behind->transform.SetPosition({0, 0, -20});
    behind->AddComponent<MeshFilter>(Mesh::Cube());
    behind->AddComponent<MeshRenderer>();

    Engine::Frame(0.02f);
    EXPECT_EQ(Graphics::Stats().meshDraws, 21);  // 20 blocks + the cube; one draw each
    EXPECT_EQ(Graphics::Stats().meshesCulled, 1);
    EXPECT_EQ(Graphics::Stats().meshUploads, 2);  // the shared cube and the first cube
    Engine::Frame(0.02f);
    EXPECT_EQ(Graphics::Stats().meshUploads, 0);
    shared->SetColors(std::vector<Color>(shared->Vertices().size(), Color::red));
    Engine::Frame(0.02f);
    EXPECT_EQ(Graphics::Stats().meshUploads, 1);
}

}  // namespace
