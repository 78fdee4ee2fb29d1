// The game executable: opens the window (or an offscreen surface with --headless), runs the build list from
// scene 0 at the target frame rate and quits cleanly when the window closes or after --frames N.
//
//   voxel-sandbox [--headless] [--frames N] [--screenshot PATH] [--scene NAME] [--seed N] [--data DIR]
//                 [--assets DIR] [--size WxH] [--script FILE]
// --script plays timed touches and reports from a file (see app/InputScript.h); its `quit` ends the run.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/InputScript.h"
#include "content/BuildList.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/ui/EventSystem.h"
#include "world/ui/URLOpener.h"

namespace {

// For screenshot, scene, data and script an empty string means not given; seed is optional instead
// because 0 is a usable seed.
struct Options {
    bool headless = false;
    int frames = -1;  // -1: until the window closes
    std::string screenshot;
    std::string scene;
    std::optional<uint32_t> seed;
    std::string data;
    std::string assets = VS_ASSETS_DIR;
    int width = 1280;
    int height = 576;
    std::string script;
};

// Succeeds only if the whole text is a number that fits T: "12x" stops at the x and fails, as do
// an empty text and an overflow.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

void Usage() {
    std::fprintf(stderr,
                 "usage: voxel-sandbox [--headless] [--frames N] [--screenshot PATH] [--scene NAME] [--seed N]\n"
                 "                     [--data DIR] [--assets DIR] [--size WxH] [--script FILE]\n");
}

std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    // Maps each plain text option to the field it fills; a new one needs only an entry here, a
    // field in Options and a mention in Usage.
    const std::pair<std::string_view, std::string*> texts[] = {
        {"--screenshot", &o.screenshot}, {"--scene", &o.scene}, {"--data", &o.data}, {"--assets", &o.assets},
        {"--script", &o.script}};
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;  // every other option takes a value
        // The next argument is taken as the value whatever it looks like, so "--scene --headless"
        // asks for a scene named "--headless".
        const std::string_view v = argv[++i];
        bool known = false;
        for (const auto& [name, field] : texts)
            if (a == name) {
                *field = v;
                known = true;
            }
        if (known) continue;
        if (a == "--frames") {
            // Negative counts are refused because -1 stands for no limit; 0 is accepted and loads
            // the scene without running a frame.
            if (!ParseNumber(v, o.frames) || o.frames < 0) return std::nullopt;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (!ParseNumber(v, s)) return std::nullopt;
            o.seed = s;
        } else if (a == "--size") {
            // Splits at the first x, so "640x360" gives 640 and 360, while "640x" and "1x2x3" fail
            // when the height is parsed.
            const size_t x = v.find('x');
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width <= 0 || o.height <= 0)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

// Tries XDG_DATA_HOME, then HOME, then the temporary directory; a variable that is set but empty
// counts as unset.
std::string DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/voxel-sandbox";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/voxel-sandbox";
    return (std::filesystem::temp_directory_path() / "voxel-sandbox").string();
}

}  // namespace

// Exit codes: 2 for a bad command line, script file or scene name, 1 for no graphics device or an
// unsaved final screenshot, 3 for a script that failed while playing.
int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) {
        Usage();
        return 2;
    }
    const Options& opt = *parsed;
    engine::Paths::SetAssets(opt.assets);
    engine::Paths::SetPersistentData(opt.data.empty() ? DefaultDataFolder() : opt.data);
    // Seeding comes before the first scene loads, so random draws made during loading follow the
    // seed too.
    if (opt.seed) engine::Random::InitState(*opt.seed);

    engine::GraphicsSettings gs;
    gs.width = opt.width;
    gs.height = opt.height;
    gs.headless = opt.headless;
    if (!engine::Graphics::Init(gs)) {
        engine::Log::Error("voxel-sandbox: no graphics device");
        return 1;
    }

    std::optional<app::InputScript> script;
    if (!opt.script.empty()) {
        script = app::InputScript::Load(opt.script);
        if (!script) {
            // Graphics is already up at this point, so each early return from here on has to shut
            // it down first.
            engine::Graphics::Shutdown();
            return 2;
        }
    }

    if (!opt.headless)
        URLOpener::SetBrowser([](std::string_view url) { return SDL_OpenURL(std::string(url).c_str()) == 0; });

    // Headless runs (tests, CI) keep the null audio device, which still advances playback.
    if (!opt.headless) (void)engine::Audio::UseSdlDevice();
    engine::Input::Init(!opt.headless);
    engine::EventSystem::Init();
    engine::SceneManager::SetBuildList(content::BuildList());
    int first = 0;
    if (!opt.scene.empty()) {
        first = engine::SceneManager::IndexOf(opt.scene);
        if (first < 0) {
            engine::Log::Error("voxel-sandbox: no scene named '{0}'", opt.scene);
            engine::Graphics::Shutdown();
            return 2;
        }
    }
    engine::SceneManager::LoadNow(first);
    // Fills in 60 only if no rate is set by now, so one chosen during scene loading is kept.
    if (engine::Time::TargetFrameRate() <= 0) engine::Time::SetTargetFrameRate(60);

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    int ran = 0;
    // Counts frames run, not passes of the loop: a pass that only sleeps goes round again without
    // touching ran.
    while (opt.frames < 0 || ran < opt.frames) {
        const int fps = engine::Time::TargetFrameRate();
        float delta = 1.0f / static_cast<float>(fps > 0 ? fps : 60);
        if (!opt.headless) {
            if (engine::Input::QuitRequested()) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            const double elapsed = static_cast<double>(now - last) / frequency;
            // Too early for the next frame: sleep off the remainder and measure again. The delay
            // is cut to whole milliseconds, so at 60 fps with 10 ms gone it asks for 6, and
            // further passes cover the rest. Because last is left alone, elapsed keeps growing
            // from the previous frame.
            if (fps > 0 && elapsed < 1.0 / fps) {
                SDL_Delay(static_cast<Uint32>((1.0 / fps - elapsed) * 1000.0));
                continue;
            }
            delta = static_cast<float>(elapsed);
            last = now;
        }
        // The script steps before the frame so that this frame can see the touches it injects; on
        // quit or failure the loop ends without running that frame.
        if (script) {
            script->Step(delta);
            if (script->QuitRequested() || script->Failed()) break;
        }
        // Headless runs advance a fixed step per frame so they repeat exactly.
        engine::Engine::Frame(delta);
        ++ran;
    }

    int rc = 0;
    // The picture has to be saved while graphics is still up, and a script failure then overrides
    // its exit code.
    if (!opt.screenshot.empty() && !engine::Graphics::SaveScreenshot(opt.screenshot)) rc = 1;
    if (script && script->Failed()) rc = 3;
    engine::Engine::Quit();
    engine::Engine::Reset();
    // These three shut down in the reverse of the order in which they were initialised.
    engine::EventSystem::Shutdown();
    engine::Input::Shutdown();
    engine::Graphics::Shutdown();
    engine::Log::Info("voxel-sandbox: ran {0} frames", ran);
    return rc;
}
