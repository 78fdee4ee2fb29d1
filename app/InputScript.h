#pragma once
// A scripted player for headless runs: timed touches on named UI objects, waits for scenes, position reports.
//
// One command per line; '#' starts a comment. Commands run in order; a wait holds the ones after it.
//   wait SECONDS            real seconds of frames
//   wait-scene NAME         until the active scene is NAME (fails after 30 s)
//   tap OBJECT              finger down at the centre of the UI object named OBJECT, up on the next frame
//   press FINGER OBJECT     finger FINGER (0..9) down at the centre of OBJECT
//   press-at FINGER X Y     finger down at (X, Y), fractions of the screen from the bottom left
//   move FINGER DX DY       move the finger to DX, DY pixels from where it went down (y up)
//   release FINGER          lift the finger
//   report                  log "script: player at (x, y, z) in SCENE health H" (the object tagged "Player";
//                           H is -1 without a PlayerManager), or "script: no player in SCENE"
//   voxels [OBJECT]         log "script: voxels of OBJECT N" (the active voxels of the Shardel voxel object on
//                           the object named OBJECT; fails without one), or without a name
//                           "script: voxels of all buildings N in B" (every Shardel voxel object of the scene)
//   screenshot PATH         save the last frame as a PNG picture
//   quit                    end the run
// Object names may contain spaces: everything after the command (and the finger) is the name.
// Threading: main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace app {

class InputScript {
public:
    /// Reads a script file; nullopt (logged) when it cannot be read or a line is malformed.
    [[nodiscard]] static std::optional<InputScript> Load(const std::string& path);
    /// Parses script text; nullopt (logged) on a malformed line.
    [[nodiscard]] static std::optional<InputScript> Parse(const std::string& text);

    /// Runs the commands that are due; call once before each frame with the frame's real delta.
    void Step(float realDelta);
    /// Every command ran, or the script failed or asked to quit.
    bool Done() const { return next >= commands.size() || failed || quit; }
    bool Failed() const { return failed; }
    bool QuitRequested() const { return quit; }

private:
    enum class Op { Wait, WaitScene, Tap, Press, PressAt, Move, Release, Report, Voxels, Screenshot, Quit };
    struct Command {
        Op op = Op::Wait;
        int line = 0;
        float seconds = 0;
        int finger = 0;
        engine::Vector2 point;
        std::string name;
    };
    /// Runs one command; false when it has to wait.
    bool Run(const Command& c);
    void Fail(const Command& c, const std::string& why);

    std::vector<Command> commands;
    size_t next = 0;
    float waited = 0;                 // real seconds the current wait has run
    engine::Vector2 downAt[10];       // where each finger went down
    engine::Vector2 at[10];           // where each finger is now
    bool down[10] = {};
    int pendingLift = -1;             // finger a tap lifts on the next step
    bool failed = false;
    bool quit = false;
};

}  // namespace app
