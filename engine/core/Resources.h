#pragma once
// Templates loaded from the application's resources by a fixed path ("Prefabs/Fragment"). Content registers each
// template (an object of the template scene) under its path at start-up; game code loads it by that path and
// copies it. Threading: main thread only.

#include <string_view>

namespace engine {

class SceneObject;

class Resources {
public:
    /// Registers `templateObject` under `path`, replacing an earlier registration.
    static void Register(std::string_view path, SceneObject* templateObject);
    /// The template registered under `path`, or nullptr (logged) when there is none or it was deleted.
    static SceneObject* Load(std::string_view path);
    /// Forgets every registration (tests).
    static void Clear();
};

}  // namespace engine
