#pragma once
// The build list of named scenes and loading by index or name.
//
// A load (plain or asynchronous) takes effect after the current frame: at the end of the frame every object of
// the active scene is destroyed (OnDisable, OnDestroy), the new scene is built by its function while not running,
// and then all its roots become active in creation order (Awake and OnEnable each), so that scene code can set
// fields after adding components. Objects kept across loads are untouched. An asynchronous load reports done once
// the new scene is active. Called outside a frame (tests, start-up), LoadNow builds at once.
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

/// One entry of the build list.
struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
};

/// Progress of an asynchronous load.
class AsyncLoad {
public:
    bool IsDone() const { return *done; }
    float Progress() const { return *done ? 1.0f : 0.9f; }
    /// Called once the scene is active.
    Event<> completed;

private:
    friend class SceneManager;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> scenes);
    static int SceneCount();
    /// Build index of a scene name, or -1.
    static int IndexOf(std::string_view name);
    static const std::string& NameAt(int index);

    /// Loads after the current frame. Unknown indices or names are logged and ignored.
    static void LoadScene(int index);
    static void LoadScene(std::string_view name);
    /// Loads after the current frame; the result reports when the scene is active.
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    /// Loads at once (outside the frame loop: start-up and tests). Returns false for an unknown index.
    static bool LoadNow(int index);
    /// Replaces the active scene at once with a scene built by `build` (tests).
    static Scene& LoadNow(std::string name, const std::function<void(Scene&)>& build);

    static Scene& ActiveScene();
    /// Objects kept across loads.
    static Scene& KeptScene();
    /// Templates: objects here never become active; content copies them into the active scene.
    static Scene& TemplateScene();
    /// True while a load is queued for the end of this frame.
    static bool LoadPending();

    /// Raised after a new active scene is running.
    static Event<Scene&>& SceneLoaded();

    /// Runs a queued load (the frame loop calls this at the end of the frame).
    static void ProcessPendingLoad();
    /// Deletes every scene and the build list (tests, quit).
    static void Shutdown();
};

}  // namespace engine
