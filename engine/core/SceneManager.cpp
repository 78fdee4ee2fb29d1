/*
 * Holds the build list and the live scenes, and swaps the active one. LoadScene only records an
 * index, which ProcessPendingLoad acts on later; LoadNow loads at once. Both paths end in
 * BuildAndRun, which unloads the active scene, builds its successor while that isn't running,
 * starts it and then raises the loaded event. The kept and template scenes are created on first
 * use and last until Shutdown.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// The one outstanding request. A later LoadScene overwrites index but leaves waiters in place, so
// they complete with the scene that is finally loaded.
struct Pending {
    int index = -1;
    std::vector<std::shared_ptr<AsyncLoad>> waiters;
};

struct State {
    std::vector<SceneEntry> buildList;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;
    std::unique_ptr<Scene> templates;
    Pending pending;
    Event<Scene&> loaded;
};

State& S() {
    static State* s = new State();
    return *s;
}

void UnloadActive() {
    State& s = S();
    if (!s.active) return;
    // Systems are told first, while the scene's objects are still there.
    for (auto& sys : s.active->Systems()) detail::Guarded("BeforeUnload", [&] { sys->BeforeUnload(); });
    for (SceneObject* root : s.active->RootObjects()) Destroy(root);
    // Flushed before the reset, so destruction is processed while the scene still exists and is
    // still the active one.
    Engine::FlushDestroyed();
    s.active.reset();
}

void BuildAndRun(std::string name, int index, const std::function<void(Scene&)>& build) {
    State& s = S();
    UnloadActive();
    // Created not running, so no object becomes active before the whole scene is built. It is
    // already stored as active, so ActiveScene called from build returns this scene.
    s.active = std::make_unique<Scene>(std::move(name), index, false);
    if (build) detail::Guarded("scene build", [&] { build(*s.active); });
    s.active->SetRunning(true);
    s.loaded.Invoke(*s.active);
}

}  // namespace

void SceneManager::SetBuildList(std::vector<SceneEntry> scenes) { S().buildList = std::move(scenes); }
int SceneManager::SceneCount() { return static_cast<int>(S().buildList.size()); }

int SceneManager::IndexOf(std::string_view name) {
    auto& list = S().buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::NameAt(int index) {
    // Gives out-of-range indexes an empty name that the returned reference can safely outlive the
    // call with.
    static const std::string none;
    auto& list = S().buildList;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].name : none;
}

void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= SceneCount()) {
        Log::Error("Scene with build index {0} couldn't be loaded because it is not in the build list", index);
        return;
    }
    S().pending.index = index;
}

void SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{0}' couldn't be loaded because it is not in the build list", name);
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    LoadScene(index);
    if (S().pending.index == index)
        S().pending.waiters.push_back(op);
    else
        *op->done = true;  // refused: report done so callers waiting on it don't hang
    return op;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{0}' couldn't be loaded because it is not in the build list", name);
        auto op = std::make_shared<AsyncLoad>();
        *op->done = true;
        return op;
    }
    return LoadSceneAsync(index);
}

bool SceneManager::LoadNow(int index) {
    if (index < 0 || index >= SceneCount()) return false;
    // Copied, because the build function may call SetBuildList and so destroy the list entry it
    // was started from.
    SceneEntry entry = S().buildList[static_cast<size_t>(index)];
    BuildAndRun(entry.name, index, entry.build);
    return true;
}

Scene& SceneManager::LoadNow(std::string name, const std::function<void(Scene&)>& build) {
    BuildAndRun(std::move(name), -1, build);
    return *S().active;
}

Scene& SceneManager::ActiveScene() {
    State& s = S();
    // Running from the start, so objects created before any load can become active.
    if (!s.active) s.active = std::make_unique<Scene>("Untitled", -1, true);
    return *s.active;
}

Scene& SceneManager::KeptScene() {
    State& s = S();
    if (!s.kept) s.kept = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
    return *s.kept;
}

Scene& SceneManager::TemplateScene() {
    State& s = S();
    if (!s.templates) s.templates = std::make_unique<Scene>("Templates", -1, false);
    return *s.templates;
}

bool SceneManager::LoadPending() { return S().pending.index >= 0; }

Event<Scene&>& SceneManager::SceneLoaded() { return S().loaded; }

void SceneManager::ProcessPendingLoad() {
    State& s = S();
    if (s.pending.index < 0) return;
    Pending p = std::move(s.pending);
    // Moving leaves the integer index unchanged, so without this reset the same load would repeat.
    // Resetting before LoadNow also keeps a request made by the new scene's code pending for the
    // next call.
    s.pending = {};
    LoadNow(p.index);
    for (auto& w : p.waiters) {
        *w->done = true;
        // Invoked after done is set, so callbacks see a finished load; the local p keeps the
        // operations alive meanwhile.
        w->completed.Invoke();
    }
}

void SceneManager::Shutdown() {
    State& s = S();
    UnloadActive();
    if (s.kept) {
        for (SceneObject* root : s.kept->RootObjects()) Destroy(root);
        Engine::FlushDestroyed();
        s.kept.reset();
    }
    // Dropped without Destroy or a flush, as template objects never became active.
    s.templates.reset();
    // Cleared after the unloading, so load requests made by teardown code are discarded too.
    s.pending = {};
    s.buildList.clear();
    s.loaded.Clear();
}

}  // namespace engine
