#pragma once
// How the renderer starts.

#include <string>

namespace engine {

/// Window and device choices.
struct GraphicsSettings {
    int width = 1280;          ///< pixels (a landscape phone's 20:9)
    int height = 576;          ///< pixels
    bool headless = false;     ///< no visible window: GL through SDL's offscreen driver
    bool nullDevice = false;   ///< no GL at all: nothing is drawn, read-backs give each camera's clear colour
    bool vsync = true;
    std::string title = "voxel-sandbox";
};

}  // namespace engine
