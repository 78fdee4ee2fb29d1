/*
 * Copies object trees, passes destruction requests to the Engine, and searches the loaded scenes.
 * A copy is built completely before a scene owns it: the tree is cloned while old handles are
 * mapped to new ones, references are remapped, the objects are adopted, the root is linked and
 * posed, and activation comes last. The lookups by tag and name scan a list that is built afresh
 * on each call, so their cost grows with the number of loaded objects.
 */
#include "engine/core/Objects.h"

#include <functional>

#include "engine/core/CopyContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneObject* InstantiateHierarchy(const SceneObject& original, Transform* parent, bool worldPositionStays,
                                  const Vector3* position, const Quaternion* rotation) {
    // Owns the copies until a scene adopts them, so an exception during cloning frees them. A
    // parent is added before its children, and adoption follows the same order.
    std::vector<std::unique_ptr<SceneObject>> made;
    SceneObject* root = nullptr;
    {
        CopyContext ctx;
        // A std::function, because the lambda has to call itself for the children.
        std::function<SceneObject*(const SceneObject&)> clone = [&](const SceneObject& o) -> SceneObject* {
            auto copy = std::unique_ptr<SceneObject>(new SceneObject(o.name));
            SceneObject* raw = copy.get();
            raw->tag = o.tag;
            raw->layer = o.layer;
            raw->activeSelf = o.activeSelf;
            raw->transform.localPosition = o.transform.localPosition;
            raw->transform.localRotation = o.transform.localRotation;
            raw->transform.localScale = o.transform.localScale;
            ctx.Map(o.Handle(), raw->Handle());
            ctx.Map(o.transform.Handle(), raw->transform.Handle());
            made.push_back(std::move(copy));
            for (auto& c : o.components) {
                std::unique_ptr<Component> cc = c->Clone();
                cc->owner = raw;
                ctx.Map(c->Handle(), cc->Handle());
                raw->components.push_back(std::move(cc));
            }
            for (Transform* child : o.transform.children) {
                SceneObject* cc = clone(child->Owner());
                // Both sides of the link are written directly. The local pose was copied already,
                // so joining the parent needs no conversion.
                cc->transform.parent = &raw->transform;
                raw->transform.children.push_back(&cc->transform);
            }
            return raw;
        };
        root = clone(original);
        // Waits until the whole tree is cloned, since a component may refer to a part that is
        // cloned after it.
        ctx.Remap();
    }
    root->name += kCloneSuffix;

    // A copy under a parent joins that parent's scene, so one tree does not span two scenes.
    Scene* target = parent ? parent->Owner().GetScene() : &SceneManager::ActiveScene();
    for (auto& o : made) target->Adopt(std::move(o));
    if (parent) {
        Vector3 wp = original.transform.Position();
        Quaternion wr = original.transform.Rotation();
        root->transform.parent = parent;
        parent->children.push_back(&root->transform);
        // Without this the copied local pose counts relative to the new parent. With unrotated,
        // unscaled parents, an original at local x 1 under a parent at x 10, copied under one at x
        // 5, lands at x 6; with the flag it stays at 11. Scale stays local in both cases.
        if (worldPositionStays) {
            root->transform.SetPosition(wp);
            root->transform.SetRotation(wr);
        }
    } else {
        // A root copy keeps the original's world pose.
        root->transform.localPosition = original.transform.Position();
        root->transform.localRotation = original.transform.Rotation();
        // A root has no parent scale to multiply by, so the world scale becomes the local one: 2
        // under a parent scaled 3 gives 6.
        root->transform.localScale = original.transform.LossyScale();
    }
    // Placed before activation, so Awake sees the final pose.
    if (position) root->transform.SetPosition(*position);
    if (rotation) root->transform.SetRotation(*rotation);
    root->RefreshActive();
    return root;
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    return InstantiateHierarchy(original, parent, worldPositionStays, nullptr, nullptr);
}

// Passes false for worldPositionStays because the given world position and rotation replace
// whatever pose the parent step leaves.
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return InstantiateHierarchy(original, parent, false, &position, &rotation);
}

void Destroy(SceneObject* object) {
    if (object) Engine::QueueDestroy(*object);
}

void Destroy(SceneObject* object, float delay) {
    if (!object) return;
    // A zero or negative delay takes the same path as the overload without one.
    if (delay <= 0)
        Engine::QueueDestroy(*object);
    else
        Engine::QueueDestroyAfter(*object, delay);
}

void Destroy(Component* component) {
    if (component) Engine::QueueDestroy(*component);
}

void DestroyImmediate(SceneObject* object) {
    if (object) Engine::DestroyNow(*object);
}

void DestroyImmediate(Component* component) {
    if (component) Engine::DestroyNow(*component);
}

// Works from the topmost ancestor, so calling it on a child moves the whole tree. Trees already
// kept, and templates, are left where they are.
void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject& root = object->transform.Root().Owner();
    Scene& kept = SceneManager::KeptScene();
    if (root.GetScene() == &kept || root.GetScene() == &SceneManager::TemplateScene()) return;
    std::vector<SceneObject*> subtree{&root};
    // The list grows while it is walked, so the loop uses an index; push_back could invalidate
    // iterators. Parents come before their children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform.Children()) subtree.push_back(&c->Owner());
    for (SceneObject* o : subtree) {
        Scene* from = o->GetScene();
        // Release hands ownership straight to Adopt. Objects that are in no scene are passed over.
        if (from) kept.Adopt(from->Release(o));
    }
    root.RefreshActive();  // marked while its scene was still being built: the kept scene runs
}

// The result is a snapshot of non-owning pointers: later additions are not in it, and a pointer
// dangles once its object is deleted. Templates are not listed, as only the active and kept scenes
// are read.
std::vector<SceneObject*> AllLoadedObjects(bool includeInactive) {
    std::vector<SceneObject*> out;
    for (Scene* s : {&SceneManager::ActiveScene(), &SceneManager::KeptScene()}) {
        for (auto& o : s->Objects())
            if (includeInactive || o->ActiveInHierarchy()) out.push_back(o.get());
    }
    return out;
}

// When several objects share the tag, one in the active scene wins over a kept one, because that
// scene is listed first.
SceneObject* FindWithTag(std::string_view tag) {
    for (SceneObject* o : AllLoadedObjects(false))
        if (o->tag == tag) return o;
    return nullptr;
}

std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : AllLoadedObjects(false))
        if (o->tag == tag) out.push_back(o);
    return out;
}

SceneObject* FindObject(std::string_view name) {
    for (SceneObject* o : AllLoadedObjects(false))
        if (o->name == name) return o;
    return nullptr;
}

namespace detail {
// Finds the copy's part by position, which works because cloning keeps the order of children and
// components. The path is collected from the leaf upwards and read backwards: the third child of
// the root's first child gives {2, 0}, walked as 0, then 2. A component on the root itself gives
// an empty path.
Component* Counterpart(const Component& original, const SceneObject& originalRoot, SceneObject& copyRoot) {
    std::vector<int> path;
    for (const Transform* t = &original.Owner().transform; t && t != &originalRoot.transform; t = t->Parent())
        path.push_back(t->GetSiblingIndex());
    SceneObject* o = &copyRoot;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        Transform* c = o->transform.GetChild(*it);
        if (!c) return nullptr;
        o = &c->Owner();
    }
    const auto& comps = original.Owner().Components();
    // The index is checked against the copy too, since activation has already run there and its
    // component list may differ by now.
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &original) return i < o->Components().size() ? o->Components()[i].get() : nullptr;
    return nullptr;
}
}  // namespace detail

}  // namespace engine
