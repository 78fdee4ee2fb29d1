// The game executable. Until the renderer lands it runs the build list headless for a number of frames.
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

int main(int argc, char** argv) {
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    engine::SceneManager::SetBuildList({{"Start", nullptr}});
    engine::SceneManager::LoadNow(0);
    for (int i = 0; i < frames; ++i) engine::Engine::Frame(1.0f / 60);
    engine::Engine::Quit();
    engine::Engine::Reset();
    engine::Log::Info("voxel-sandbox: ran {0} frames", frames);
    return 0;
}
