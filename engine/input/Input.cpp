/*
 * Turns keyboard, mouse, text and touch events into per-frame input state. SDL events and injected
 * ones go through the same Inject calls into one queue, and nothing is visible until Update
 * applies that queue in order. The left mouse button acts as a finger, so touch code also works
 * with a mouse, and a held key can pin that finger to allow a second one. Update first retires old
 * fingers and clears one-frame flags, then polls, applies events and publishes the touch list that
 * the getters read until the next Update.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <variant>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct KeyEvent {
    KeyCode key;
    bool down;
};
struct MouseMoveEvent {
    Vector2 position;
};
struct MouseButtonEvent {
    int button;
    bool down;
};
struct ScrollEvent {
    Vector2 delta;
};
struct TextEvent {
    std::string text;
};
struct TouchEvent {
    long long device;
    TouchPhase phase;
    Vector2 position;
};
struct QuitEvent {};
using InputEvent = std::variant<KeyEvent, MouseMoveEvent, MouseButtonEvent, ScrollEvent, TextEvent, TouchEvent, QuitEvent>;

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

// A finger as input tracks it: the public Touch plus where it came from.
struct Finger {
    Touch touch;
    Vector2 startOfFrame;     // position at the start of this frame
    bool fromMouse = false;   // driven by the mouse
    bool pinned = false;      // held by the second-finger key
    long long device = -1;    // the touch screen's id, for screen fingers
    bool endPending = false;  // lifted in the frame it went down: ends next frame
};

class InputHook final : public FrameHook {
public:
    void Input() override { engine::Input::Update(); }
    int Order() const override { return -100; }
};

// Held flags last until a release, while down and up flags last one frame. `fingers` is the
// working list and `touches` the public copy rebuilt at the end of Update.
struct State {
    InputHook hook;
    bool hooked = false;
    bool poll = false;
    std::vector<InputEvent> queue;
    std::vector<InputEvent> applying;
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    Vector2 mouse;
    Vector2 scroll;
    std::string text;
    std::vector<Finger> fingers;
    std::vector<Touch> touches;
    KeyCode secondFingerKey = KeyCode::LeftShift;
    bool quit = false;
};

State& S() {
    // Allocated once and never deleted, so it stays usable while other static objects are being
    // destroyed.
    static State* s = new State();
    return *s;
}

// Returns the lowest id not in use: with 0 and 2 taken it gives 1. An ended finger keeps its id
// until the next Update removes it.
int FreeId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const Finger& f : S().fingers) used |= f.touch.fingerId == id;
        if (!used) return id;
    }
}

void Begin(Vector2 position, bool fromMouse, long long device) {
    Finger f;
    f.touch.fingerId = FreeId();
    f.touch.position = position;
    f.touch.phase = TouchPhase::Began;
    f.startOfFrame = position;
    f.fromMouse = fromMouse;
    f.device = device;
    S().fingers.push_back(f);
}

void MoveTo(Finger& f, Vector2 position) { f.touch.position = position; }

// A finger lifted in the frame it began must still be seen as Began. A quick tap therefore reads
// Began in one frame, Ended in the next, and is gone in the third.
void End(Finger& f, TouchPhase how) {
    if (f.touch.phase == TouchPhase::Began) f.endPending = true;
    else f.touch.phase = how;
    // Cutting the tie to the mouse here lets a new press in the same frame start its own finger.
    f.fromMouse = false;
    f.pinned = false;
}

Finger* MouseFinger() {
    for (Finger& f : S().fingers)
        if (f.fromMouse && !f.endPending && f.touch.phase != TouchPhase::Ended) return &f;
    return nullptr;
}

void Apply(const InputEvent& e) {
    State& s = S();
    if (const auto* k = std::get_if<KeyEvent>(&e)) {
        const int i = static_cast<int>(k->key);
        // Out-of-range codes and repeats of the current state are dropped, so down and up mark
        // real changes. A press and release within one frame sets both flags and leaves the key
        // not held.
        if (i <= 0 || i >= kKeys || s.held[i] == k->down) return;
        s.held[i] = k->down;
        (k->down ? s.down : s.up)[i] = true;
        if (k->key != s.secondFingerKey) return;
        if (k->down) {
            // Pinning leaves the finger where it is: mouse moves and the button release no longer
            // find it, and the next left press begins a second finger. It ends when the key is
            // released.
            if (Finger* f = MouseFinger()) {
                f->fromMouse = false;
                f->pinned = true;
            }
        } else {
            for (Finger& f : s.fingers)
                if (f.pinned) End(f, TouchPhase::Ended);
        }
    } else if (const auto* m = std::get_if<MouseMoveEvent>(&e)) {
        s.mouse = m->position;
        if (Finger* f = MouseFinger()) MoveTo(*f, m->position);
    } else if (const auto* b = std::get_if<MouseButtonEvent>(&e)) {
        if (b->button < 0 || b->button >= kButtons || s.buttonHeld[b->button] == b->down) return;
        s.buttonHeld[b->button] = b->down;
        (b->down ? s.buttonDown : s.buttonUp)[b->button] = true;
        // The other buttons set their flags but drive no finger.
        if (b->button != 0) return;
        // The press event carries no position, so the finger starts at the last mouse position
        // applied.
        if (b->down) Begin(s.mouse, true, -1);
        else if (Finger* f = MouseFinger()) End(*f, TouchPhase::Ended);
    } else if (const auto* sc = std::get_if<ScrollEvent>(&e)) {
        s.scroll += sc->delta;
    } else if (const auto* t = std::get_if<TextEvent>(&e)) {
        s.text += t->text;
    } else if (const auto* te = std::get_if<TouchEvent>(&e)) {
        if (te->phase == TouchPhase::Began) {
            Begin(te->position, false, te->device);
            return;
        }
        for (Finger& f : s.fingers) {
            // A device id may come back while its earlier finger is still waiting to leave, so
            // finished fingers are passed over and the update reaches the live one.
            if (f.device != te->device || f.fromMouse || f.endPending || f.touch.phase == TouchPhase::Ended ||
                f.touch.phase == TouchPhase::Canceled)
                continue;
            // The position is updated before the end is handled, so the last touch point is kept.
            MoveTo(f, te->position);
            if (te->phase == TouchPhase::Ended || te->phase == TouchPhase::Canceled) End(f, te->phase);
            break;
        }
    } else if (std::holds_alternative<QuitEvent>(e)) {
        s.quit = true;
    }
}

KeyCode FromSdl(SDL_Keycode k) {
    // Letters, digits and function keys map by offset, which needs KeyCode to keep each of these
    // runs contiguous and in order: SDLK_c is 2 past SDLK_a and so becomes A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// Window points to drawable pixels with y up.
Vector2 ToPixels(Uint32 windowId, float x, float y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    // With no such window there is no size to work with, so the point is returned unscaled and
    // unflipped.
    if (!w) return {x, y};
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
    // In an 800x600 window with a 1600x1200 drawable, the point (100, 50) becomes (200, 1100).
    return {x * sx, static_cast<float>(dh) - y * sy};
}

// SDL gives finger positions as fractions of the window with y down: (0.25, 0.25) on a 1600x1200
// drawable becomes (400, 900). Without a current window the size stays 1x1 and the result remains
// a fraction.
Vector2 FingerToPixels(float nx, float ny) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    int dw = 1, dh = 1;
    if (w) SDL_GL_GetDrawableSize(w, &dw, &dh);
    return {nx * static_cast<float>(dw), (1.0f - ny) * static_cast<float>(dh)};
}

void PollSdl() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Input::InjectQuit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped here; repeated characters still arrive through the text
                // events.
                if (!e.key.repeat) Input::InjectKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
            case SDL_MOUSEMOTION:
                // Mouse events that SDL derives from touches are skipped, or one touch would show
                // up as two fingers.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::InjectMouseMove(ToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // Every button other than left and right is reported as 2, the middle one and any
                // extra buttons alike.
                const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                // The move is queued before the button so that a finger begun by this press starts
                // at the click's own position.
                Input::InjectMouseMove(ToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: Input::InjectScroll({e.wheel.preciseX, e.wheel.preciseY}); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const TouchPhase p = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
                Input::InjectTouch(static_cast<long long>(e.tfinger.fingerId), p, FingerToPixels(e.tfinger.x, e.tfinger.y));
                break;
            }
            default: break;
        }
    }
}

}  // namespace

void Input::Init(bool pollSdl) {
    State& s = S();
    s.poll = pollSdl;
    // Asks SDL not to derive mouse events from touches, since those arrive as finger events
    // already.
    if (pollSdl) SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Init may be called again to change polling; the flag keeps the hook from being added twice.
    if (!s.hooked) Engine::AddHook(&s.hook);
    s.hooked = true;
}

void Input::Shutdown() {
    State& s = S();
    if (s.hooked) Engine::RemoveHook(&s.hook);
    s.hooked = false;
    s.poll = false;
    Reset();
}

// Clears all input state and any queued events, but leaves the hook and the polling mode as they
// are.
void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.held = {};
    s.down = {};
    s.up = {};
    s.buttonHeld = {};
    s.buttonDown = {};
    s.buttonUp = {};
    s.mouse = {};
    s.scroll = {};
    s.text.clear();
    s.fingers.clear();
    s.touches.clear();
    s.secondFingerKey = KeyCode::LeftShift;
    s.quit = false;
}

void Input::Update() {
    State& s = S();
    // Last frame's ends leave; the rest start the frame unmoved.
    std::erase_if(s.fingers, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : s.fingers) {
        f.startOfFrame = f.touch.position;
        // An end held over from last frame is reported now, and the finger is removed by the next
        // Update.
        if (f.endPending) {
            f.endPending = false;
            f.touch.phase = TouchPhase::Ended;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }
    s.down = {};
    s.up = {};
    s.buttonDown = {};
    s.buttonUp = {};
    s.scroll = {};
    s.text.clear();

    // Polling appends to the same queue, so events injected since the last Update are applied
    // before the new SDL ones.
    if (s.poll) PollSdl();
    // Swapping empties the queue while both vectors keep their storage for later frames.
    s.applying.swap(s.queue);
    for (const InputEvent& e : s.applying) Apply(e);
    s.applying.clear();

    s.touches.clear();
    for (Finger& f : s.fingers) {
        // The delta is the net movement of the frame: from (10, 10) to (14, 10) and then (12, 10)
        // gives (2, 0). A finger that moves and returns to its start stays Stationary.
        f.touch.deltaPosition = f.touch.position - f.startOfFrame;
        if (f.touch.phase == TouchPhase::Stationary && f.touch.deltaPosition.SqrMagnitude() > 0)
            f.touch.phase = TouchPhase::Moved;
        // A new finger reports no movement, even if it moved after touching down in the same
        // frame; its position is still the latest one.
        if (f.touch.phase == TouchPhase::Began) f.touch.deltaPosition = Vector2::zero;
        s.touches.push_back(f.touch);
    }
}

int Input::TouchCount() { return static_cast<int>(S().touches.size()); }
// The reference points into the list that Update rebuilds, so copy the touch to keep it longer. A
// bad index logs a warning and yields a canceled touch with id -1.
const Touch& Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index >= 0 && static_cast<size_t>(index) < t.size()) return t[static_cast<size_t>(index)];
    static const Touch none{-1, {}, {}, TouchPhase::Canceled};
    Log::Warning("Input.GetTouch({0}) with {1} touches", index, t.size());
    return none;
}
std::span<const Touch> Input::Touches() { return S().touches; }

// The modulo maps KeyCode::Count to slot 0, which Apply never sets, so it reads as not held.
bool Input::GetKey(KeyCode key) { return S().held[static_cast<int>(key) % kKeys]; }
bool Input::GetKeyDown(KeyCode key) { return S().down[static_cast<int>(key) % kKeys]; }
bool Input::GetKeyUp(KeyCode key) { return S().up[static_cast<int>(key) % kKeys]; }
const std::string& Input::InputString() { return S().text; }

Vector3 Input::MousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().buttonHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().buttonDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().buttonUp[b]; }
Vector2 Input::MouseScrollDelta() { return S().scroll; }

KeyCode Input::SecondFingerKey() { return S().secondFingerKey; }
void Input::SetSecondFingerKey(KeyCode key) { S().secondFingerKey = key; }
// Once set, the request stays until Reset.
bool Input::QuitRequested() { return S().quit; }

// The Inject calls only queue events; a getter shows their effect after the next Update.
void Input::InjectKey(KeyCode key, bool down) { S().queue.emplace_back(KeyEvent{key, down}); }
void Input::InjectMouseMove(Vector2 position) { S().queue.emplace_back(MouseMoveEvent{position}); }
void Input::InjectMouseButton(int button, bool down) { S().queue.emplace_back(MouseButtonEvent{button, down}); }
void Input::InjectScroll(Vector2 delta) { S().queue.emplace_back(ScrollEvent{delta}); }
// The text is copied, so the caller's buffer need not outlive the call.
void Input::InjectText(std::string_view text) { S().queue.emplace_back(TextEvent{std::string(text)}); }
void Input::InjectTouch(long long deviceFinger, TouchPhase phase, Vector2 position) {
    S().queue.emplace_back(TouchEvent{deviceFinger, phase, position});
}
void Input::InjectQuit() { S().queue.emplace_back(QuitEvent{}); }

}  // namespace engine
