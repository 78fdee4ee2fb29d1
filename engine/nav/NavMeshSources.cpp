/*
 * Gathers build sources from a scene in two passes. Collect first walks the objects itself for
 * NavMeshSource components, filtering by Selects and then by the optional box. It then hands the
 * same settings to each registered collector, whose output is appended without further filtering,
 * so a collector has to apply the settings itself.
 */
#include "engine/nav/NavMeshSources.h"

#include <algorithm>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSceneCollectors.h"

namespace engine {
namespace {

struct Entry {
    std::string name;
    NavMeshSourceCollector collector;
};

std::vector<Entry>& Registry() {
    // Constructed on first use, so registering works even during static initialisation.
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void NavMeshSources::Register(std::string name, NavMeshSourceCollector collector) {
    auto& r = Registry();
    for (Entry& e : r) {
        if (e.name == name) {
            // Replacing in place keeps the name's position in the calling order.
            e.collector = std::move(collector);
            return;
        }
    }
    r.push_back({std::move(name), std::move(collector)});
}

void NavMeshSources::Unregister(std::string_view name) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const Entry& e) { return e.name == name; }), r.end());
}

bool NavMeshSources::IsRegistered(std::string_view name) {
    const auto& r = Registry();
    return std::any_of(r.begin(), r.end(), [&](const Entry& e) { return e.name == name; });
}

bool NavMeshSources::Selects(const NavMeshCollectSettings& settings, const SceneObject& object) {
    if (!object.ActiveInHierarchy() || object.IsBeingDestroyed()) return false;
    // The mask keeps the shift within 32 bits: layer 33 tests bit 1.
    if ((settings.layerMask & (1u << (object.layer & 31))) == 0) return false;
    return !settings.root || object.transform.IsChildOf(*settings.root);
}

void NavMeshSources::Collect(Scene& scene, const NavMeshCollectSettings& settings,
                             std::vector<NavMeshBuildSource>& out) {
    // Has to come before the registry is copied below, or the first Collect would miss the scene
    // collectors.
    NavSceneCollectors::RegisterOnce();
    for (const auto& object : scene.Objects()) {
        if (!Selects(settings, *object)) continue;
        for (NavMeshSource* s : object->GetComponents<NavMeshSource>()) {
            if (!s->Enabled()) continue;
            NavMeshBuildSource source = s->ToBuildSource(settings.defaultArea);
            // Tests the box of the placed source, not the object's position, so a large shape
            // centred outside still counts when it reaches in.
            if (settings.bounds && !settings.bounds->Intersects(source.WorldBounds())) continue;
            out.push_back(std::move(source));
        }
    }
    // Copy the list first: a collector may register or unregister others.
    const std::vector<Entry> entries = Registry();
    // Changes made by a collector take effect at the next Collect: one removed meanwhile still
    // runs, one added does not. Empty functions are skipped because calling one would throw.
    for (const Entry& e : entries)
        if (e.collector) e.collector(scene, settings, out);
}

}  // namespace engine
