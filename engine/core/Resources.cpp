/*
 * Keeps a path-to-template lookup whose entries are Refs, so it owns no object and an entry whose
 * target was deleted reads as missing.
 */
#include "engine/core/Resources.h"

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Allocated once and not deleted, so the table stays usable during static destruction at exit.
std::map<std::string, Ref<SceneObject>, std::less<>>& Table() {
    static auto* table = new std::map<std::string, Ref<SceneObject>, std::less<>>();
    return *table;
}
}  // namespace

void Resources::Register(std::string_view path, SceneObject* templateObject) {
    Table()[std::string(path)] = Ref<SceneObject>(templateObject);
}

SceneObject* Resources::Load(std::string_view path) {
    auto& t = Table();
    auto it = t.find(path);
    SceneObject* o = it == t.end() ? nullptr : it->second.Get();
    if (!o) Log::Warning("Resource '{0}' not found", path);
    return o;
}

void Resources::Clear() { Table().clear(); }

}  // namespace engine
