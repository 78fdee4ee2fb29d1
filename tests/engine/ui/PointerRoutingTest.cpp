// Pointer events reach the right widget: the topmost under the pointer, walking up to the object with a
// handler; drags begin past the threshold; releases click only where they began; two pointers keep apart.
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using namespace engine;

std::vector<std::string> events;

// Records every pointer event as "<object>.<event>#<pointer id>".
class Spy : public Behaviour<Spy>,
            public PointerDownHandler,
            public PointerUpHandler,
            public PointerClickHandler,
            public BeginDragHandler,
            public DragHandler,
            public EndDragHandler {
public:
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("beginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("endDrag", e); }

private:
    void Note(const char* what, const PointerEventData& e) {
        events.push_back(Owner().name + "." + what + "#" + std::to_string(e.pointerId));
    }
};

/// One frame of a script: touch-screen events, then the events expected from the event system.
struct ScriptStep {
    std::vector<std::tuple<long long, TouchPhase, Vector2>> touches;
    std::vector<std::string> expected;
};

class PointerRouting : public vs::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        events.clear();
        // Back spans 100..300 on both axes, Front 200..400 and lies on top (a later sibling): they overlap in
        // 200..300.
        back = Widget("Back", {100, 100}, {200, 200});
        back->AddComponent<Spy>();
        front = Widget("Front", {200, 200}, {200, 200});
        front->AddComponent<Spy>();
    }
    void Run(const std::vector<ScriptStep>& script) {
        for (size_t i = 0; i < script.size(); ++i) {
            events.clear();
            for (const auto& [finger, phase, at] : script[i].touches) Input::InjectTouch(finger, phase, at);
            Frame();
            EXPECT_EQ(events, script[i].expected) << "step " << i;
        }
    }
    SceneObject* back = nullptr;
    SceneObject* front = nullptr;
};

constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Canceled = TouchPhase::Canceled;

TEST_F(PointerRouting, TwoPointersOnOverlappingWidgets) {
    Run({
        {{{1, Began, {250, 250}}}, {"Front.down#0"}},          // the overlap: the widget on top
        {{{2, Began, {150, 150}}}, {"Back.down#1"}},           // a second finger, its own id
        {{{1, Moved, {280, 250}}}, {"Front.beginDrag#0", "Front.drag#0"}},  // 30 px: past the 10 px threshold
        {{{2, Moved, {152, 150}}}, {}},                        // 2 px: no drag yet
        {{{1, Moved, {280, 250}}}, {}},                        // held still: no drag event
        {{{2, Ended, {152, 150}}}, {"Back.up#1", "Back.click#1"}},
        // The lift point is a move first; then up and the end of the drag, and no click.
        {{{1, Ended, {500, 500}}}, {"Front.drag#0", "Front.up#0", "Front.endDrag#0"}},
    });
}

TEST_F(PointerRouting, ReleasingAwayFromThePressedWidgetDoesNotClick) {
    EventSystem::SetDragThreshold(1000);
    Run({
        {{{1, Began, {350, 350}}}, {"Front.down#0"}},
        {{{1, Moved, {150, 150}}}, {}},
        {{{1, Ended, {150, 150}}}, {"Front.up#0"}},  // over Back, which never saw the press
        {{{1, Began, {150, 150}}, {2, Began, {350, 350}}}, {"Back.down#0", "Front.down#1"}},
        {{{1, Canceled, {150, 150}}}, {"Back.up#0"}},  // cancelled: no click
    });
}

TEST_F(PointerRouting, EventsGoUpToTheFirstObjectWithAHandler) {
    SceneObject* label = Widget("Label", {10, 10}, {50, 50}, front);  // an image without handlers, inside Front
    (void)label;
    Run({
        {{{1, Began, {215, 215}}}, {"Front.down#0"}},
        {{{1, Ended, {215, 215}}}, {"Front.up#0", "Front.click#0"}},
    });
}

TEST_F(PointerRouting, ADragStartedOnAnotherObjectTakesThePressAway) {
    // A container that drags (a scroll view, say) with a button inside: dragging ends the button's press.
    SceneObject* panel = Widget("Panel", {450, 100}, {300, 300});
    auto* drag = panel->AddComponent<EventTrigger>();
    drag->AddListener(EventTriggerType::BeginDrag, [](PointerEventData& e) { events.push_back("Panel.beginDrag#" + std::to_string(e.pointerId)); });
    SceneObject* item = Widget("Item", {10, 10}, {100, 50}, panel);
    Button* b = item->AddComponent<Button>();
    b->onPress.Add([] { events.push_back("Item.press"); });
    b->onRelease.Add([] { events.push_back("Item.release"); });
    b->onClick.Add([] { events.push_back("Item.click"); });
    Run({
        {{{1, Began, {470, 120}}}, {"Item.press"}},
        {{{1, Moved, {470, 180}}}, {"Panel.beginDrag#0", "Item.release"}},
        {{{1, Ended, {470, 120}}}, {}},
    });
}

struct HiddenCase {
    const char* name;
    void (*change)(SceneObject& top);
    bool changeDuringPress;  // else before the press
    std::vector<std::string> expected;
};

class HiddenWidgets : public vs::test::UiTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenWidgets, GetNoEvents) {
    events.clear();
    SceneObject* under = Widget("Under", {100, 100}, {200, 200});
    under->AddComponent<Spy>();
    SceneObject* top = Widget("Top", {100, 100}, {200, 200});
    Button* b = top->AddComponent<Button>();
    b->onPress.Add([] { events.push_back("Top.press"); });
    b->onRelease.Add([] { events.push_back("Top.release"); });
    b->onClick.Add([] { events.push_back("Top.click"); });
    if (!GetParam().changeDuringPress) GetParam().change(*top);
    Input::InjectTouch(1, Began, {200, 200});
    Frame();
    if (GetParam().changeDuringPress) GetParam().change(*top);
    Input::InjectTouch(1, Ended, {200, 200});
    Frame();
    EXPECT_EQ(events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenWidgets,
    ::testing::Values(
        HiddenCase{"Visible", [](SceneObject&) {}, false, {"Top.press", "Top.release", "Top.click"}},
        HiddenCase{"Hidden", [](SceneObject& w) { w.SetActive(false); }, false, {"Under.down#0", "Under.up#0", "Under.click#0"}},
        HiddenCase{"ImageDisabled", [](SceneObject& w) { w.GetComponent<Image>()->SetEnabled(false); }, false,
                   {"Under.down#0", "Under.up#0", "Under.click#0"}},
        HiddenCase{"NoHits", [](SceneObject& w) { w.GetComponent<Image>()->raycastTarget = false; }, false,
                   {"Under.down#0", "Under.up#0", "Under.click#0"}},
        // Not interactable: it still covers what is below, and does nothing.
        HiddenCase{"NotInteractable", [](SceneObject& w) { w.GetComponent<Button>()->interactable = false; }, false, {}},
        HiddenCase{"ButtonDisabled", [](SceneObject& w) { w.GetComponent<Button>()->SetEnabled(false); }, false, {}},
        HiddenCase{"HiddenWhilePressed", [](SceneObject& w) { w.SetActive(false); }, true, {"Top.press"}},
        // A press made while interactable is released even if the button stops being interactable meanwhile.
        HiddenCase{"NotInteractableWhilePressed", [](SceneObject& w) { w.GetComponent<Button>()->interactable = false; },
                   true, {"Top.press", "Top.release"}}),
    [](const ::testing::TestParamInfo<HiddenCase>& p) { return std::string(p.param.name); });

TEST_F(PointerRouting, AnEventTriggerAddedAtRunTimeGetsPointerDataThatStaysCurrent) {
    auto* trigger = front->AddComponent<EventTrigger>();
    PointerEventData* kept = nullptr;
    std::vector<Vector2> deltas;
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& e) {
        kept = &e;
        EXPECT_EQ(e.PressEventCamera(), nullptr);  // an overlay canvas
    });
    trigger->AddListener(EventTriggerType::Drag, [&](PointerEventData& e) { deltas.push_back(e.delta); });
    bool up = false;
    trigger->AddListener(EventTriggerType::PointerUp, [&](PointerEventData& e) { up = e.pointerId == 0; });

    Input::InjectTouch(9, Began, {350, 350});
    Frame();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pressPosition, Vector2(350, 350));
    Input::InjectTouch(9, Moved, {370, 340});
    Frame();
    // The record kept from the press reads this frame's position and delta.
    EXPECT_EQ(kept->position, Vector2(370, 340));
    EXPECT_EQ(kept->delta, Vector2(20, -10));
    Input::InjectTouch(9, Moved, {375, 340});
    Frame();
    EXPECT_EQ(kept->delta, Vector2(5, 0));
    Frame();
    EXPECT_EQ(kept->delta, Vector2(0, 0));
    Input::InjectTouch(9, Ended, {375, 340});
    Frame();
    EXPECT_TRUE(up);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_EQ(deltas[0], Vector2(20, -10));
    EXPECT_EQ(deltas[1], Vector2(5, 0));
}

TEST_F(PointerRouting, TheMouseIsPointerZero) {
    MouseDown({250, 250});
    Frame();
    MouseUp();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"Front.down#0", "Front.up#0", "Front.click#0"}));
}

}  // namespace

namespace {

struct CanvasModeCase {
    const char* name;
    CanvasRenderMode mode;
};

class CanvasModes : public vs::test::UiTest, public ::testing::WithParamInterface<CanvasModeCase> {};

// A 200x100 widget in the middle of a camera canvas or a world canvas facing the camera: pointer events go
// through the camera, and world-to-screen through the press camera finds the widget where it was pressed.
TEST_P(CanvasModes, PressesGoThroughTheCanvasCamera) {
    SceneObject* camObject = SceneObject::Create("Camera");
    camObject->transform.SetPosition({0, 0, -10});
    Camera* cam = camObject->AddComponent<Camera>();
    SceneObject* root = SceneObject::Create("WorldCanvas");
    root->AddComponent<RectTransform>()->sizeDelta = {800, 600};
    Canvas* c = root->AddComponent<Canvas>();
    c->renderMode = GetParam().mode;
    c->worldCamera = cam;
    c->planeDistance = 10;
    c->sortingOrder = 5;
    if (GetParam().mode == CanvasRenderMode::WorldSpace) root->transform.SetLocalScale({0.01f, 0.01f, 0.01f});
    SceneObject* w = SceneObject::Create("Wheel", &root->transform);
    w->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    w->AddComponent<Image>();
    auto* trigger = w->AddComponent<EventTrigger>();
    Camera* seen = nullptr;
    Vector2 centre;
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& e) {
        seen = e.PressEventCamera();
        centre = RectTransformUtility::WorldToScreenPoint(seen, w->transform.Position());
    });
    EventSystem::LayoutAll();
    // Find the widget's screen rectangle through the camera, then press inside and outside it.
    Vector3 corners[4];
    w->GetComponent<RectTransform>()->GetWorldCorners(corners);
    const Vector3 lo = cam->WorldToScreenPoint(corners[0]), hi = cam->WorldToScreenPoint(corners[2]);
    ASSERT_LT(lo.x, hi.x);
    Input::InjectTouch(1, Began, {hi.x + 5, (lo.y + hi.y) * 0.5f});
    Frame();
    EXPECT_EQ(seen, nullptr);
    Input::InjectTouch(1, Ended, {hi.x + 5, (lo.y + hi.y) * 0.5f});
    Frame();
    Input::InjectTouch(1, Began, {hi.x - 5, (lo.y + hi.y) * 0.5f});
    Frame();
    EXPECT_EQ(seen, cam);
    EXPECT_NEAR(centre.x, 400, 0.5f);
    EXPECT_NEAR(centre.y, 300, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, CanvasModes,
                         ::testing::Values(CanvasModeCase{"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                                           CanvasModeCase{"WorldSpace", CanvasRenderMode::WorldSpace}),
                         [](const ::testing::TestParamInfo<CanvasModeCase>& p) { return std::string(p.param.name); });

}  // namespace
