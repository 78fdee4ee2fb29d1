/*
 * Turns the active cameras, meshes, sprites, lines, particles and overlays into draw calls on one
 * render device. Init opens the device and registers a frame hook, and the engine then reaches
 * RenderFrame through that hook. RenderFrame sorts the cameras, sends each through DrawCamera,
 * draws the screen overlays last and keeps the frame's statistics. A single State object holds the
 * device and the scratch lists that cameras, overlays and Blit refill in turn, so a list's
 * contents last only until the next pass clears it. With no open device the drawing calls return
 * without effect.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

class RenderHook final : public FrameHook {
public:
    void Render() override { Graphics::RenderFrame(); }
    int Order() const override { return 100; }
};

// One transparent mesh waiting to be sorted. The distance is squared, which orders the same as the
// true distance and saves a square root.
struct BlendedDraw {
    float distance;
    MeshRenderer* renderer;
};

// Overlays and cameras are held as raw pointers and are not owned here. The cameras, blended and
// list members are scratch storage, kept between uses so their memory can be reused.
struct State {
    std::unique_ptr<RenderDevice> device;
    RenderHook hook;
    bool hooked = false;
    std::vector<RenderOverlay*> overlays;
    std::vector<Camera*> cameras;
    std::vector<BlendedDraw> blended;
    DrawList list;
    FrameStats last;
    std::shared_ptr<Material> defaultMaterial = Material::Create(ShaderKind::Lit);
    std::shared_ptr<Material> defaultBlended = Material::Create(ShaderKind::Transparent);
};

// Created on first use and never deleted, so it stays valid even while other static objects are
// being destroyed at exit.
State& S() {
    static State* s = new State();
    return *s;
}

struct Plane4 {
    Vector3 n;
    float d;
};

// A point is inside the clip volume when -w <= x, y, z <= w. Each inequality becomes a plane made
// from a row of the matrix: -w <= x gives (r3 + r0) . p >= 0. The normals therefore point inward,
// and they are not unit length.
void FrustumPlanes(const Matrix4x4& vp, Plane4 (&planes)[6]) {
    const Vector4 r0 = vp.GetRow(0), r1 = vp.GetRow(1), r2 = vp.GetRow(2), r3 = vp.GetRow(3);
    const Vector4 rows[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) planes[i] = {{rows[i].x, rows[i].y, rows[i].z}, rows[i].w};
}

// Tests a box against the planes, where r is the reach of the box along the plane normal. With n =
// (1,0,0), d = 0 and extents of 1, a centre at x = -3 gives -3 + 1 = -2 and is rejected, while x =
// -0.5 gives 0.5 and is kept. Unnormalised planes work because every term scales alike. A box
// outside the frustum but not wholly behind any single plane still counts as visible.
bool Visible(const Plane4 (&planes)[6], const Bounds& b) {
    for (const Plane4& p : planes) {
        const float r = b.extents.x * std::abs(p.n.x) + b.extents.y * std::abs(p.n.y) + b.extents.z * std::abs(p.n.z);
        if (Vector3::Dot(p.n, b.center) + p.d + r < 0) return false;
    }
    return true;
}

// Masking the layer with 31 keeps the shift within the 32 bits. Layer 3 passes when the mask has
// bit 3 (value 8) set.
bool OnMask(const Component& c, uint32_t mask) { return (mask >> (c.Owner().layer & 31)) & 1u; }

void AddSprites(const Camera& cam, DrawList& list) {
    for (int i = 0; i < ActiveList<SpriteRenderer>::Count(); ++i) {
        SpriteRenderer* r = ActiveList<SpriteRenderer>::At(i);
        if (!r->sprite || !OnMask(*r, cam.cullingMask)) continue;
        const Sprite& s = *r->sprite;
        const Rect px = s.GetRect();
        // Size in local units: 64 pixels at 32 pixels per unit is 2 units wide. With a pivot of
        // 0.5, x0 is then -1 and the quad spans -1 to 1 around the object's origin.
        const float w = px.width / s.PixelsPerUnit(), h = px.height / s.PixelsPerUnit();
        const float x0 = -s.Pivot().x * w, y0 = -s.Pivot().y * h;
        const Matrix4x4 m = r->GetTransform().LocalToWorldMatrix();
        const Vector3 corners[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x0, y0 + h, 0}),
                                    m.MultiplyPoint3x4({x0 + w, y0 + h, 0}), m.MultiplyPoint3x4({x0 + w, y0, 0})};
        Vector2 uvMin = s.UvMin(), uvMax = s.UvMax();
        // Flipping swaps texture coordinates rather than corners, so the quad keeps its place and
        // winding.
        if (r->flipX) std::swap(uvMin.x, uvMax.x);
        if (r->flipY) std::swap(uvMin.y, uvMax.y);
        list.AddQuad(corners, uvMin, uvMax, Color32(r->color), s.GetTexture(), r->SharedMaterial());
    }
}

// Builds a ribbon that faces the camera, with two vertices per point and two triangles between
// neighbouring points.
void AddLines(const Camera& cam, DrawList& list) {
    const Vector3 eye = cam.GetTransform().Position();
    for (int i = 0; i < ActiveList<LineRenderer>::Count(); ++i) {
        LineRenderer* r = ActiveList<LineRenderer>::At(i);
        const int n = r->PositionCount();
        if (n < 2 || !OnMask(*r, cam.cullingMask)) continue;
        const Matrix4x4 m = r->GetTransform().LocalToWorldMatrix();
        auto point = [&](int k) {
            // Wraps the index in both directions. C++ gives -1 % 4 = -1, so adding n before the
            // second modulo yields 3, the last point of four.
            const Vector3 p = r->Positions()[((k % n) + n) % n];
            return r->useWorldSpace ? p : m.MultiplyPoint3x4(p);
        };
        auto mat = r->SharedMaterial();
        list.Begin(mat ? mat->mainTexture : nullptr, mat);
        // A loop visits its first point again to close the ribbon. Four points give five steps,
        // with t running from 0 to 1 over the whole circuit.
        const int count = r->loop ? n + 1 : n;
        uint32_t prevA = 0, prevB = 0;
        for (int k = 0; k < count; ++k) {
            const float t = count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0;
            const Vector3 p = point(k);
            // The direction at a point comes from its two neighbours. The ends of an open line use
            // the point itself in place of the missing neighbour, while a loop wraps, so both ends
            // of the seam get the same direction.
            const Vector3 before = (k > 0 || r->loop) ? point(k - 1) : p;
            const Vector3 after = (k < count - 1 || r->loop) ? point(k + 1) : p;
            // Perpendicular to both the line and the view direction, which turns the ribbon's flat
            // side to the eye.
            Vector3 side = Vector3::Cross(after - before, eye - p).Normalized();
            side *= Mathf::Lerp(r->startWidth, r->endWidth, t) * 0.5f;
            const Color32 c(Color::Lerp(r->startColor, r->endColor, t));
            const uint32_t a = list.AddVertex({p - side, {t, 0}, c});
            const uint32_t b = list.AddVertex({p + side, {t, 1}, c});
            if (k > 0) {
                list.AddTriangle(prevA, prevB, b);
                list.AddTriangle(prevA, b, a);
            }
            prevA = a;
            prevB = b;
        }
    }
}

// Each particle becomes a square spanned by the camera's right and up axes, so it faces the view.
// Positions are used as they are, without the system's transform, and size is the full edge
// length.
void AddParticles(const Camera& cam, DrawList& list) {
    const Quaternion q = cam.GetTransform().Rotation();
    const Vector3 right = q * Vector3::right, up = q * Vector3::up;
    for (int i = 0; i < ActiveList<ParticleSystem>::Count(); ++i) {
        ParticleSystem* ps = ActiveList<ParticleSystem>::At(i);
        if (ps->Live().empty() || !OnMask(*ps, cam.cullingMask)) continue;
        auto mat = ps->SharedMaterial();
        for (const Particle& p : ps->Live()) {
            const Vector3 rx = right * (p.size * 0.5f), uy = up * (p.size * 0.5f);
            const Vector3 corners[4] = {p.position - rx - uy, p.position - rx + uy, p.position + rx + uy,
                                        p.position + rx - uy};
            list.AddQuad(corners, {0, 0}, {1, 1}, Color32(p.color), mat ? mat->mainTexture : nullptr, mat);
        }
    }
}

// Draws one camera in a fixed order: opaque meshes, transparent meshes, then sprites, lines and
// particles, then overlays. Needs an open device, which the callers check.
void DrawCamera(Camera& cam) {
    State& s = S();
    RenderDevice& d = *s.device;
    const bool clearColor = cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
    const bool clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
    d.SetTarget(cam.targetTexture, cam.PixelRect(), clearColor, clearDepth, cam.backgroundColor);

    ViewConstants view;
    view.viewProjection = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
    // Without a directional light the view keeps the default light values of ViewConstants.
    if (Light* light = Light::MainDirectional()) {
        view.lightDirection = light->GetTransform().Forward().Normalized();
        view.lightColor = light->color * light->intensity;
    }
    view.ambient = RenderSettings::AmbientLight();
    d.SetView(view);

    Plane4 planes[6];
    FrustumPlanes(view.viewProjection, planes);
    const Vector3 eye = cam.GetTransform().Position();
    s.blended.clear();
    for (int i = 0; i < ActiveList<MeshRenderer>::Count(); ++i) {
        MeshRenderer* r = ActiveList<MeshRenderer>::At(i);
        if (!OnMask(*r, cam.cullingMask)) continue;
        MeshFilter* f = r->Filter();
        if (!f || !f->mesh || f->mesh->IndexCount() == 0) continue;
        const Bounds b = r->WorldBounds();
        if (!Visible(planes, b)) {
            // Counts only meshes rejected by the frustum, not those skipped for their layer or for
            // lacking a mesh.
            ++d.stats.meshesCulled;
            continue;
        }
        // The first material alone decides how the mesh is drawn, and an empty or null slot falls
        // back to the default.
        const Material* m = r->materials.empty() || !r->materials[0] ? s.defaultMaterial.get() : r->materials[0].get();
        if (m->IsTransparent()) {
            s.blended.push_back({(b.center - eye).SqrMagnitude(), r});
            continue;
        }
        d.DrawMesh(f->mesh, *m, r->GetTransform().LocalToWorldMatrix());
    }
    // Farthest first, because blending needs whatever lies behind to be in the target already.
    std::sort(s.blended.begin(), s.blended.end(),
              [](const BlendedDraw& a, const BlendedDraw& b) { return a.distance > b.distance; });
    // Dereferencing materials[0] relies on the fallback material being an opaque kind: a renderer
    // without its own material must never enter this list.
    for (const BlendedDraw& bd : s.blended)
        d.DrawMesh(bd.renderer->Filter()->mesh, *bd.renderer->materials[0], bd.renderer->GetTransform().LocalToWorldMatrix());

    s.list.Clear();
    s.list.viewProjection = view.viewProjection;
    AddSprites(cam, s.list);
    AddLines(cam, s.list);
    AddParticles(cam, s.list);
    d.DrawList(s.list, true);

    s.list.Clear();
    s.list.viewProjection = view.viewProjection;
    // Overlays must not be added or removed from inside this callback, since that would invalidate
    // the iteration.
    for (RenderOverlay* o : s.overlays) o->DrawForCamera(cam, s.list);
    d.DrawList(s.list, true);
}

}  // namespace

bool Graphics::Init(const GraphicsSettings& settings) {
    // Closing any earlier device first lets Init be called again without registering the hook
    // twice.
    Shutdown();
    State& s = S();
    s.device = settings.nullDevice ? MakeNullDevice() : MakeGlDevice();
    if (!s.device->Open(settings)) {
        s.device.reset();
        return false;
    }
    Screen::SetSize(settings.width, settings.height);
    Engine::AddHook(&s.hook);
    s.hooked = true;
    Log::Info("Graphics: {0}, {1}x{2}{3}", s.device->Name(), settings.width, settings.height,
              settings.headless ? " (headless)" : "");
    return true;
}

// Can be called without a prior Init, as the hooked flag guards the removal. Registered overlays
// stay in the list and are drawn again after a later Init.
void Graphics::Shutdown() {
    State& s = S();
    if (s.hooked) Engine::RemoveHook(&s.hook);
    s.hooked = false;
    s.device.reset();
    RenderTexture::SetActive(nullptr);
}

bool Graphics::IsInitialized() { return S().device != nullptr; }
bool Graphics::HasGpu() { return S().device && S().device->IsGpu(); }
std::string Graphics::RendererName() { return S().device ? S().device->Name() : "none"; }

void Graphics::RenderFrame() {
    State& s = S();
    if (!s.device) return;
    RenderDevice& d = *s.device;
    int w = 0, h = 0;
    d.BeginFrame(w, h);
    if (w != Screen::Width() || h != Screen::Height()) Screen::SetSize(w, h);

    s.cameras.clear();
    // Sorting a copy leaves the order of the active list untouched.
    for (int i = 0; i < ActiveList<Camera>::Count(); ++i) s.cameras.push_back(ActiveList<Camera>::At(i));
    // Cameras with a target texture first (their pictures may be shown on screen), then by depth; ties in the
    // order the cameras were enabled.
    std::sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->slot.order < b->slot.order;
    });
    bool screenCleared = false;
    for (Camera* c : s.cameras) {
        // Texture cameras sort first, so this clear runs once, just before the first screen
        // camera. If there is none, the clear after the loop does it.
        if (!c->targetTexture && !screenCleared) {
            // Pixels no camera covers are black, not last frame's.
            d.SetTarget(nullptr, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), true, true, Color::black);
            screenCleared = true;
        }
        DrawCamera(*c);
    }
    if (!screenCleared) d.SetTarget(nullptr, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), true, true, Color::black);

    s.list.Clear();
    // One unit is one pixel, with the origin at the lower left.
    s.list.viewProjection = Matrix4x4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -10000, 10000);
    for (RenderOverlay* o : s.overlays) o->DrawForScreen(s.list);
    // Restores the full screen area after the last camera's own rectangle, and clears nothing so
    // the cameras' pictures remain.
    d.SetTarget(nullptr, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), false, false, Color::black);
    d.DrawList(s.list, false);
    s.last = d.stats;
    d.EndFrame();
}

// Draws immediately, outside the frame's begin and end, and does not update the stored statistics
// itself.
void Graphics::RenderCamera(Camera& camera) {
    if (!S().device) return;
    DrawCamera(camera);
}

void Graphics::ReadTargetPixels(RenderTexture* target, int x, int y, int w, int h, std::vector<Color32>& out) {
    if (!S().device) {
        // Without a device the result is transparent black of the requested size. Negative sizes
        // count as zero, and widening before the multiplication avoids int overflow.
        out.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), Color32(0, 0, 0, 0));
        return;
    }
    S().device->ReadPixels(target, x, y, w, h, out);
}

// Replaces the whole target with the source stretched over it, or with white when the source is
// null. The device is left pointing at this target.
void Graphics::Blit(const std::shared_ptr<Texture2D>& source, const std::shared_ptr<RenderTexture>& target) {
    State& s = S();
    if (!s.device || !target) return;
    const float w = static_cast<float>(target->Width()), h = static_cast<float>(target->Height());
    s.device->SetTarget(target, Rect(0, 0, w, h), true, true, Color::clear);
    s.list.Clear();
    s.list.viewProjection = Matrix4x4::Ortho(0, w, 0, h, -1, 1);
    const Vector3 corners[4] = {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}};
    // Opaque copy: the source's alpha is written as it is, not blended over the cleared target.
    static const std::shared_ptr<Material> copy = Material::Create(ShaderKind::Unlit);
    s.list.AddQuad(corners, {0, 0}, {1, 1}, Color32(255, 255, 255, 255), source ? source : Texture2D::White(), copy);
    s.device->DrawList(s.list, false);
}

void Graphics::ReleaseTarget(const RenderTexture& target) {
    if (S().device) S().device->ReleaseTarget(target.Id());
}

// With no device this still returns an image, entirely opaque black.
std::shared_ptr<Texture2D> Graphics::CaptureScreen() {
    auto t = std::make_shared<Texture2D>(Screen::Width(), Screen::Height());
    std::vector<Color32> pixels;
    ReadTargetPixels(nullptr, 0, 0, t->Width(), t->Height(), pixels);
    // The screen has no alpha to speak of: a screenshot is opaque.
    for (Color32& c : pixels) c.a = 255;
    (void)t->SetPixels32(pixels);
    t->Apply();
    return t;
}

bool Graphics::SaveScreenshot(const std::string& path) {
    const std::vector<uint8_t> png = CaptureScreen()->EncodeToPNG();
    std::ofstream f(path, std::ios::binary);
    if (png.empty() || !f) {
        Log::Error("Screenshot: cannot write {0}", path);
        return false;
    }
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(f);
}

// Adding the same overlay twice has no effect. Overlays draw in the order they were added, and the
// caller must remove one before destroying it.
void Graphics::AddOverlay(RenderOverlay* overlay) {
    auto& o = S().overlays;
    if (std::find(o.begin(), o.end(), overlay) == o.end()) o.push_back(overlay);
}

void Graphics::RemoveOverlay(RenderOverlay* overlay) { std::erase(S().overlays, overlay); }

const FrameStats& Graphics::Stats() { return S().last; }

}  // namespace engine
