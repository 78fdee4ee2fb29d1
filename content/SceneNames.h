#pragma once
// Names of the scenes of the build list and the maps among them.

#include <string>
#include <vector>

namespace content {

inline constexpr const char* kStartScene = "Start";      ///< build index 0
inline constexpr const char* kMenuScene = "Menu";        ///< build index 1
inline constexpr const char* kCityScene = "City";        ///< the map shown as "Big City"
inline constexpr const char* kSandboxScene = "Sandbox";  ///< loaded by name from the menu

/// The scenes that are maps (a scene switcher loads only these by name).
inline std::vector<std::string> MapSceneNames() { return {kCityScene, kSandboxScene}; }

}  // namespace content
