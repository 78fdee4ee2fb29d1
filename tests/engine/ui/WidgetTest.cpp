// Widgets: slider values and events, click bindings with arguments (also on copies), toggles, input fields
// whose handlers rewrite the text, scroll views.
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTest.h"

namespace {

using namespace engine;

// Drives sliders, buttons, toggles, input fields and a scroll view, then checks both the widget's
// state and the calls its events made. Widgets are built with Widget() on the 800x600 overlay
// canvas, so touch positions can be compared directly with widget rectangles. Injected touches,
// text and keys are followed by Frame(), which lets the event system act on them before the
// checks; setters called from code show their effect without a frame. Event handlers log into
// local vectors or a Receiver, so the tests verify how often and in what order an event fired as
// well as its value.
class Widgets : public vs::test::UiTest {};

// --- Slider -------------------------------------------------------------------------------------------------

struct SliderCase {
    float min, max;
    bool whole;
    float set;
    float expected;   // clamped, rounded when whole
    bool notifies;    // from the starting value `min`
};

class SliderSet : public Widgets, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderSet, SettingTheValueFromCodeClampsRoundsAndRaisesTheEventOnChange) {
    const SliderCase& c = GetParam();
    Slider* s = Widget("Slider", {100, 100}, {200, 20})->AddComponent<Slider>();
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    // Puts the slider at the low end before the listener exists, so whether `notifies` holds
    // depends only on the move from `min` to the value set below.
    s->SetValueWithoutNotify(c.min);
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->Value(), c.expected);
    EXPECT_EQ(seen, c.notifies ? std::vector<float>{c.expected} : std::vector<float>{});
    // The raw input is repeated, not the result: 7 on a 0..1 slider clamps to 1 again, which
    // equals the current value.
    s->SetValue(c.set);  // the same value again: no event
    EXPECT_EQ(seen.size(), c.notifies ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderSet,
                         ::testing::Values(SliderCase{0, 1, false, 0.25f, 0.25f, true},
                                           SliderCase{0, 1, false, 7, 1, true},
                                           SliderCase{0, 1, false, -3, 0, false},  // clamps to where it is
                                           SliderCase{1, 10, true, 4.6f, 5, true},
                                           SliderCase{1, 10, true, 1.4f, 1, false},
                                           SliderCase{-5, 5, false, 2.5f, 2.5f, true}));

TEST_F(Widgets, SliderFollowsThePointerAndMovesItsFillAndHandle) {
    SceneObject* o = Widget("Slider", {100, 100}, {200, 20});
    SceneObject* area = Widget("Area", {0, 0}, {0, 0}, o);
    // Anchors from 0 to 1 with zero extra size stretch the area over the whole slider, 200 px wide
    // from x = 100.
    area->GetComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    SceneObject* fill = Widget("Fill", {0, 0}, {0, 0}, area);
    SceneObject* handle = Widget("Handle", {0, 0}, {10, 0}, area);
    Slider* s = o->AddComponent<Slider>();
    s->fillRect = fill->GetComponent<RectTransform>();
    s->handleRect = handle->GetComponent<RectTransform>();
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });
    // The touch lands on a child image without handlers, so the press walks up to the slider. The
    // slider keeps its default range, where the fraction along the track is the value itself.
    Input::InjectTouch(1, TouchPhase::Began, {250, 110});  // 150 of 200 px along
    Frame();
    EXPECT_FLOAT_EQ(s->Value(), 0.75f);
    // The fill grows by moving its right anchor to the value's fraction; the handle's left anchor
    // moves to the same fraction.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->GetComponent<RectTransform>()->anchorMin.x, 0.75f);
    // (120 - 100) / 200 = 0.1. At y = 140 the finger is above the slider's 100..120 span, yet the
    // drag stays with the widget that was pressed.
    Input::InjectTouch(1, TouchPhase::Moved, {120, 140});  // 20 px along; height does not matter
    Frame();
    EXPECT_FLOAT_EQ(s->Value(), 0.1f);
    Input::InjectTouch(1, TouchPhase::Moved, {20, 110});  // past the start
    Frame();
    EXPECT_FLOAT_EQ(s->Value(), 0.0f);
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.1f, 0.0f}));
    // Switched off while the finger is still down: x = 300 would otherwise give the full value of
    // 1, so an unchanged 0 shows the running drag is ignored too.
    s->interactable = false;
    Input::InjectTouch(1, TouchPhase::Moved, {300, 110});
    Frame();
    EXPECT_FLOAT_EQ(s->Value(), 0.0f);
}

// --- Button bindings ------------------------------------------------------------------------------------------

class Receiver : public Behaviour<Receiver> {
public:
    // The Take methods append instead of overwriting, so a test sees the bound value and also how
    // many times the binding ran.
    void TakeInt(int v) { ints.push_back(v); }
    void TakeBool(bool v) { bools.push_back(v); }
    void TakeText(const std::string& v) { texts.push_back(v); }
    void TakeObject(SceneObject* o) { objects.push_back(o); }
    void Poke() { ++pokes; }
    std::vector<int> ints;
    std::vector<bool> bools;
    std::vector<std::string> texts;
    std::vector<SceneObject*> objects;
    int pokes = 0;
};

TEST_F(Widgets, ClickBindingsCarryTheirArgument) {
    SceneObject* panel = Widget("Panel", {0, 0}, {800, 600});
    Receiver* r = panel->AddComponent<Receiver>();
    SceneObject* templateObject = SceneObject::Create("Template");
    SceneObject* b = Widget("Button", {100, 100}, {100, 50}, panel);
    Button* button = b->AddComponent<Button>();
    // Target, method and argument are fixed here; the click itself supplies no value, which lets
    // one event call methods with different parameter types.
    button->onClick.Add(Bind(r, &Receiver::TakeInt, 3));
    button->onClick.Add(Bind(r, &Receiver::TakeBool, false));
    button->onClick.Add(Bind(r, &Receiver::TakeText, std::string("f")));
    button->onClick.Add(Bind(r, &Receiver::TakeObject, templateObject));
    button->onClick.Add(Bind(r, &Receiver::Poke));

    Input::InjectTouch(1, TouchPhase::Began, {150, 120});
    Frame();
    EXPECT_TRUE(r->ints.empty());  // a click is down and up
    Input::InjectTouch(1, TouchPhase::Ended, {150, 120});
    Frame();
    button->onClick.Invoke();      // raised from code: the same bindings, as a tap
    EXPECT_EQ(r->ints, (std::vector<int>{3, 3}));
    EXPECT_EQ(r->bools, (std::vector<bool>{false, false}));
    EXPECT_EQ(r->texts, (std::vector<std::string>{"f", "f"}));
    EXPECT_EQ(r->objects, (std::vector<SceneObject*>{templateObject, templateObject}));
    EXPECT_EQ(r->pokes, 2);
}

TEST_F(Widgets, ACopiedButtonCallsTheCopiedTargetAndAMissingTargetIsSkipped) {
    SceneObject* panel = Widget("Panel", {0, 0}, {400, 600});
    Receiver* original = panel->AddComponent<Receiver>();
    SceneObject* outside = SceneObject::Create("Outside");
    Receiver* shared = outside->AddComponent<Receiver>();
    Button* button = Widget("Button", {100, 100}, {100, 50}, panel)->AddComponent<Button>();
    button->onClick.Add(Bind(original, &Receiver::TakeInt, 1));
    button->onClick.Add(Bind(shared, &Receiver::TakeInt, 2));

    // Copies the panel together with its Receiver and button. The first binding points inside the
    // copied hierarchy, the second at an object beyond it.
    SceneObject* copy = Instantiate(*panel, &canvas->transform);
    // The copied button now spans 500..600 across, so the touch at x = 550 reaches it and not the
    // original at 100..200.
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({400, 0});  // the copy covers the right half
    Receiver* copied = copy->GetComponent<Receiver>();
    Input::InjectTouch(1, TouchPhase::Began, {550, 120});
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, {550, 120});
    Frame();
    EXPECT_TRUE(original->ints.empty());
    EXPECT_EQ(copied->ints, std::vector<int>{1});   // inside the copy: rewritten
    EXPECT_EQ(shared->ints, std::vector<int>{2});   // outside: the same target

    // Removes the target at once, before the next tap. `shared` dangles from here on and must not
    // be read again.
    DestroyImmediate(outside);
    Input::InjectTouch(1, TouchPhase::Began, {550, 120});
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, {550, 120});
    Frame();
    // The second tap adds another 1: the binding whose target is gone does not keep the live one
    // from running.
    EXPECT_EQ(copied->ints, (std::vector<int>{1, 1}));
}

// --- Toggle -----------------------------------------------------------------------------------------------------

TEST_F(Widgets, ToggleFlipsOnClickShowsItsMarkAndReportsChangesOnly) {
    SceneObject* o = Widget("Toggle", {100, 100}, {40, 40});
    Image* mark = Widget("Check", {5, 5}, {30, 30}, o)->GetComponent<Image>();
    // The touch at (110, 110) lies within the mark's 105..135 square; with hits off, the toggle's
    // own image receives it.
    mark->raycastTarget = false;
    Toggle* t = o->AddComponent<Toggle>();
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.Add([&](bool v) { seen.push_back(v); });
    // Must raise nothing, or the log checked at the end would start with an extra true.
    t->SetIsOn(true);  // already on
    Input::InjectTouch(1, TouchPhase::Began, {110, 110});
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, {110, 110});
    Frame();
    EXPECT_FALSE(t->IsOn());
    EXPECT_FALSE(mark->Enabled());
    t->SetIsOn(true);
    EXPECT_TRUE(mark->Enabled());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// --- Input field -----------------------------------------------------------------------------------------------

TEST_F(Widgets, InputFieldTakesTypedTextAndAFilterInItsHandlerSettles) {
    SceneObject* o = Widget("Field", {100, 100}, {300, 40});
    Text* label = Widget("Text", {0, 0}, {300, 40}, o)->AddComponent<Text>();
    InputField* field = o->AddComponent<InputField>();
    field->textComponent = label;
    field->characterLimit = 6;
    std::vector<std::string> changes, ends;
    // Keeps only Latin letters: it sets the text again from inside the handler.
    field->onValueChanged.Add([&](const std::string& s) {
        // Logged before filtering, so the list shows the raw text first and the filtered text from
        // the nested call after it.
        changes.push_back(s);
        std::string latin;
        for (char c : s)
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) latin += c;
        // Setting different text raises the event again from inside this handler. For "ab1c" the
        // nested call receives "abc", filters it to the same "abc", and the unchanged text raises
        // nothing more, which ends the recursion.
        field->SetText(latin);
    });
    field->onEndEdit.Add([&](const std::string& s) { ends.push_back(s); });

    // A full tap gives the field focus, which it needs before typed text reaches it.
    Input::InjectTouch(1, TouchPhase::Began, {150, 120});
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, {150, 120});
    Frame();
    ASSERT_TRUE(field->IsFocused());
    Input::InjectText("ab1c");
    Frame();
    EXPECT_EQ(field->GetText(), "abc");
    EXPECT_EQ(label->text, "abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"ab1c", "abc"}));
    // Three letters are already there, so only "def" fits.
    Input::InjectText("defghij");  // past the limit of 6
    Frame();
    EXPECT_EQ(field->GetText(), "abcdef");
    Input::InjectKey(KeyCode::Backspace, true);
    Frame();
    Input::InjectKey(KeyCode::Backspace, false);
    EXPECT_EQ(field->GetText(), "abcde");
    // A press elsewhere ends the edit.
    Input::InjectTouch(1, TouchPhase::Began, {700, 500});
    // Nothing lies under (700, 500); the field spans 100..400 by 100..140. Losing focus this way
    // raises the end-edit event once, with the final text.
    Frame();
    Input::InjectTouch(1, TouchPhase::Ended, {700, 500});
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"abcde"});
    // Without focus, typed text leaves the field alone.
    Input::InjectText("zz");
    Frame();
    EXPECT_EQ(field->GetText(), "abcde");
}

// The handler appends a letter on each call ("a", "ax", "axx", ...), so the text never repeats and
// only a limit inside the field can stop the recursion. The test pins a bound of 20 calls, not the
// exact limit.
TEST_F(Widgets, InputFieldStopsHandlersThatNeverSettle) {
    InputField* field = Widget("Field", {100, 100}, {300, 40})->AddComponent<InputField>();
    int calls = 0;
    field->onValueChanged.Add([&](const std::string& s) {
        ++calls;
        field->SetText(s + "x");
    });
    field->SetText("a");
    EXPECT_LE(calls, 20);
    // More than one call proves that the handler really was re-entered, so the bound above is not
    // met trivially.
    EXPECT_GT(calls, 1);
}

// --- Scroll view ------------------------------------------------------------------------------------------------

TEST_F(Widgets, ScrollViewDragsItsContentWithinTheViewport) {
    // A 200x200 viewport at (100, 100) with 200x600 content, its top edge at the viewport's top.
    SceneObject* view = Widget("View", {100, 100}, {200, 200});
    SceneObject* content = Widget("Content", {0, 0}, {200, 600}, view);
    // With anchors and pivot at the top left, position (0, 0) aligns the top edges and the
    // remaining 400 px hang below the viewport. A growing y moves the content up and reveals its
    // lower part.
    content->GetComponent<RectTransform>()->Set({0, 1}, {0, 1}, {0, 1}, {200, 600}, {0, 0});
    ScrollRect* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->horizontal = false;
    Frame();
    EXPECT_NEAR(scroll->NormalizedPosition().y, 1.0f, 1e-4f);  // showing the top
    Input::InjectTouch(1, TouchPhase::Began, {200, 150});
    Frame();
    Input::InjectTouch(1, TouchPhase::Moved, {230, 250});  // up 100 px (and sideways: not scrolled)
    Frame();
    EXPECT_EQ(content->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(0, 100));
    // The vertical position runs from 1 at the top to 0 at the bottom: 1 - 100 / 400 = 0.75.
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0.75f, 1e-4f);  // 100 of the 400 spare pixels
    // The finger is 750 px above where it went down, but the content can travel only 600 - 200 =
    // 400.
    Input::InjectTouch(1, TouchPhase::Moved, {230, 900});  // far past the bottom edge: clamped
    Frame();
    EXPECT_EQ(content->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(0, 400));
    Input::InjectTouch(1, TouchPhase::Ended, {230, 900});
    Frame();
    // Set from code after the finger lifts, so no drag competes with it: (1 - 0.5) * 400 = 200.
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_EQ(content->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(0, 200));
}

}  // namespace
