/*
 * Turns the current touches into pointer callbacks on scene components, and draws canvases from
 * the same flattened list that hit testing reads. Build fills passes and items in drawing order;
 * Draw reads them forwards and RaycastBuilt backwards, so what is painted last is hit first.
 * Process calls Build once, then sends touches through Press, Move and Release, which keep their
 * state in one record per pointer. HandlerObject picks the object that gets a callback and Execute
 * delivers it. The helpers share the single State behind S(), so Build has to run before
 * RaycastBuilt or Draw.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// One graphic as Walk found it. The clip rectangle counts only when clipped is true; otherwise it
// is just the default Rect.
struct Item {
    Graphic* graphic;
    RectTransform* rect;
    bool clipped;
    Rect clip;  // screen pixels
};

// A slice of State::items, kept as indices because the vector may reallocate while later canvases
// are added. If the first canvas lists 3 graphics, it has first 0 and count 3, and the next one
// starts at 3.
struct CanvasPass {
    Canvas* canvas;
    Camera* camera;  // event camera
    size_t first, count;
};

class UiHook final : public FrameHook, public RenderOverlay {
public:
    void Input() override { EventSystem::Process(); }
    int Order() const override { return 0; }
    void DrawForCamera(const Camera& camera, DrawList& list) override;
    void DrawForScreen(DrawList& list) override;
};

struct State {
    UiHook hook;
    bool hooked = false;
    float dragThreshold = 10.0f;
    Ref<SceneObject> selected;
    std::vector<std::unique_ptr<PointerEventData>> pointers;  // by id; records stay put
    std::vector<Canvas*> canvases;
    std::vector<CanvasPass> passes;
    std::vector<Item> items;
    // Scratch list that HandlersOn returns by reference; the next HandlersOn call overwrites it,
    // whatever handler type it asks for.
    std::vector<Component*> handlers;
    std::vector<std::vector<Ref<Component>>> targets;  // per nesting depth of Execute, reused
    size_t executeDepth = 0;
};

// Created on first use and never deleted, so it stays valid while other static objects are being
// destroyed.
State& S() {
    static State* s = new State();
    return *s;
}

// True means a is drawn before b and therefore lies beneath it, so sorting with this gives
// back-to-front order. An overlay with sorting order 0 still comes after a camera canvas with
// order 5.
bool CanvasOnTop(const Canvas* a, const Canvas* b) {
    // Sort key for drawing: camera and world canvases first (they are drawn in camera passes), then overlays;
    // within each by sorting order, then the order they were enabled.
    const bool oa = a->renderMode == CanvasRenderMode::ScreenSpaceOverlay || !a->EventCamera();
    const bool ob = b->renderMode == CanvasRenderMode::ScreenSpaceOverlay || !b->EventCamera();
    if (oa != ob) return !oa;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->slot.order < b->slot.order;
}

// Gives the axis-aligned box around the four projected corners, so a rotated rectangle yields a
// box larger than itself.
Rect ScreenRectOf(const RectTransform& rt, const Camera* cam) {
    Vector3 corners[4];
    rt.GetWorldCorners(corners);
    Vector2 mn = RectTransformUtility::WorldToScreenPoint(cam, corners[0]), mx = mn;
    for (int i = 1; i < 4; ++i) {
        const Vector2 p = RectTransformUtility::WorldToScreenPoint(cam, corners[i]);
        mn = Vector2::Min(mn, p);
        mx = Vector2::Max(mx, p);
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

// Disjoint inputs give an empty rectangle, not a negative one: x ranges 0..10 and 20..30 give x0 =
// 20 and x1 = 10, which the outer max turns into 20..20.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Lists an object's own graphics before those of its children, which is the painting order. The
// clip is passed by value, so a mask narrows its own subtree and leaves siblings alone.
void Walk(SceneObject& o, const Camera* cam, bool clipped, Rect clip, bool isRoot) {
    State& s = S();
    RectTransform* rt = o.GetComponent<RectTransform>();
    // Build has already laid out the root. Below it, each parent is laid out before Walk descends
    // to its children.
    if (rt && !isRoot) rt->Layout();
    if (rt) {
        // The mask is applied before the graphics are listed, so it also clips graphics on its own
        // object. Nested masks narrow each other: 0..100 with 50..150 inside leaves 50..100.
        if (RectMask2D* m = o.GetComponent<RectMask2D>(); m && m->Enabled()) {
            const Rect r = ScreenRectOf(*rt, cam);
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
        for (const auto& c : o.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->Enabled()) s.items.push_back({g, rt, clipped, clip});
        }
    }
    for (Transform* child : o.transform.Children())
        if (child->Owner().ActiveInHierarchy()) Walk(child->Owner(), cam, clipped, clip, false);
}

// Lays out every root canvas and lists its graphics in drawing order.
void Build() {
    State& s = S();
    s.canvases.clear();
    for (int i = 0; i < ActiveList<Canvas>::Count(); ++i) {
        Canvas* c = ActiveList<Canvas>::At(i);
        // Canvases below a root get no pass of their own; Walk lists their graphics as part of the
        // root's pass.
        if (c->IsRootCanvas()) s.canvases.push_back(c);
    }
    std::sort(s.canvases.begin(), s.canvases.end(), CanvasOnTop);
    s.items.clear();
    s.passes.clear();
    for (Canvas* c : s.canvases) {
        c->UpdateRootRect();
        if (RectTransform* rt = c->GetComponent<RectTransform>()) rt->Layout();
        const size_t first = s.items.size();
        Camera* cam = c->EventCamera();
        Walk(c->Owner(), cam, false, Rect(), true);
        s.passes.push_back({c, cam, first, s.items.size() - first});
    }
}

// Tests one listed graphic, and writes the world point only after every test has passed.
bool Hits(const Item& it, Vector2 screen, const Camera* cam, Vector3* world) {
    // Checked again although Walk filtered on it, because a handler may have disabled the graphic
    // since the last Build.
    if (!it.graphic->raycastTarget || !it.graphic->IsActiveAndEnabled()) return false;
    if (it.clipped && !(screen.x >= it.clip.XMin() && screen.x <= it.clip.XMax() && screen.y >= it.clip.YMin() &&
                        screen.y <= it.clip.YMax()))
        return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(*it.rect, screen, cam)) return false;
    if (world) (void)RectTransformUtility::ScreenPointToWorldPointInRectangle(*it.rect, screen, cam, *world);
    return true;
}

// Searches the lists left by the last Build without refreshing them. On a miss the camera is set
// to null but the world point is left as it was.
SceneObject* RaycastBuilt(Vector2 screen, Camera** eventCamera, Vector3* world) {
    State& s = S();
    // The decrement sits in the condition because the index is unsigned: with 3 passes the body
    // sees 2, 1, 0 and stops without wrapping.
    for (size_t p = s.passes.size(); p-- > 0;) {
        const CanvasPass& pass = s.passes[p];
        if (pass.canvas->renderMode == CanvasRenderMode::WorldSpace && !pass.camera) continue;
        for (size_t i = pass.first + pass.count; i-- > pass.first;) {
            if (!Hits(s.items[i], screen, pass.camera, world)) continue;
            if (eventCamera) *eventCamera = pass.camera;
            return &s.items[i].graphic->Owner();
        }
    }
    if (eventCamera) *eventCamera = nullptr;
    return nullptr;
}

// The enabled components of type H on `o`, in order.
template <class H>
std::vector<Component*>& HandlersOn(SceneObject* o) {
    State& s = S();
    s.handlers.clear();
    // A null or inactive object yields an empty list, so HandlerObject moves on to the parent.
    if (!o || !o->ActiveInHierarchy()) return s.handlers;
    for (const auto& c : o->Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) s.handlers.push_back(c.get());
    return s.handlers;
}

// The first object from `o` up with an enabled H.
template <class H>
SceneObject* HandlerObject(SceneObject* o) {
    for (SceneObject* at = o; at; at = at->transform.Parent() ? &at->transform.Parent()->Owner() : nullptr)
        if (!HandlersOn<H>(at).empty()) return at;
    return nullptr;
}

// Calls `fn` on each enabled H of `o` itself.
template <class H, class F>
void Execute(SceneObject* o, F&& fn) {
    if (!o) return;
    // Copy out (into a list reused per nesting depth): a handler may add or remove components.
    State& s = S();
    if (s.targets.size() <= s.executeDepth) s.targets.resize(s.executeDepth + 1);
    std::vector<Ref<Component>>& list = s.targets[s.executeDepth++];
    list.clear();
    for (Component* c : HandlersOn<H>(o)) list.emplace_back(c);
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].Get();
        // Tested again right before the call, since an earlier handler in this list may have
        // disabled this component. The cast succeeds because HandlersOn selected by the same H.
        if (c && c->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    }
    list.clear();
    --s.executeDepth;
}

// Finds or creates the record for an id; negative ids share record 0. Asking for id 2 first grows
// the table to three slots but fills only slot 2, so Pointer still returns null for 0 and 1.
PointerEventData& Record(int id) {
    auto& p = S().pointers;
    if (id < 0) id = 0;
    if (p.size() <= static_cast<size_t>(id)) p.resize(static_cast<size_t>(id) + 1);
    if (!p[id]) {
        p[id] = std::make_unique<PointerEventData>();
        p[id]->pointerId = id;
    }
    return *p[id];
}

// Fills in the whole record before any callback runs, so OnPointerDown sees the final targets,
// camera and selection.
void Press(PointerEventData& e) {
    State& s = S();
    Camera* cam = nullptr;
    SceneObject* hit = RaycastBuilt(e.position, &cam, &e.worldPosition);
    e.pressed = true;
    e.pressPosition = e.position;
    // Process has just measured the delta from where this pointer was last seen, which means
    // nothing for a new press.
    e.delta = Vector2::zero;
    e.dragging = false;
    e.eligibleForClick = true;
    e.pointerCurrent = hit;
    e.rawPointerPress = hit;
    e.pressEventCamera = cam;
    SceneObject* downTarget = HandlerObject<PointerDownHandler>(hit);
    // A click handler is considered only when no object up the chain handles pointer-down; such a
    // target gets no callback at press time.
    SceneObject* target = downTarget ? downTarget : HandlerObject<PointerClickHandler>(hit);
    e.pointerPress = target;
    // Looked up separately from the press target, so a button inside a draggable panel can take
    // the press while the panel takes the drag.
    e.pointerDrag = HandlerObject<DragHandler>(hit);
    // Selection follows presses: a press elsewhere (or on nothing) deselects.
    SceneObject* sel = target && target->GetComponent<Selectable>() ? target : nullptr;
    if (s.selected.Get() != sel) s.selected = sel;
    if (downTarget) Execute<PointerDownHandler>(downTarget, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void Move(PointerEventData& e) {
    State& s = S();
    SceneObject* drag = e.pointerDrag.Get();
    // Without a drag target the click stays eligible however far the pointer travels.
    if (!drag) return;
    // Measures the straight line from the press point, not the path. With a threshold of 10, a
    // press at (100, 100) starts dragging at (106, 108), since 6 and 8 give a distance of 10. Once
    // set, dragging stays on until release, even if the pointer comes back.
    if (!e.dragging && (e.position - e.pressPosition).Magnitude() >= s.dragThreshold) {
        e.dragging = true;
        Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
        if (SceneObject* press = e.pointerPress.Get(); press && press != drag) {
            Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            // Cleared so that Release does not send this object a second OnPointerUp.
            e.pointerPress = nullptr;
        }
        e.eligibleForClick = false;
    }
    if (e.dragging && e.delta.SqrMagnitude() > 0)
        Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
}

// Sends up, then click, then end drag, and clears the record last so the handlers can still read
// the press state. A cancelled touch skips only the click.
void Release(PointerEventData& e, bool cancelled) {
    SceneObject* press = e.pointerPress.Get();
    Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // Raycast after OnPointerUp, so a widget that this callback hid can no longer be clicked.
    SceneObject* over = RaycastBuilt(e.position, nullptr, nullptr);
    if (press && !cancelled && e.eligibleForClick && HandlerObject<PointerClickHandler>(over) == press)
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    if (SceneObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(e); });
    e.pressed = false;
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
}

void Draw(DrawList& list, const CanvasPass& pass) {
    State& s = S();
    for (size_t i = pass.first; i < pass.first + pass.count; ++i) {
        const Item& it = s.items[i];
        // Skips graphics that were disabled after Build listed them.
        if (!it.graphic->IsActiveAndEnabled()) continue;
        // Clip rectangles are screen pixels: only screen-filling canvases clip while drawing.
        const bool clip = it.clipped && pass.canvas->renderMode != CanvasRenderMode::WorldSpace;
        it.graphic->Populate(list, it.rect->GetTransform().LocalToWorldMatrix(), it.rect->GetRect(),
                             clip ? &it.clip : nullptr);
    }
}

void UiHook::DrawForCamera(const Camera& camera, DrawList& list) {
    Build();
    for (const CanvasPass& pass : S().passes) {
        const Canvas& c = *pass.canvas;
        // A camera-space canvas is drawn only by its own camera; a world canvas by every camera
        // whose culling mask has the canvas's layer bit. Layer 5, for example, needs bit 5, value
        // 32.
        const bool mine = (c.renderMode == CanvasRenderMode::ScreenSpaceCamera && pass.camera == &camera) ||
                          (c.renderMode == CanvasRenderMode::WorldSpace && ((camera.cullingMask >> (c.Owner().layer & 31)) & 1u));
        if (mine) Draw(list, pass);
    }
}

void UiHook::DrawForScreen(DrawList& list) {
    Build();
    for (const CanvasPass& pass : S().passes)
        if (pass.canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay || !pass.camera) {
            // World canvases without an event camera pass the outer test too, but they belong to
            // DrawForCamera.
            if (pass.canvas->renderMode == CanvasRenderMode::WorldSpace) continue;
            Draw(list, pass);
        }
}

}  // namespace

void EventSystem::Init() {
    State& s = S();
    // Makes a repeated Init harmless: the hook is registered once.
    if (s.hooked) return;
    Engine::AddHook(&s.hook);
    Graphics::AddOverlay(&s.hook);
    s.hooked = true;
}

void EventSystem::Shutdown() {
    State& s = S();
    if (s.hooked) {
        Engine::RemoveHook(&s.hook);
        Graphics::RemoveOverlay(&s.hook);
    }
    s.hooked = false;
    Reset();
}

// Leaves the hook registered but destroys the pointer records, so pointers obtained from Pointer()
// must not be kept across this call.
void EventSystem::Reset() {
    State& s = S();
    s.pointers.clear();
    s.selected = nullptr;
    s.dragThreshold = 10.0f;
    s.items.clear();
    s.passes.clear();
    s.canvases.clear();
}

float EventSystem::DragThreshold() { return S().dragThreshold; }
void EventSystem::SetDragThreshold(float pixels) { S().dragThreshold = std::max(pixels, 0.0f); }
SceneObject* EventSystem::Selected() { return S().selected.Get(); }
void EventSystem::SetSelected(SceneObject* object) { S().selected = object; }

SceneObject* EventSystem::Raycast(Vector2 screen, Camera** eventCamera, Vector3* worldPoint) {
    Build();
    return RaycastBuilt(screen, eventCamera, worldPoint);
}

// Answers from the press, not the current position: it stays true when a pressed finger slides off
// the widget, and is false for a pointer that is not down.
bool EventSystem::IsPointerOverUI(int pointerId) {
    PointerEventData* e = Pointer(pointerId);
    return e && e->pressed && e->rawPointerPress.Get() != nullptr;
}

PointerEventData* EventSystem::Pointer(int pointerId) {
    auto& p = S().pointers;
    return pointerId >= 0 && static_cast<size_t>(pointerId) < p.size() ? p[pointerId].get() : nullptr;
}

void EventSystem::LayoutAll() { Build(); }

void EventSystem::Process() {
    Build();
    for (const Touch& t : Input::Touches()) {
        PointerEventData& e = Record(t.fingerId);
        // Must come before the position is overwritten, as the record still holds the previous
        // one.
        e.delta = t.position - e.position;
        e.position = t.position;
        switch (t.phase) {
            case TouchPhase::Began:
                // A record whose release was never seen (a touch that vanished) ends first.
                if (e.pressed) Release(e, true);
                Press(e);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A touch whose press is not on record, for instance after Reset, is ignored until
                // it begins again.
                if (!e.pressed) break;
                e.pointerCurrent = RaycastBuilt(e.position, nullptr, nullptr);
                Move(e);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (!e.pressed) break;
                // Applies the last movement first, so a flick that crosses the threshold in its
                // final frame counts as a drag, not a click.
                Move(e);
                Release(e, t.phase == TouchPhase::Canceled);
                break;
        }
    }
}

}  // namespace engine
