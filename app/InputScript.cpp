/*
 * Turns a line-based script into a list of commands and plays it into the engine, with one call of
 * Step per frame. Load reads the text and hands it to Parse, which gives up on the first bad line,
 * so playback starts only from a fully parsed script. Step offers the current command to Run;
 * false holds the script there until the next call, true moves it on and restarts the wait clock.
 * Touches leave through Input::InjectTouch, while arrays indexed by finger keep positions and down
 * states between commands. Errors during playback go through Fail, whose flag ends the loop in
 * Step.
 */
#include "app/InputScript.h"

#include <sstream>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "voxel/shardel/VoxelObject.h"
#include "world/player/PlayerManager.h"

namespace app {

using namespace engine;

namespace {

constexpr float kSceneTimeout = 30;  // seconds
// Parse checks finger numbers against this, and Run then indexes downAt, at and down without
// another check, so it must not exceed the length of those arrays.
constexpr int kFingers = 10;
constexpr long long kFingerBase = 9000;  // device ids of scripted fingers

// Returns what is left of the line after the words already read, trimmed at both ends but with
// inner spaces kept: "tap  Play Button " yields "Play Button". The carriage return of a CRLF file
// is trimmed from the end of a name too, or the name would not match its object.
std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    const size_t first = rest.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const size_t last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}

/// The screen pixel at the centre of the UI object named `name`.
std::optional<Vector2> CentreOf(const std::string& name) {
    // A missing object and one without a RectTransform both give nullopt, which Run reports as a
    // failed command.
    SceneObject* o = FindObject(name);
    if (!o) return std::nullopt;
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even when the
    // rectangle is rotated.
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Canvas* canvas = o->GetComponentInParent<Canvas>();
    return RectTransformUtility::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, centre);
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path) {
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        Log::Error("script: cannot read {0}", path);
        return std::nullopt;
    }
    return Parse(*text);
}

std::optional<InputScript> InputScript::Parse(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++number;
        // The cut is made wherever '#' stands, so object names and paths cannot contain one.
        if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream in(raw);
        std::string word;
        if (!(in >> word)) continue;
        Command c;
        c.line = number;
        bool ok = true;
        if (word == "wait") {
            c.op = Op::Wait;
            ok = static_cast<bool>(in >> c.seconds) && c.seconds >= 0;
        } else if (word == "wait-scene") {
            c.op = Op::WaitScene;
            c.name = Rest(in);
            ok = !c.name.empty();
        } else if (word == "tap") {
            c.op = Op::Tap;
            c.name = Rest(in);
            ok = !c.name.empty();
        } else if (word == "press") {
            c.op = Op::Press;
            ok = static_cast<bool>(in >> c.finger);
            c.name = Rest(in);
            ok = ok && !c.name.empty();
        } else if (word == "press-at") {
            c.op = Op::PressAt;
            ok = static_cast<bool>(in >> c.finger >> c.point.x >> c.point.y);
        } else if (word == "move") {
            c.op = Op::Move;
            ok = static_cast<bool>(in >> c.finger >> c.point.x >> c.point.y);
        } else if (word == "release") {
            c.op = Op::Release;
            ok = static_cast<bool>(in >> c.finger);
        } else if (word == "report") {
            c.op = Op::Report;
        } else if (word == "voxels") {
            c.op = Op::Voxels;
            // An empty name is valid here, unlike for the other named commands: it makes Run total
            // all voxel objects.
            c.name = Rest(in);
        } else if (word == "screenshot") {
            c.op = Op::Screenshot;
            c.name = Rest(in);
            ok = !c.name.empty();
        } else if (word == "quit") {
            c.op = Op::Quit;
        } else {
            ok = false;
        }
        // Commands without a finger keep the default 0 and pass, so one check serves them all;
        // "release 10" is refused here.
        if (ok && (c.finger < 0 || c.finger >= kFingers)) ok = false;
        if (!ok) {
            Log::Error("script: line {0} is not a command: {1}", number, raw);
            return std::nullopt;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

void InputScript::Step(float realDelta) {
    // A tap spans two steps: the first injects Began and returns, this one injects Ended and
    // returns, and the command after the tap runs on the third.
    if (pendingLift >= 0) {
        Input::InjectTouch(kFingerBase + pendingLift, TouchPhase::Ended, at[pendingLift]);
        down[pendingLift] = false;
        pendingLift = -1;
        return;  // the lift gets a frame of its own
    }
    waited += realDelta;
    // Commands that finish at once share a step, so a press and the move after it are both
    // injected before the same frame.
    while (!Done()) {
        if (!Run(commands[next])) return;
        ++next;
        // Surplus time is dropped, not carried over: with steps of 0.06 s, two waits of 0.1 s each
        // take two steps, 0.24 s in all.
        waited = 0;
        if (pendingLift >= 0) return;
    }
}

bool InputScript::Run(const Command& c) {
    switch (c.op) {
        case Op::Wait:
            // The tolerance absorbs rounding in the summed deltas; without it, a wait of 0.1 at
            // 1/60 s per step could need a seventh step instead of six.
            return waited >= c.seconds - 1e-4f;
        case Op::WaitScene:
            if (SceneManager::ActiveScene().Name() == c.name) return true;
            if (waited > kSceneTimeout) Fail(c, "scene '" + c.name + "' never became active");
            return false;
        case Op::Tap:
        case Op::Press: {
            std::optional<Vector2> centre = CentreOf(c.name);
            if (!centre) {
                Fail(c, "no UI object named '" + c.name + "'");
                return true;
            }
            // A tap borrows finger 0 and so shares its state with "press 0".
            const int finger = c.op == Op::Tap ? 0 : c.finger;
            downAt[finger] = at[finger] = *centre;
            down[finger] = true;
            Input::InjectTouch(kFingerBase + finger, TouchPhase::Began, *centre);
            if (c.op == Op::Tap) pendingLift = finger;
            return true;
        }
        case Op::PressAt: {
            // For example, 0.5 0.25 on a 1280 x 576 screen becomes the pixel (640, 144).
            const Vector2 point{c.point.x * static_cast<float>(Screen::Width()),
                                c.point.y * static_cast<float>(Screen::Height())};
            downAt[c.finger] = at[c.finger] = point;
            down[c.finger] = true;
            Input::InjectTouch(kFingerBase + c.finger, TouchPhase::Began, point);
            return true;
        }
        case Op::Move:
            if (!down[c.finger]) {
                Fail(c, "finger " + std::to_string(c.finger) + " is not down");
                return true;
            }
            // The offset counts from the touch-down point, not the last position: a move of 10 and
            // then one of 20 ends 20 pixels away, not 30.
            at[c.finger] = downAt[c.finger] + c.point;
            Input::InjectTouch(kFingerBase + c.finger, TouchPhase::Moved, at[c.finger]);
            return true;
        case Op::Release:
            // Lifting a finger that is not down passes quietly, whereas moving one fails the
            // script.
            if (down[c.finger]) Input::InjectTouch(kFingerBase + c.finger, TouchPhase::Ended, at[c.finger]);
            down[c.finger] = false;
            return true;
        case Op::Report: {
            const std::string& scene = SceneManager::ActiveScene().Name();
            if (SceneObject* player = FindWithTag("Player")) {
                const PlayerManager* manager = player->GetComponent<PlayerManager>();
                Log::Info("script: player at {0} in {1} health {2}", player->transform.Position(), scene,
                          manager ? manager->_health : -1.0f);
            } else
                Log::Info("script: no player in {0}", scene);
            return true;
        }
        case Op::Voxels:
            if (c.name.empty()) {
                const std::vector<Shardel::VoxelObject*> all = FindObjectsOfType<Shardel::VoxelObject>();
                long long total = 0;
                for (Shardel::VoxelObject* v : all) total += v->GetVoxelCount();
                Log::Info("script: voxels of all buildings {0} in {1}", total, all.size());
            } else if (SceneObject* o = FindObject(c.name); o && o->GetComponent<Shardel::VoxelObject>()) {
                Log::Info("script: voxels of {0} {1}", c.name, o->GetComponent<Shardel::VoxelObject>()->GetVoxelCount());
            } else
                Fail(c, "no voxel object named '" + c.name + "'");
            return true;
        case Op::Screenshot:
            if (!Graphics::SaveScreenshot(c.name)) Fail(c, "cannot write " + c.name);
            return true;
        case Op::Quit:
            quit = true;
            return true;
    }
    return true;
}

// Only logs and sets the flag; Run still returns normally, and the loop in Step stops because Done
// sees the flag.
void InputScript::Fail(const Command& c, const std::string& why) {
    Log::Error("script: line {0}: {1}", c.line, why);
    failed = true;
}

}  // namespace app
