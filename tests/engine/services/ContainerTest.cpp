// The scene's dependency-injection container: bindings by exact type, injection over built hierarchies, and
// copies injected before anything in them wakes.
#include "engine/services/Container.h"

#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/services/Injectable.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Clock and Ledger are two unrelated types without a common base, so a lookup can tell them apart
// by type alone.
struct Clock {
    int ticks = 0;
};
struct Ledger {
    std::vector<std::string> lines;
};

/// Records what it was given and whether it had woken by then.
class Receiver : public Behaviour<Receiver>, public Injectable {
public:
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Ledger> ledger;
    // Counted so that a test can tell one injection from a repeated one, which would leave the
    // same pointers behind.
    int injections = 0;
    bool awakeAtInjection = false;
    bool clockAtAwake = false;

    // Overwrites both pointers on every call. A service that is not bound resolves to null, so its
    // pointer ends up empty and nothing fails.
    void Inject(const Container& c) override {
        ++injections;
        awakeAtInjection = HasAwoken();
        clock = c.Resolve<Clock>();
        ledger = c.Resolve<Ledger>();
    }
    // Runs after injection only if the order is right; the flag keeps that answer for checks made
    // later.
    void Awake() override { clockAtAwake = clock != nullptr; }
};

class ContainerTest : public vs::test::EngineTest {
protected:
    // Looks the container up on each call, so it follows the active scene.
    Container& container() { return Container::Of(SceneManager::ActiveScene()); }
};

TEST_F(ContainerTest, ResolvesTheBoundInstanceByExactTypeAndReplacesRebindings) {
    EXPECT_EQ(container().Resolve<Clock>(), nullptr);
    auto first = std::make_shared<Clock>();
    auto second = std::make_shared<Clock>();
    container().Bind(first);
    // Bound between the two clocks, to show that rebinding Clock leaves other types alone.
    container().Bind(std::make_shared<Ledger>());
    EXPECT_EQ(container().Resolve<Clock>(), first);
    container().Bind(second);
    EXPECT_EQ(container().Resolve<Clock>(), second);
    EXPECT_NE(container().Resolve<Ledger>(), nullptr);
    EXPECT_EQ(&Container::Of(SceneManager::ActiveScene()), &container());  // one per scene
}

TEST_F(ContainerTest, InjectReachesInactiveChildrenAndLeavesUnboundServicesEmpty) {
    container().Bind(std::make_shared<Clock>());
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* hidden = SceneObject::Create("Hidden", &root->transform);
    // Switched off before its Receiver is added, so injection has to find a component on an
    // inactive object.
    hidden->SetActive(false);
    auto* onRoot = root->AddComponent<Receiver>();
    auto* onHidden = hidden->AddComponent<Receiver>();

    container().Inject(*root);
    EXPECT_EQ(onRoot->injections, 1);
    EXPECT_EQ(onHidden->injections, 1);
    EXPECT_EQ(onHidden->clock, container().Resolve<Clock>());
    EXPECT_EQ(onHidden->ledger, nullptr);
}

TEST_F(ContainerTest, ASceneBuiltWithItsBindingsIsInjectedBeforeItWakes) {
    Receiver* receiver = nullptr;
    // The scene is built inside the callback and wakes after it, which leaves room to bind and
    // inject first.
    SceneManager::LoadNow("Built", [&](Scene& scene) {
        Container::Of(scene).Bind(std::make_shared<Clock>());
        receiver = scene.CreateObject("Gun")->AddComponent<Receiver>();
        // Comes last in the callback: the binding and the Receiver must both exist for the
        // injection to join them.
        Container::Of(scene).InjectScene();
    });
    EXPECT_TRUE(receiver->HasAwoken());
    EXPECT_TRUE(receiver->clockAtAwake);
    EXPECT_FALSE(receiver->awakeAtInjection);
}

TEST_F(ContainerTest, CopiesAreInjectedBeforeWakingAndKeepTheTemplatesActiveFlag) {
    container().Bind(std::make_shared<Clock>());
    Scene& templates = SceneManager::TemplateScene();
    // Both flags are tried because an active copy wakes inside Instantiate, while an inactive one
    // stays asleep until it is switched on.
    for (bool templateActive : {true, false}) {
        SCOPED_TRACE(templateActive);
        SceneObject* original = templates.CreateObject("Creature");
        original->SetActive(templateActive);
        original->transform.SetLocalScale({2, 2, 2});
        // The Receiver sits on a child, so injecting the copy's root alone would not reach it.
        SceneObject* limb = SceneObject::Create("Limb", &original->transform);
        limb->AddComponent<Receiver>();

        const Vector3 at(3, 1, -4);
        const Quaternion turn = Quaternion::Euler(0, 90, 0);
        SceneObject* copy = container().Instantiate(*original, at, turn);
        // The argument includes inactive objects; without it the copy of the inactive template
        // would yield null here.
        auto* received = copy->GetComponentInChildren<Receiver>(true);
        ASSERT_NE(received, nullptr);
        EXPECT_EQ(copy->GetScene(), &SceneManager::ActiveScene());
        EXPECT_EQ(copy->transform.Parent(), nullptr);
        EXPECT_EQ(copy->ActiveSelf(), templateActive);
        EXPECT_EQ(received->HasAwoken(), templateActive);
        EXPECT_EQ(received->injections, 1);
        EXPECT_FALSE(received->awakeAtInjection);
        EXPECT_EQ(copy->transform.Position(), at);
        EXPECT_EQ(copy->transform.Rotation(), turn);
        EXPECT_EQ(copy->transform.LossyScale(), Vector3(2, 2, 2));
        // Wakes the inactive copy, so the next check holds for both flags. The active copy woke
        // earlier and this changes nothing for it.
        copy->SetActive(true);
        EXPECT_TRUE(received->clockAtAwake);
    }
    Step();  // the holders go at the end of the frame and leave nothing behind
    for (SceneObject* root : SceneManager::ActiveScene().RootObjects()) EXPECT_EQ(root->name, "Creature(Clone)");
}

}  // namespace
