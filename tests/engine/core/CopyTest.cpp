// Copying templates: names, remapped internal refs, kept outside refs, fresh run-time state, inactive copies.
#include <memory>
#include <vector>

#include "engine/core/RuntimeOnly.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Builds small object trees that carry a Linker component, copies them with Instantiate and
// compares the copy's fields with the original's. Linker has a field for each way a reference can
// be treated: inside the copied tree, outside it, a shared asset, or run-time state. Its counter
// and flag show which callbacks ran. Later tests use the same component for references after
// destruction and for lookups up and down the tree, and the last one checks how local and world
// poses relate. Step runs the work that waits for a frame, such as Start and deferred destruction.
struct SharedSettings {
    int value = 7;
};

class Linker : public Behaviour<Linker> {
public:
    Ref<SceneObject> sibling;            // inside the template
    Ref<Linker> partner;                 // a component inside the template
    Ref<Transform> outside;              // an object outside the template
    std::vector<Ref<SceneObject>> list;  // mixed
    // Copied as a pointer, so original and copy use one SharedSettings and a change through either
    // shows in both.
    std::shared_ptr<SharedSettings> settings;  // a shared asset
    // The wrapper makes a copy start with an empty vector; the plain vector above is copied with
    // its entries.
    RuntimeOnly<std::vector<int>> buffer;      // run-time state
    // An ordinary field, copied with its value: on a copy it counts the source's wakes as well as
    // its own.
    int awakeCount = 0;
    bool startedFlag = false;
    void Awake() override { ++awakeCount; }
    void Start() override { startedFlag = true; }
};

class CopyTest : public vs::test::EngineTest {};

TEST_F(CopyTest, CopyRemapsInsideRefsAndKeepsOutsideOnes) {
    SceneObject* outside = SceneObject::Create("outside");
    SceneObject* root = SceneObject::Create("Enemy");
    SceneObject* child = SceneObject::Create("Body", &root->transform);
    Linker* a = root->AddComponent<Linker>();
    Linker* b = child->AddComponent<Linker>();
    auto settings = std::make_shared<SharedSettings>();
    a->sibling = child;
    a->partner = b;
    a->outside = &outside->transform;
    // Child, outside object and root in one list, so the choice between remapping and keeping has
    // to be made for each entry.
    a->list = {Ref<SceneObject>(child), Ref<SceneObject>(outside), Ref<SceneObject>(root)};
    a->settings = settings;
    // Filled so that an empty buffer in the copy proves a reset, not a copy of an empty vector.
    a->buffer->assign(100, 1);
    // Closes a loop between the two components, so a copy that still pointed into the original
    // would fail in either direction.
    b->partner = a;

    SceneObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    ASSERT_EQ(copy->transform.ChildCount(), 1);
    SceneObject* copyChild = &copy->transform.GetChild(0)->Owner();
    EXPECT_EQ(copyChild->name, "Body");  // children keep their names

    Linker* ca = copy->GetComponent<Linker>();
    Linker* cb = copyChild->GetComponent<Linker>();
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->sibling.Get(), copyChild);
    EXPECT_EQ(ca->partner.Get(), cb);
    EXPECT_EQ(cb->partner.Get(), ca);
    EXPECT_EQ(ca->outside.Get(), &outside->transform);
    ASSERT_EQ(ca->list.size(), 3u);
    EXPECT_EQ(ca->list[0].Get(), copyChild);
    EXPECT_EQ(ca->list[1].Get(), outside);
    EXPECT_EQ(ca->list[2].Get(), copy);
    EXPECT_EQ(ca->settings, settings);  // shared, not duplicated
    EXPECT_TRUE(ca->buffer->empty());  // run-time state starts fresh
    EXPECT_EQ(a->partner.Get(), b);     // the original is untouched
    EXPECT_EQ(a->awakeCount, 1);
    EXPECT_EQ(ca->awakeCount, 2);      // fields keep their current values (1), then the copy wakes once
    EXPECT_FALSE(ca->startedFlag);     // start waits for the next frame
    Step();
    EXPECT_TRUE(ca->startedFlag);
}

TEST_F(CopyTest, InactiveTemplateGivesInactiveCopyThatWakesOnActivation) {
    // The object is active itself but sleeps because of the scene it is in. Its copy goes to the
    // active scene, and there it wakes.
    SceneObject* tmpl = SceneManager::TemplateScene().CreateObject("Car");
    Linker* t = tmpl->AddComponent<Linker>();
    EXPECT_EQ(t->awakeCount, 0);  // templates never wake

    SceneObject* copy = Instantiate(*tmpl, Vector3(1, 2, 3), Quaternion::identity);
    Linker* c = copy->GetComponent<Linker>();
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(c->awakeCount, 1);
    EXPECT_EQ(copy->transform.Position(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->GetScene(), &SceneManager::ActiveScene());

    // The copy takes over this flag, so it stays asleep even though it is made in the active
    // scene.
    tmpl->SetActive(false);
    SceneObject* dormant = Instantiate(*tmpl);
    EXPECT_FALSE(dormant->ActiveSelf());
    EXPECT_EQ(dormant->GetComponent<Linker>()->awakeCount, 0);
    dormant->SetActive(true);
    // The count is 1, not 2, because the template never woke and the copied value was 0.
    EXPECT_EQ(dormant->GetComponent<Linker>()->awakeCount, 1);
}

TEST_F(CopyTest, CopyUnderParentAndComponentCounterpart) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform.SetPosition(Vector3(10, 0, 0));
    SceneObject* tmpl = SceneObject::Create("tmpl");
    SceneObject* tchild = SceneObject::Create("leaf", &tmpl->transform);
    Linker* leaf = tchild->AddComponent<Linker>();
    tchild->transform.SetLocalPosition(Vector3(0, 1, 0));

    // Given a component, Instantiate returns its counterpart on the copy. The object above it,
    // tmpl, is not copied along.
    Linker* copyLeaf = Instantiate(*leaf, &parent->transform);
    ASSERT_NE(copyLeaf, nullptr);
    EXPECT_NE(copyLeaf, leaf);
    // Copying through a component copies that component's object (and its children).
    EXPECT_EQ(copyLeaf->Owner().name, "leaf(Clone)");
    EXPECT_EQ(copyLeaf->Owner().transform.Parent(), &parent->transform);
    EXPECT_EQ(copyLeaf->Owner().transform.Position(), Vector3(10, 1, 0));  // local pose kept under the new parent
}

TEST_F(CopyTest, RefsReadNoneAfterDestructionWhileListsKeepTheirEntries) {
    SceneObject* holder = SceneObject::Create("holder");
    Linker* l = holder->AddComponent<Linker>();
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    l->list = {Ref<SceneObject>(a), Ref<SceneObject>(b)};
    // Destroy only queues the object; the Step below carries it out.
    Destroy(a);
    Step();
    // Destruction does not erase the entry, so indices stay stable and code that walks such a list
    // must expect empty references.
    ASSERT_EQ(l->list.size(), 2u);
    EXPECT_TRUE(l->list[0].IsNone());
    EXPECT_EQ(l->list[1].Get(), b);
    // A new object in the freed slot is not mistaken for the old one.
    SceneObject* c = SceneObject::Create("c");
    EXPECT_TRUE(l->list[0].IsNone());
    EXPECT_NE(l->list[0].Get(), c);
}

TEST_F(CopyTest, LookupsInParentsAndChildren) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* mid = SceneObject::Create("mid", &root->transform);
    SceneObject* leafA = SceneObject::Create("a", &mid->transform);
    SceneObject* leafB = SceneObject::Create("b", &mid->transform);
    Linker* onRoot = root->AddComponent<Linker>();
    Linker* onB = leafB->AddComponent<Linker>();
    EXPECT_EQ(leafA->GetComponentInParent<Linker>(), onRoot);
    // Neither mid nor leafA has a Linker, so the search goes on to leafB.
    EXPECT_EQ(mid->GetComponentInChildren<Linker>(), onB);
    EXPECT_EQ(root->GetComponentInChildren<Linker>(), onRoot);  // self first
    EXPECT_EQ(root->GetComponentsInChildren<Linker>().size(), 2u);
    leafB->SetActive(false);
    // An inactive object is passed over unless the flag is true; FindObjectsOfType below follows
    // the same rule, finding 1 against 2.
    EXPECT_EQ(mid->GetComponentInChildren<Linker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Linker>(true), onB);
    EXPECT_EQ(FindObjectsOfType<Linker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Linker>(true).size(), 2u);
    // The path starts below the object it is called on, so "root" is left out, and it finds leafB
    // although that is inactive.
    EXPECT_EQ(root->transform.Find("mid/b"), &leafB->transform);
}

TEST_F(CopyTest, HierarchyLocalAndWorldPose) {
    SceneObject* p = SceneObject::Create("p");
    p->transform.SetPosition(Vector3(1, 0, 0));
    p->transform.SetRotation(Quaternion::Euler(0, 90, 0));
    p->transform.SetLocalScale(Vector3(2, 2, 2));
    SceneObject* c = SceneObject::Create("c", &p->transform);
    // Scale, rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to (2, 0, 0) and moves
    // to (3, 0, 0).
    c->transform.SetLocalPosition(Vector3(0, 0, 1));
    // forward of p is +X; one local unit scaled by 2
    EXPECT_EQ(c->transform.Position(), Vector3(3, 0, 0));
    // The same steps undone: 3 - 1 = 2 along X, turned back to Z, then halved to 1.
    EXPECT_EQ(p->transform.InverseTransformPoint(Vector3(3, 0, 0)), Vector3(0, 0, 1));
    // Passing true keeps the world pose, so the local values are rewritten: without a parent, c's
    // own scale has to become 2.
    c->transform.SetParent(nullptr, true);
    EXPECT_EQ(c->transform.Position(), Vector3(3, 0, 0));
    EXPECT_EQ(c->transform.LocalScale(), Vector3(2, 2, 2));
    // cycles are refused
    c->transform.SetParent(&p->transform, false);
    // c hangs under p at this point, so this would close a loop. The call leaves p at the top
    // level.
    p->transform.SetParent(&c->transform);
    EXPECT_EQ(p->transform.Parent(), nullptr);
}

}  // namespace
