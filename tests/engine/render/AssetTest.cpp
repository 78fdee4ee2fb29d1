// Textures, PNG files, materials and the null device.
#include <stb_image.h>

#include <memory>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Two kinds of test share this code. The texture and material tests build their objects directly
// and need no running engine. The renderer tests go through the EngineTest fixture, because they
// create scene objects. Pixels are written with (0, 0) at the bottom left, sent through the PNG
// encoder and read back both by stb_image and by LoadImage. Version() serves as the sign that a
// texture has or has not changed. The last test runs a whole frame without a GPU, and there the
// device must be set up before the camera and its target.
TEST(Texture, PngKeepsPixelsAndPutsTheTopRowFirst) {
    Texture2D t(3, 2);
    t.SetPixel32(0, 0, Color32(255, 0, 0, 255));   // bottom left
    t.SetPixel32(2, 0, Color32(0, 255, 0, 128));
    t.SetPixel32(0, 1, Color32(0, 0, 255, 255));   // top left
    t.SetPixel32(2, 1, Color32(9, 8, 7, 6));
    const std::vector<uint8_t> png = t.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    int w = 0, h = 0, n = 0;
    // Decoding with stb_image, and not only with LoadImage, pins the row order in the file itself:
    // a flip made by both encoder and loader would cancel out in the round trip below.
    stbi_uc* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // The file's first row is the texture's top row.
    EXPECT_EQ(Color32(raw[0], raw[1], raw[2], raw[3]), Color32(0, 0, 255, 255));
    // A row is 3 pixels of 4 bytes, so byte 12 starts the second row, which is the texture's
    // bottom one.
    EXPECT_EQ(Color32(raw[12], raw[13], raw[14], raw[15]), Color32(255, 0, 0, 255));
    // The decoded buffer belongs to the caller and must go back to stb_image.
    stbi_image_free(raw);

    Texture2D back(1, 1);
    // Loading replaces the size as well as the pixels: the 1 x 1 texture becomes 3 x 2.
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
    const uint64_t v = back.Version();
    EXPECT_FALSE(back.LoadImage(std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(back.Version(), v);  // a failed load changes nothing
    EXPECT_EQ(back.Width(), 3);
}

TEST(Texture, RgbPngDropsAlphaAndOversizedImagesAreRefused) {
    Texture2D t(2, 1);
    t.SetPixel32(0, 0, Color32(10, 20, 30, 40));
    const std::vector<uint8_t> png = t.EncodeToPNG(false);
    int w = 0, h = 0, n = 0;
    // Reads only the header; n is the channel count stored in the file, 3 when alpha is left out.
    ASSERT_TRUE(stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n));
    EXPECT_EQ(n, 3);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    // With no alpha in the file the pixel loads as opaque, so the 40 written above becomes 255.
    EXPECT_EQ(back.GetPixel32(0, 0), Color32(10, 20, 30, 255));

    // A header that claims 9000 x 1 pixels is refused before decoding.
    Texture2D wide(Texture2D::kMaxDecodeSize + 808, 1);
    const std::vector<uint8_t> big = wide.EncodeToPNG();
    EXPECT_FALSE(back.LoadImage(big));
    // Still the width of the 2 x 1 image loaded before the refusal.
    EXPECT_EQ(back.Width(), 2);
}

TEST(Texture, BilinearSamplesBetweenTexelCentres) {
    Texture2D t(2, 1);
    t.SetPixel32(0, 0, Color32(0, 0, 0, 255));
    t.SetPixel32(1, 0, Color32(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.25f, 0.5f).r, 0.0f);   // the first texel's centre
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f);    // halfway between the centres
    // Centres lie at (i + 0.5) / width, here 0.25 and 0.75. For u = 0.625 the position is 0.625 *
    // 2 - 0.5 = 0.75, so the sample takes three quarters of the white texel.
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.625f, 0.5f).r, 0.75f);
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.0f, 0.5f).r, 0.0f);    // clamped at the edge
    t.wrapMode = TextureWrapMode::Repeat;
    // Position -0.5 lies midway between texel -1 and texel 0; under Repeat texel -1 is the white
    // one, which gives 0.5.
    EXPECT_FLOAT_EQ(t.GetPixelBilinear(0.0f, 0.5f).r, 0.5f);    // wraps to the last texel
}

TEST(Texture, PixelAccessClampsReadsAndIgnoresWritesOutside) {
    Texture2D t(2, 2);
    t.SetPixel32(1, 1, Color32(1, 2, 3, 4));
    t.SetPixel32(5, 5, Color32(9, 9, 9, 9));
    // Clamps to (1, 1). Had the write to (5, 5) been clamped too, this would read nines.
    EXPECT_EQ(t.GetPixel32(7, 9), Color32(1, 2, 3, 4));
    EXPECT_EQ(t.GetPixel32(-1, -1), Color32(0, 0, 0, 0));
    // A 2 x 2 texture needs four colours, so an array of three is refused.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
    const uint64_t v = t.Version();
    // Apply raises the version even though no pixel has changed since the last reading.
    t.Apply();
    EXPECT_GT(t.Version(), v);
}

TEST(MaterialProperties, NamedPropertiesReadBackAndMissingOnesReadZero) {
    Material m(ShaderKind::Unlit);
    auto tex = Texture2D::Solid(2, 2, Color32(1, 1, 1, 255));
    m.SetColor("_Color", Color::red);
    m.SetColor("_TintColor", Color::blue);
    m.SetTexture("_MainTex", tex);
    m.SetTexture("_Noise", tex);
    m.SetTextureScale("_MainTex", {2, 3});
    m.SetTextureScale("_Noise", {4, 5});
    m.SetInt("_StencilComp", 6);
    m.SetFloat("_Glow", 0.5f);
    // "_Color" and "_MainTex" reach the material's own fields, while names such as "_TintColor"
    // and "_Noise" keep separate values. Setting both kinds shows that neither overwrites the
    // other.
    EXPECT_EQ(m.color, Color::red);  // the shader's own colour
    EXPECT_EQ(m.GetColor("_TintColor"), Color::blue);
    EXPECT_EQ(m.mainTexture, tex);
    EXPECT_EQ(m.GetTexture("_Noise"), tex);
    EXPECT_EQ(m.mainTextureScale, Vector2(2, 3));
    EXPECT_EQ(m.GetTextureScale("_Noise"), Vector2(4, 5));
    EXPECT_EQ(m.GetInt("_StencilComp"), 6);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(m.GetInt("_Missing"), 0);
    EXPECT_EQ(m.GetTexture("_Missing"), nullptr);
    EXPECT_TRUE(m.HasProperty("_Noise"));
    EXPECT_FALSE(m.HasProperty("_Missing"));
}

using Renderers = vs::test::EngineTest;

TEST_F(Renderers, CopiesShareMaterialsUntilOneTakesItsOwn) {
    auto shared = Material::Create(ShaderKind::Lit, Color::green);
    SceneObject* o = SceneObject::Create("Block");
    o->AddComponent<MeshFilter>(Mesh::Cube());
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->materials = {shared, shared, shared, shared};
    SceneObject* copy = Instantiate(*o);
    MeshRenderer* rc = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(rc->SharedMaterial(), shared);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, o->GetComponent<MeshFilter>()->mesh);
    // The first call gives slot 0 a material of its own, so the red stays off the one the original
    // still uses.
    rc->InstanceMaterial().color = Color::red;
    EXPECT_EQ(shared->color, Color::green);
    EXPECT_NE(rc->SharedMaterial(), shared);
    EXPECT_EQ(&rc->InstanceMaterial(), rc->SharedMaterial().get());  // made once
    EXPECT_EQ(rc->materials[3], shared);                             // other slots untouched
    // A copy of a renderer that has its own material makes its own again.
    SceneObject* second = Instantiate(*copy);
    MeshRenderer* r2 = second->GetComponent<MeshRenderer>();
    // Were the copied renderer to treat the material it received as already its own, this blue
    // would also recolour the object it was copied from.
    r2->InstanceMaterial().color = Color::blue;
    EXPECT_EQ(rc->SharedMaterial()->color, Color::red);
}

TEST_F(Renderers, TheNullDeviceDrawsNothingAndReadsBackTheClearColour) {
    GraphicsSettings gs;
    gs.nullDevice = true;
    gs.width = 40;
    gs.height = 30;
    ASSERT_TRUE(Graphics::Init(gs));
    EXPECT_FALSE(Graphics::HasGpu());
    SceneObject* cam = SceneObject::Create("Camera");
    Camera* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = Color32(5, 6, 7, 255).ToColor();
    auto rt = std::make_shared<RenderTexture>(8, 8);
    c->targetTexture = rt;
    SceneObject* cube = SceneObject::Create("Cube");
    cube->transform.SetPosition({0, 0, 5});
    cube->AddComponent<MeshFilter>(Mesh::Cube());
    cube->AddComponent<MeshRenderer>();
    Step();
    // The draw is counted although the null device puts nothing in the target, as the pixel read
    // back below shows.
    EXPECT_EQ(Graphics::Stats().meshDraws, 1);
    // ReadPixels reads from the active target, so the camera's texture has to be made active
    // first.
    RenderTexture::SetActive(rt);
    Texture2D t(8, 8);
    t.ReadPixels(0, 0, 8, 8, 0, 0);
    EXPECT_EQ(t.GetPixel32(3, 3), Color32(5, 6, 7, 255));
    RenderTexture::SetActive(nullptr);
    Graphics::Shutdown();
}

}  // namespace
