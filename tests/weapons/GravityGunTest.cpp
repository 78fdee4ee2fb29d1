// The gravity gun over real physics: a floor, a camera whose centre ray is the crosshair and catalogue templates.
// Spawning (kinds, surfaces, heights, facing, registration, cadence, deferred mode, the tutorial hook, the
// creature factory and the asset library), the prop's ghost, and carrying bodies.
#include "weapons/GravityGun.h"

#include <memory>
#include <string>
#include <vector>

#include "creatures/BuildingScript.h"
#include "creatures/EntetyFactory.h"
#include "creatures/MobBasicBehavior.h"
#include "creatures/PartOfBodyScript.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Container.h"
#include "engine/services/Injectable.h"
#include "persistence/DistributedLoader.h"
#include "persistence/ISaveable.h"
#include "tests/support/EngineTest.h"
#include "weapons/builders/CarBlockScript.h"
#include "weapons/lineBetweenObjects.h"
#include "world/player/MobsController.h"
#include "world/props/PropScript.h"
#include "world/props/PropTemplateScript.h"
#include "world/vehicles/CarController.h"
#include "world/vehicles/CarEvilnessController.h"
#include "world/vehicles/HelicopterController.h"
#include "world/vehicles/airbaloonflightscript.h"

using namespace engine;

namespace {

/// Records whether the container reached it before it woke.
class InjectionProbe : public Behaviour<InjectionProbe>, public Injectable {
public:
    // Stays false on a copy the container never touched, which is how the factory test tells a
    // creature from a building.
    bool injected = false;
    bool injectedBeforeAwake = false;
    void Inject(const Container&) override {
        injected = true;
        // Sampled at the moment of injection, because once the copy is active a later look could
        // no longer tell which came first.
        injectedBeforeAwake = !HasAwoken();
    }
};

// Empty on purpose: a template wearing it has an ISaveable component, and that is the one
// difference the asset library check needs.
class SaveableMark : public Behaviour<SaveableMark>, public ISaveable {};

// Shared stage for the spawning, ghost and carrying tests. A test picks a template with
// SetNewObjForSpawn, points the camera with AimAt, lets the cycle pass with WaitCycle and then
// fires SpawnObj. Results are read from the registry lists or from the active scene through
// LastCopyOf.
class GravityGunTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Prefs outlive a single test, so they are wiped here and again in TearDown. A leftover
        // wasVehicleSpawnedAlready key would silence the vehicle hook.
        Prefs::DeleteAll();
        SceneObject* ground = SceneObject::Create("Ground");
        ground->tag = "ground";
        // The box is 1 m thick and centred at -0.5, so its top lies at y = 0 and an expected
        // height can be written as a plain offset from the target.
        ground->transform.SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
        registry = SceneObject::Create("MobsController")->AddComponent<MobsController>();

        camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        SceneObject* gunObject = SceneObject::Create("GravityGun");
        gun = gunObject->AddComponent<GravityGun>();
        // Dependencies are assigned by hand, so most tests run without a container; the factory
        // test is the one that calls Inject on the gun.
        gun->cam = camera;
        gun->_mobs_controller = registry;
        holder = SceneObject::Create("Holder");
        gun->objectHolder = &holder->transform;
        trail = SceneObject::Create("Trail");
        // Starts hidden, so finding it active later proves that a shot counted.
        trail->SetActive(false);
        gun->_laser_trail = trail;
        line = gunObject->AddComponent<LineRenderer>();
        beam = gunObject->AddComponent<lineBetweenObjects>();
        // The beam writes its points into this renderer, and the carrying tests read the
        // renderer's point count to learn whether the beam is showing.
        beam->lineRendererComponent = line;
        AimAt({0, 0, 0});
        Step();  // the gun stamps its first frame
    }
    void TearDown() override {
        Prefs::DeleteAll();
        EngineTest::TearDown();
    }

    /// Puts the camera (and the gun with it) 3 m up and 3 m back from `target`, looking at it.
    void AimAt(Vector3 target, Vector3 from = {0, 3, -3}) {
        // The position must be set before LookAt, which works out the direction from where the
        // camera stands. With the default offset the ray goes down at 45 degrees over about 4.2 m.
        camera->GetTransform().SetPosition(target + from);
        camera->GetTransform().LookAt(target);
        // The gun is moved but not turned: the facing checks measure from its position, and the
        // ray comes from the camera.
        gun->GetTransform().SetPosition(target + from);
        // Tests fire or grab straight after aiming with no step between, so colliders created or
        // moved in this frame must reach physics now for the ray to meet them.
        Physics::SyncTransforms();
    }
    /// Lets more than a spawn cycle pass.
    static void WaitCycle() { Step(80); }

    /// An inactive template in the template scene.
    static SceneObject* Template(const std::string& name) {
        // Living in another scene keeps the original out of LastCopyOf, which walks the active
        // scene only.
        SceneObject* t = SceneManager::TemplateScene().CreateObject(name);
        // An inactive original gives copies that are still asleep, which leaves room to inject
        // them before they wake. The gun has to switch the copy on, and the kinds test checks that
        // it does.
        t->SetActive(false);
        return t;
    }
    // Callers set just one flag each; which flag wins when several are set is covered by the kinds
    // test.
    static SceneObject* Creature(const std::string& name, bool nextbot, bool enemy, bool ally) {
        SceneObject* t = Template(name);
        auto* mob = t->AddComponent<MobBasicBehavior>();
        mob->isItNextbot = nextbot;
        mob->isItEnemy = enemy;
        mob->isItAlly = ally;
        return t;
    }
    /// The registry list that holds `o`, by name; "" when none does, "several" when more than one does.
    std::string ListOf(const SceneObject* o) const {
        // Pointers to the live lists, so each call sees the registry as it is now and nothing is
        // copied.
        const std::pair<const char*, const MobsController::List*> lists[] = {
            {"nextbots", &registry->nextbots}, {"enemies", &registry->enemies},   {"allies", &registry->allies},
            {"vehicles", &registry->vehicles}, {"evil_cars", &registry->evil_cars}, {"buildings", &registry->buildings},
            {"blocks", &registry->blocks},     {"portals", &registry->portals}};
        std::string found;
        // The first match stores the list's name and any further match turns it into "several".
        // That also catches an object registered twice in one list.
        for (auto& [name, list] : lists)
            for (auto& r : *list)
                if (r.Get() == o) found = found.empty() ? name : "several";
        return found;
    }
    // Counts five of the lists; evil_cars, blocks and portals are left out, so a zero here says
    // nothing about those.
    int Registered() const {
        return static_cast<int>(registry->nextbots.size() + registry->enemies.size() + registry->allies.size() +
                                registry->vehicles.size() + registry->buildings.size());
    }
    /// The newest copy in the active scene of a template named `name`.
    static SceneObject* LastCopyOf(const std::string& name) {
        // Later matches overwrite earlier ones, so the newest wins as long as the scene lists
        // objects in creation order. Objects already marked for destruction are skipped because
        // they can still be in the list.
        SceneObject* last = nullptr;
        for (auto& o : SceneManager::ActiveScene().Objects())
            if (o->name == name + std::string(kCloneSuffix) && !o->IsBeingDestroyed()) last = o.get();
        return last;
    }

    // The scene owns these objects, so the fixture keeps bare pointers that are good only until
    // the scene is torn down.
    MobsController* registry = nullptr;
    Camera* camera = nullptr;
    GravityGun* gun = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* trail = nullptr;
    LineRenderer* line = nullptr;
    lineBetweenObjects* beam = nullptr;
};

// ---- Kinds and registration ----

struct KindCase {
    // Doubles as the template's name, so LastCopyOf can find this row's copy and the trace can
    // name the row.
    const char* name;
    const char* kind;  ///< expected `type_of_mob`
    const char* list;  ///< expected registry list ("" for none)
    float height;      ///< metres above the hit point
    bool upright;      ///< yaw only (else the full look at the gun)
    std::function<void(SceneObject&)> build;
};

// Each row first chooses an enemy and then its own template, so a kind left over from the earlier
// choice would show up at once.
TEST_F(GravityGunTest, EachKindIsPlacedAtItsHeightFacesTheGunAndLandsInItsOwnList) {
    const auto mob = [](bool n, bool e, bool a) {
        // Captures by value because the flags are parameters of the outer lambda, which has
        // returned long before a row's build function runs.
        return [=](SceneObject& t) {
            auto* m = t.AddComponent<MobBasicBehavior>();
            m->isItNextbot = n;
            m->isItEnemy = e;
            m->isItAlly = a;
        };
    };
    // The creature rows pin down the order of the flags: nextbot beats enemy and enemy beats ally,
    // even with the weaker flags set too. The car's height comes from its own height_from_ground,
    // while the other two vehicles are expected at 0.7.
    const std::vector<KindCase> cases = {
        {"Nextbot", "nextbot", "nextbots", 0, false, mob(true, true, true)},
        {"Enemy", "enemy", "enemies", 0, false, mob(false, true, true)},
        {"Ally", "ally", "allies", 0, false, mob(false, false, true)},
        {"Car", "vehicle", "vehicles", 1.3f, true,
         [](SceneObject& t) { t.AddComponent<CarController>()->height_from_ground = 1.3f; }},
        {"Helicopter", "vehicle", "vehicles", 0.7f, true, [](SceneObject& t) { t.AddComponent<HelicopterController>(); }},
        {"Balloon", "vehicle", "vehicles", 0.7f, true, [](SceneObject& t) { t.AddComponent<airbaloonflightscript>(); }},
        {"House", "building", "buildings", 0.4f, true, [](SceneObject& t) { t.AddComponent<BuildingScript>(); }},
        {"Bench", "prop", "buildings", 0.1f, true, [](SceneObject& t) { t.AddComponent<PropScript>(); }},
        // No kind component: no kind, and nothing registered, whatever was chosen before.
        {"Rock", "", "", 0, false, [](SceneObject&) {}},
        {"Sleepwalker", "", "", 0, false, mob(false, false, false)},
    };
    SceneObject* previous = Creature("PreviousEnemy", false, true, false);
    float x = -20;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* original = Template(c.name);
        c.build(*original);
        gun->SetNewObjForSpawn(previous);
        ASSERT_EQ(gun->type_of_mob, "enemy");
        gun->SetNewObjForSpawn(original);
        EXPECT_EQ(gun->type_of_mob, c.kind);

        // The increment gives each row its own spot 4 m along, from x = -16 for the nextbot to x =
        // 20 for the last row.
        const Vector3 target(x += 4, 0, 5);
        AimAt(target);
        WaitCycle();
        gun->SpawnObj();
        SceneObject* made = LastCopyOf(c.name);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->ActiveSelf());
        // For the car row the target is (-4, 0, 5), so the copy is expected at (-4, 1.3, 5).
        EXPECT_EQ(made->transform.Position(), target + Vector3(0, c.height, 0));
        EXPECT_EQ(ListOf(made), c.list);

        // Measured from the copy's final place, after the height was added. For the car the gun is
        // at (-4, 3, 2), which gives (0, 1.7, -3), and flattened that is a forward of (0, 0, -1).
        // The enemy row keeps the full slope and looks up at the gun.
        const Vector3 toGun = gun->GetTransform().Position() - made->transform.Position();
        if (c.upright) {
            EXPECT_EQ(made->transform.Up(), Vector3::up);
            EXPECT_EQ(made->transform.Forward(), Vector3(toGun.x, 0, toGun.z).Normalized());
        } else {
            EXPECT_EQ(made->transform.Forward(), toGun.Normalized());
        }
    }
}

TEST_F(GravityGunTest, APlacedPropStopsBeingATemplateAndNoTemplateLeavesTheKind) {
    SceneObject* original = Template("Lamp");
    original->AddComponent<PropScript>();
    // The preview look is a child of the template and BedTemplate points to it, so a copy brings
    // its own along.
    original->AddComponent<PropTemplateScript>()->BedTemplate = SceneObject::Create("Bed", &original->transform);
    gun->SetNewObjForSpawn(original);
    WaitCycle();
    gun->SpawnObj();
    SceneObject* lamp = LastCopyOf("Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetComponent<PropTemplateScript>(), nullptr);
    // The component is gone right after the shot, but the child is checked a step later, when its
    // destruction has taken effect.
    Step();
    EXPECT_TRUE(lamp->transform.Children().empty());  // the preview look went with it

    // Choosing nothing clears the object but not the kind. The next shot then has nothing to copy,
    // so the list still holds just the lamp.
    gun->SetNewObjForSpawn(nullptr);
    EXPECT_EQ(gun->type_of_mob, "prop");
    WaitCycle();
    gun->SpawnObj();
    EXPECT_EQ(registry->buildings.size(), 1u);
    gun->SetNewObjForSpawn(original);
    // The explicit reset follows the same rule: the reference is emptied and the kind stays
    // "prop".
    gun->SetNullObjForSpawn();
    EXPECT_EQ(gun->type_of_mob, "prop");
    EXPECT_TRUE(gun->_object_for_spawn.IsNone());
}

// ---- Surfaces ----

TEST_F(GravityGunTest, SurfacesTakeEveryKindOnGroundAndOnlyPropsOnBlocksAndBuildings) {
    struct Case {
        const char* tag;
        const char* parentTag;  ///< nullptr: a root object
        // The same surface is asked about twice, since the answer depends on the chosen kind as
        // well as on the tags.
        bool creature, prop;    ///< placeable for a creature, for a prop
    };
    const Case cases[] = {
        {"ground", nullptr, true, true},
        {"Untagged", "ground", true, true},       // a child of the ground counts as ground
        {"block", nullptr, false, true},
        {"small building", nullptr, false, true},
        {"Untagged", nullptr, false, false},
        {"Untagged", "block", false, false},      // only the hit object's own tag counts for blocks
    };
    SceneObject* enemy = Creature("Enemy", false, true, false);
    SceneObject* prop = Template("Crate");
    prop->AddComponent<PropScript>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.parentTag ? std::string(" under ") + c.parentTag : ""));
        SceneObject* surface = SceneObject::Create("Surface");
        surface->tag = c.tag;
        if (c.parentTag) {
            SceneObject* parent = SceneObject::Create("Parent");
            // The parent's tag is what makes an untagged child count as ground; the last row shows
            // that a block parent gives no such help.
            parent->tag = c.parentTag;
            surface->transform.SetParent(&parent->transform);
        }
        // The hit is filled in by hand with just a collider, so no ray is cast and the surfaces
        // can all sit at the origin.
        RaycastHit hit;
        hit.collider = surface->AddComponent<BoxCollider>();
        // CheckisAbleToSpawn reads the gun's current kind, so the choice has to come before each
        // question.
        gun->SetNewObjForSpawn(enemy);
        EXPECT_EQ(gun->CheckisAbleToSpawn(hit), c.creature);
        gun->SetNewObjForSpawn(prop);
        EXPECT_EQ(gun->CheckisAbleToSpawn(hit), c.prop);
    }
}

TEST_F(GravityGunTest, AShotAtAnUnplaceableSurfaceOrIntoTheSkyCreatesNothing) {
    SceneObject* wall = SceneObject::Create("Wall");
    wall->transform.SetPosition({0, 1, 0});
    // The wall is 0.2 m thick and never given a tag, so it is neither ground nor block when the
    // level ray from z = -3 hits it.
    wall->AddComponent<BoxCollider>()->SetSize({4, 2, 0.2f});
    gun->SetNewObjForSpawn(Creature("Enemy", false, true, false));
    AimAt({0, 1, 0}, {0, 0, -3});
    WaitCycle();
    {
        Log::Capture log;
        gun->SpawnObj();
        EXPECT_TRUE(log.Contains("Untagged"));  // the shot logs the tag it hit
    }
    // From 50 m up a level ray meets neither wall nor floor, which covers a shot with no hit at
    // all.
    AimAt({0, 50, 0}, {0, 0, -3});
    gun->SpawnObj();
    // The registry and the scene are both checked, because a copy could exist without having been
    // registered.
    EXPECT_EQ(Registered(), 0);
    EXPECT_EQ(LastCopyOf("Enemy"), nullptr);
    EXPECT_FALSE(trail->ActiveSelf());  // neither shot counted
}

// ---- Cadence and deferred creation ----

TEST_F(GravityGunTest, ShotsWithinTheCycleCreateOneObjectAndTheFirstFrameAlreadyCounts) {
    // A second gun is needed because the fixture's own gun was already stamped in SetUp. Camera
    // and registry are all it gets, which is enough to spawn.
    auto* late = SceneObject::Create("LateGun")->AddComponent<GravityGun>();
    late->cam = camera;
    late->_mobs_controller = registry;
    late->SetNewObjForSpawn(Creature("Enemy", false, true, false));
    Step();
    late->SpawnObj();  // in the frame that stamped it
    EXPECT_EQ(registry->enemies.size(), 0u);
    // The opening stamp blocks only its own frame: one step later the first shot goes through
    // without a full cycle.
    Step();
    late->SpawnObj();
    EXPECT_EQ(registry->enemies.size(), 1u);
    // A step is 0.02 s, so the cycle proves longer than 1.0 s here and no longer than 1.6 s below.
    Step(50);  // 1.0 s
    late->SpawnObj();
    EXPECT_EQ(registry->enemies.size(), 1u);
    // The refused shot must not have restarted the cycle. Counted from it only 0.6 s would have
    // passed, which is less than the 1.0 s that was just too short.
    Step(30);  // 1.6 s after the spawn
    late->SpawnObj();
    EXPECT_EQ(registry->enemies.size(), 2u);
}

TEST_F(GravityGunTest, DeferredShotsRaiseEveryTimeAnywhereAndRestartTheCycle) {
    std::vector<Vector3> points;
    gun->OnDeferredCreation.Add([&](Vector3 p) { points.push_back(p); });
    int ended = 0;
    gun->OnNoDeferredCreation.Add([&] { ++ended; });
    SceneObject* enemy = Creature("Enemy", false, true, false);
    gun->SetNewObjForSpawn(enemy);
    // Deferred mode is laid over the choice: the kind changes to "deferred" while the chosen
    // object is kept.
    gun->SetDeferredCreationObject();
    EXPECT_EQ(gun->type_of_mob, "deferred");
    EXPECT_EQ(gun->_object_for_spawn.Get(), enemy);

    SceneObject* wall = SceneObject::Create("Wall");  // no surface test in this mode
    wall->transform.SetPosition({0, 1, 0});
    wall->AddComponent<BoxCollider>()->SetSize({4, 2, 0.2f});
    // The wall's centre is at z = 0 and it is 0.2 m thick, so its near face is at z = -0.1. That
    // is the exact point the event should carry.
    AimAt({0, 1, -0.1f}, {0, 0, -3});
    // Two shots in one frame with no waiting: both must raise the event, so this mode is not held
    // back by the cycle.
    gun->SpawnObj();
    gun->SpawnObj();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], Vector3(0, 1, -0.1f));
    EXPECT_EQ(Registered(), 0);
    EXPECT_TRUE(trail->ActiveSelf());

    // The first choice leaves deferred mode and raises the ending event; the second finds the mode
    // already off and must stay silent.
    gun->SetNewObjForSpawn(enemy);
    gun->SetNewObjForSpawn(enemy);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gun->_deferredCreation);
    // The camera now stands 3 m up, right above the wall whose top is at 2 m, so the ray clears it
    // and lands on the floor at z = 3.
    AimAt({0, 0, 3});
    gun->SpawnObj();  // the deferred shots restarted the cycle
    EXPECT_EQ(registry->enemies.size(), 0u);
    WaitCycle();
    EXPECT_FALSE(trail->ActiveSelf());  // the beam shows for 0.3 s per shot
    gun->SpawnObj();
    EXPECT_EQ(registry->enemies.size(), 1u);
    EXPECT_EQ(points.size(), 2u);
}

TEST_F(GravityGunTest, TheVehicleHookRaisesOnlyWhileTheTutorialKeyIsZeroAndNeverWritesIt) {
    SceneObject* car = Template("Car");
    car->AddComponent<CarController>();
    SceneObject* house = Template("House");
    house->AddComponent<BuildingScript>();
    // Waits out the cycle before each shot, so a missing event can't be blamed on a shot that was
    // refused for coming too soon.
    const auto shoot = [&](SceneObject* original) {
        gun->SetNewObjForSpawn(original);
        WaitCycle();
        gun->SpawnObj();
    };
    shoot(car);  // no subscriber: nothing to raise, nothing changes
    EXPECT_EQ(registry->vehicles.size(), 1u);
    int raised = 0;
    gun->OnVehSpawn.Add([&] { ++raised; });
    shoot(car);
    // A building goes through the same spawn path but must not raise the vehicle event, so the
    // count stays at 1.
    shoot(house);
    EXPECT_EQ(raised, 1);
    Prefs::SetInt("wasVehicleSpawnedAlready", 1);
    shoot(car);
    EXPECT_EQ(raised, 1);
    // With the key gone it reads as zero again, so the hook comes back.
    Prefs::DeleteKey("wasVehicleSpawnedAlready");
    shoot(car);
    EXPECT_EQ(raised, 2);
    // The key was deleted before the last raising shot, so its absence here shows that the gun
    // reads it without writing it.
    EXPECT_FALSE(Prefs::HasKey("wasVehicleSpawnedAlready"));
}

TEST_F(GravityGunTest, CreaturesComeThroughTheFactoryAndSaveablesReachTheAssetLibrary) {
    Container& container = Container::Of(SceneManager::ActiveScene());
    auto loader = std::make_shared<DistributedLoader>();
    container.Bind(loader);
    // The factory is given the container so that it can inject the copies it makes. Both bindings
    // must be in place before Inject runs on the gun, which picks them up at that moment.
    container.Bind(std::make_shared<EntetyFactory>(container));
    container.Inject(gun->Owner());
    ASSERT_EQ(gun->distributedLoader, loader);
    ASSERT_NE(gun->_entetyFactory, nullptr);

    SceneObject* ally = Creature("Ally", false, false, true);
    // Both templates carry the probe, but only the ally has the saveable mark, so one pair of
    // shots separates the factory's effect from the library's.
    ally->AddComponent<InjectionProbe>();
    ally->AddComponent<SaveableMark>();
    SceneObject* rock = Template("Rock");
    rock->AddComponent<InjectionProbe>();
    rock->AddComponent<BuildingScript>();

    gun->SetNewObjForSpawn(ally);
    WaitCycle();
    {
        // The capture lives for this one shot, so choosing and waiting can't add to the count.
        Log::Capture log;
        gun->SpawnObj();
        EXPECT_EQ(log.Count("Add"), 1);
    }
    SceneObject* madeAlly = LastCopyOf("Ally");
    ASSERT_NE(madeAlly, nullptr);
    // The order matters: a component may use its injected services as soon as it wakes, so
    // injection has to come first. The next check shows that the copy did wake afterwards.
    EXPECT_TRUE(madeAlly->GetComponent<InjectionProbe>()->injectedBeforeAwake);
    EXPECT_TRUE(madeAlly->GetComponent<MobBasicBehavior>()->HasAwoken());
    ASSERT_EQ(loader->saveables.size(), 1u);
    EXPECT_EQ(loader->saveables[0].Get(), madeAlly);
    EXPECT_EQ(ListOf(madeAlly), "allies");

    gun->SetNewObjForSpawn(rock);
    WaitCycle();
    gun->SpawnObj();
    SceneObject* madeRock = LastCopyOf("Rock");
    ASSERT_NE(madeRock, nullptr);
    EXPECT_FALSE(madeRock->GetComponent<InjectionProbe>()->injected);  // only creatures go through the factory
    // The rock has no ISaveable component, so the library still holds just the ally.
    EXPECT_EQ(loader->saveables.size(), 1u);
}

// ---- The prop's ghost ----

class GravityGunGhostTest : public GravityGunTest {
protected:
    void SetUp() override {
        // The base must run first, as it creates the gun that is given the material below.
        GravityGunTest::SetUp();
        glass = Material::Create(ShaderKind::Transparent, Color(1, 1, 1, 0.4f));
        gun->_transparent_for_template = glass;
        bench = Prop("Bench");
    }
    /// A prop template: body and collider on the root, its look and a collider on the first child, and a preview
    /// look.
    SceneObject* Prop(const std::string& name) {
        SceneObject* t = Template(name);
        t->AddComponent<Rigidbody>();
        t->AddComponent<BoxCollider>();
        t->AddComponent<PropScript>();
        // The order of creation fixes the child indices the ghost test uses: the look is first and
        // the preview look second.
        SceneObject* look = SceneObject::Create("Look", &t->transform);
        look->AddComponent<BoxCollider>();
        auto* renderer = look->AddComponent<MeshRenderer>();
        // Two slots, so a swap that reached only the first material would be noticed.
        renderer->materials = {Material::Create(ShaderKind::Lit), Material::Create(ShaderKind::Lit)};
        SceneObject* bed = SceneObject::Create("Bed", &t->transform);
        // Off in the template, so finding it on in the ghost shows that the gun switched it on.
        bed->SetActive(false);
        t->AddComponent<PropTemplateScript>()->BedTemplate = bed;
        return t;
    }
    // Asks the gun afresh each time and gives null when there is no ghost, so call it again after
    // a step instead of keeping the pointer.
    SceneObject* Ghost() const { return gun->_template_Object_to_move.Get(); }

    // Kept so that the ghost's materials can be compared by identity with the one handed to the
    // gun.
    std::shared_ptr<Material> glass;
    SceneObject* bench = nullptr;
};

TEST_F(GravityGunGhostTest, TheGhostIsAStrippedTransparentCopyThatFacesTheGunUpright) {
    gun->SetNewObjForSpawn(bench);
    AimAt({2, 0, 4});
    // The ghost appears in the gun's per-frame update, with no shot fired.
    Step();
    SceneObject* ghost = Ghost();
    ASSERT_NE(ghost, nullptr);
    // The ghost bears the template's plain name without the clone suffix, so LastCopyOf does not
    // mistake it for a placed prop.
    EXPECT_EQ(ghost->name, "Bench");
    EXPECT_TRUE(ghost->ActiveInHierarchy());
    // The ghost sits right on the hit point, whereas a placed prop is set 0.1 m higher.
    EXPECT_EQ(ghost->transform.Position(), Vector3(2, 0, 4));
    EXPECT_EQ(ghost->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(ghost->GetComponent<PropScript>(), nullptr);
    // Colliders have to go from the root and the child alike, since one left on the ghost could
    // stop the very ray that places it.
    EXPECT_EQ(ghost->GetComponent<BoxCollider>(), nullptr);
    SceneObject& look = ghost->transform.Children().front()->Owner();
    EXPECT_EQ(look.GetComponent<BoxCollider>(), nullptr);
    for (auto& m : look.GetComponent<MeshRenderer>()->materials) EXPECT_EQ(m, glass);
    EXPECT_TRUE(ghost->transform.Children()[1]->Owner().ActiveSelf());  // the preview look
    const Vector3 toGun = gun->GetTransform().Position() - ghost->transform.Position();
    EXPECT_EQ(ghost->transform.Forward(), Vector3(toGun.x, 0, toGun.z).Normalized());
    EXPECT_EQ(ghost->transform.Up(), Vector3::up);
    EXPECT_EQ(bench->GetComponent<Rigidbody>() != nullptr, true);  // the template is untouched

    // It glides 0.4 of the remaining way per frame towards a new aim, and stays the same object.
    AimAt({2, 0, 9});
    Step();
    EXPECT_EQ(Ghost(), ghost);
    // The aim moved 5 m in z, so the first frame covers 2 m and reaches z = 6.
    EXPECT_EQ(ghost->transform.Position(), Vector3(2, 0, 4 + 0.4f * 5));
    Step();
    // Of the 3 m left it covers 1.2 m and reaches 7.2, which is 9 minus 0.36 times 5.
    EXPECT_EQ(ghost->transform.Position(), Vector3(2, 0, 9 - 0.6f * 0.6f * 5));
}

TEST_F(GravityGunGhostTest, TheGhostFollowsPlaceableSurfacesAndTheChosenTemplate) {
    SceneObject* block = SceneObject::Create("Block");
    block->tag = "block";
    block->transform.SetPosition({10, 0.5f, 0});
    block->AddComponent<BoxCollider>();
    gun->SetNewObjForSpawn(bench);
    AimAt({10, 1, 0});
    Step();
    ASSERT_NE(Ghost(), nullptr);  // props show over blocks

    SceneObject* wall = SceneObject::Create("Wall");
    wall->transform.SetPosition({-10, 1, 0});
    wall->AddComponent<BoxCollider>()->SetSize({4, 2, 0.2f});
    // The ray hits the wall's near face, an untagged surface where a prop can't be placed, so the
    // ghost must go and not linger at its last spot.
    AimAt({-10, 1, -0.1f}, {0, 0, -3});
    Step();
    EXPECT_EQ(Ghost(), nullptr);

    AimAt({0, 0, 0});
    Step();
    // Held as a Ref because the ghost is about to be destroyed: the Ref can report that it is
    // gone, where a bare pointer would dangle.
    Ref<SceneObject> first = Ghost();
    gun->SetNewObjForSpawn(Prop("Chair"));
    Step();
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_EQ(Ghost()->name, "Chair");
    EXPECT_TRUE(first.IsNone());

    gun->SetNewObjForSpawn(Creature("Enemy", false, true, false));
    // Gives the dropped ghost time to leave the scene's object list, which is walked below. The
    // Chair template itself is in the template scene and is not seen there.
    Step(2);
    EXPECT_EQ(Ghost(), nullptr);
    for (auto& o : SceneManager::ActiveScene().Objects()) EXPECT_NE(o->name, "Chair");  // nothing left behind
}

// ---- Carrying ----

class GravityGunCarryTest : public GravityGunTest {
protected:
    /// A kinematic body 1 m across resting on the floor at `at`.
    SceneObject* Body(const std::string& name, Vector3 at, float mass = 5, float drag = 0.3f) {
        SceneObject* o = SceneObject::Create(name);
        o->transform.SetPosition(at);
        // The default box is 1 m across, so a centre at y = 0.5 rests on the floor and the near
        // face is at z - 0.5. That is why the aims below end in -0.5 or 5.5.
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetDrag(drag);
        // Keeps the body exactly where it was put until the gun takes it, even when steps pass.
        body->SetKinematic(true);
        return o;
    }
    void TakeAt(Vector3 at) {
        // Aims level from 3 m in front, so the ray meets the near face at the height of the body's
        // centre.
        AimAt(at, {0, 0, -3});
        gun->Take();
    }
    Rigidbody* Carried() const { return gun->grabbedRB.Get(); }
};

TEST_F(GravityGunCarryTest, TakeSavesMassAndDragOncePutRestoresThemAndTheMarkerGoes) {
    SceneObject* crate = Body("Crate", {0, 0.5f, 0});
    // A body that is neither part of a creature nor of a vehicle needs this tag, or Take ignores
    // it.
    crate->tag = "grabbable";
    auto* body = crate->GetComponent<Rigidbody>();
    TakeAt({0, 0.5f, -0.5f});
    ASSERT_EQ(Carried(), body);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    // While carried the body has mass 1 and drag 0, values chosen apart from Body's defaults of 5
    // and 0.3 so that restoring them can be seen.
    EXPECT_EQ(body->Mass(), 1);
    EXPECT_EQ(body->Drag(), 0);
    // Take moves the holder to the body's own position, not to the point that was hit, so the body
    // doesn't jump when grabbed.
    EXPECT_EQ(holder->transform.Position(), Vector3(0, 0.5f, 0));
    // The marker is placed at the hit point as a child of the body, so the beam's end travels and
    // turns with it.
    SceneObject* marker = gun->objectIntouch.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->transform.Parent(), &crate->transform);
    EXPECT_EQ(marker->transform.Position(), Vector3(0, 0.5f, -0.5f));

    // If a second Take went through, it would save the carried values 1 and 0 as the originals,
    // and Put would then leave the crate with mass 1.
    gun->Take();  // while carrying: nothing, and the saved values stay the body's own
    gun->Put();
    EXPECT_EQ(Carried(), nullptr);
    EXPECT_EQ(body->Mass(), 5);
    EXPECT_FLOAT_EQ(body->Drag(), 0.3f);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_EQ(line->PositionCount(), 0);
    gun->Put();  // while idle: nothing
    EXPECT_EQ(body->Mass(), 5);
    Step();
    EXPECT_TRUE(crate->transform.Children().empty());  // repeated grabs leave nothing under the body
}

TEST_F(GravityGunCarryTest, ACarriedBodyIsPulledToTheCarryPointAndThrownWithItsSpeed) {
    SceneObject* crate = Body("Crate", {0, 0.5f, 0});
    crate->tag = "grabbable";
    TakeAt({0, 0.5f, -0.5f});
    const Vector3 carryPoint(0, 2.5f, 0);
    // The holder has no parent here, so moving it by hand plays the part of the player moving the
    // aim.
    holder->transform.SetPosition(carryPoint);
    Step();
    EXPECT_EQ(line->PositionCount(), lineBetweenObjects::kPoints);  // the beam runs to the grab point
    Step(99);  // 2 s: the gap shrinks like exp(-4 t)
    // The gap starts at 2 m, and after 100 steps it should be about 2 times exp(-8), or 0.0007 m,
    // well within the limit.
    EXPECT_LT((crate->transform.Position() - carryPoint).Magnitude(), 0.01f);

    // Swing the carry point sideways and let go mid-swing: the body flies on and falls.
    holder->transform.SetPosition(carryPoint + Vector3(3, 0, 0));
    // After 0.1 s about 2 m of the 3 m gap is left, so the body is still moving fast when let go,
    // at roughly 8 m/s by the same law.
    Step(5);
    const Vector3 before = crate->transform.Position();
    gun->Put();
    EXPECT_GT(crate->GetComponent<Rigidbody>()->Velocity().x, 1);
    Step(10);
    EXPECT_GT(crate->transform.Position().x, before.x + 0.2f);
    // It can only fall if Put leaves it dynamic: the kinematic setting it had before the grab is
    // not brought back.
    EXPECT_LT(crate->transform.Position().y, before.y);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(GravityGunCarryTest, TheBodyChosenIsTheLimbTheWholeCreatureOrTheBlocksVehicle) {
    SceneObject* creature = Body("Creature", {0, 0.5f, 0});
    auto* mob = creature->AddComponent<MobBasicBehavior>();
    SceneObject* limb = Body("Limb", {3, 0.5f, 0});
    // Parented after it was placed; the aim below relies on the limb keeping its world position.
    limb->transform.SetParent(&creature->transform);
    limb->AddComponent<PartOfBodyScript>()->BodyHolderObj = creature;
    SceneObject* torso = SceneObject::Create("Torso", &creature->transform);
    torso->transform.SetPosition({-3, 0.5f, 0});
    // A collider without a body of its own, so the grab has to go on to the body of the creature
    // named by BodyHolderObj.
    torso->AddComponent<BoxCollider>();
    torso->AddComponent<PartOfBodyScript>()->BodyHolderObj = creature;

    // This row stands at z = 6. The camera aims at it from z = 2.5, already past the first row, so
    // nothing blocks the ray.
    SceneObject* car = Body("Car", {0, 0.5f, 6});
    auto* wheels = car->AddComponent<CarController>();
    SceneObject* block = SceneObject::Create("Block", &car->transform);
    block->transform.SetPosition({3, 0.5f, 6});
    SceneObject* blockVoxels = SceneObject::Create("Voxels", &block->transform);
    // The collider is on a child of the block, so the block script has to be found further up from
    // what the ray hits.
    blockVoxels->AddComponent<BoxCollider>();
    block->AddComponent<CarBlockScript>()->car_block_added_to = car;

    SceneObject* plain = Body("Plain", {-3, 0.5f, 6});

    struct Case {
        const char* name;
        Vector3 aim;
        SceneObject* carried;
    };
    const Case cases[] = {
        {"a limb with its own body alone", {3, 0.5f, -0.5f}, limb},
        {"a part without one: the whole creature", {-3, 0.5f, -0.5f}, creature},
        {"a block's voxels: its vehicle", {3, 0.5f, 5.5f}, car},
        {"an untagged body: nothing", {-3, 0.5f, 5.5f}, nullptr},
    };
    // No step runs inside the loop, so released bodies stay where they are and the later aims
    // still hold.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeAt(c.aim);
        EXPECT_EQ(Carried(), c.carried ? c.carried->GetComponent<Rigidbody>() : nullptr);
        gun->Put();
    }
    // Grabbing through a body part leaves the creature's flag alone; a block's car hangs with its wheels off.
    TakeAt({-3, 0.5f, -0.5f});
    EXPECT_FALSE(mob->isGrabbedWithGravityGun);
    gun->Put();
    TakeAt({3, 0.5f, 5.5f});
    EXPECT_TRUE(wheels->isGrabbedWithGravityGun);
    gun->Put();
    EXPECT_FALSE(wheels->isGrabbedWithGravityGun);
    // The carried mass is 1, so any other value shows that the refused body was never altered.
    EXPECT_NE(plain->GetComponent<Rigidbody>()->Mass(), 1);
}

TEST_F(GravityGunCarryTest, GrabbedFlagsAreSetOnTakeAndTheFirstOneFoundIsClearedOnPut) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> build;
        // Reads the flag of one chosen component, since the name of the field differs between the
        // types.
        std::function<bool(SceneObject&)> flag;
        bool clearedByPut;
    };
    // In the last row both components are flagged on Take, but Put stops at the creature, so the
    // prop's flag is expected to stay set.
    const Case cases[] = {
        {"creature", [](SceneObject& o) { o.AddComponent<MobBasicBehavior>(); },
         [](SceneObject& o) { return o.GetComponent<MobBasicBehavior>()->isGrabbedWithGravityGun; }, true},
        {"car", [](SceneObject& o) { o.AddComponent<CarController>(); },
         [](SceneObject& o) { return o.GetComponent<CarController>()->isGrabbedWithGravityGun; }, true},
        {"prop", [](SceneObject& o) { o.AddComponent<PropScript>(); },
         [](SceneObject& o) { return o.GetComponent<PropScript>()->isGrabbedWithGravityGun; }, true},
        {"balloon", [](SceneObject& o) { o.AddComponent<airbaloonflightscript>(); },
         [](SceneObject& o) { return o.GetComponent<airbaloonflightscript>()->is_grabbed_with_GravityGun; }, true},
        // A creature and a prop at once: the creature's flag is the one cleared.
        {"creature prop",
         [](SceneObject& o) {
             o.AddComponent<MobBasicBehavior>();
             o.AddComponent<PropScript>();
         },
         [](SceneObject& o) { return o.GetComponent<PropScript>()->isGrabbedWithGravityGun; }, false},
    };
    float x = -8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The increment happens while the body is placed, and TakeAt below uses the same x. Bodies
        // stand 3 m apart, from x = -5 to x = 7.
        SceneObject* o = Body(c.name, {x += 3, 0.5f, 0});
        o->tag = "grabbable";
        c.build(*o);
        TakeAt({x, 0.5f, -0.5f});
        ASSERT_EQ(Carried(), o->GetComponent<Rigidbody>());
        EXPECT_TRUE(c.flag(*o));
        gun->Put();
        EXPECT_EQ(c.flag(*o), !c.clearedByPut);
    }
}

TEST_F(GravityGunCarryTest, TheIconLightsOverCarryableTagsOnly) {
    SceneObject* crate = Body("Crate", {0, 0.5f, 0});
    crate->tag = "grabbable";
    // Has no tag of its own, so the icon can light over it only through its tagged parent.
    SceneObject* handle = SceneObject::Create("Handle", &crate->transform);
    handle->transform.SetPosition({0, 0.5f, 6});
    handle->AddComponent<BoxCollider>();
    SceneObject* limb = Body("Limb", {3, 0.5f, 0});
    limb->AddComponent<PartOfBodyScript>();

    struct Case {
        Vector3 aim;
        bool lit;
    };
    const Case cases[] = {{{0, 0.5f, -0.5f}, true},  {{3, 0.5f, -0.5f}, false},  // body parts are takable, unlit
                          {{0, 0.5f, 5.5f}, true},   // a child of a carryable object
                          {{0, 20, 0}, false}};
    for (const Case& c : cases) {
        AimAt(c.aim, {0, 0, -3});
        // The icon is updated in the gun's frame, so a step has to follow the aim. The bodies are
        // kinematic and don't move meanwhile. The rows alternate between lit and unlit, so turning
        // off is tested too.
        Step();
        EXPECT_EQ(gun->isIconLightened, c.lit);
    }
}

// ---- The beam ----

TEST(lineBetweenObjectsTrajectory, TenPointsHeadNinetyNinePercentOfTheWayAndSagWithTCubed) {
    const Vector3 start(1, 2, 3);
    const Vector3 target(11, 2, 3);
    const Vector3 g(0, -9.81f, 0);
    // A static function of its three inputs, so it can be tested without a scene or a gun.
    const auto points = lineBetweenObjects::Trajectory(start, target, g);
    EXPECT_EQ(points.front(), start);
    // Point i lies 0.11 i of the way along with a time of 0.05 i, so the last of the ten, i = 9,
    // has 0.99 and 0.45. Here that is x = 10.9 with a sag of about 0.45 m.
    const float t = 0.45f;
    EXPECT_EQ(points.back(), start + (target - start) * 0.99f + g * (0.5f * t * t * t));
    // For i = 4 the fraction is 0.44 and the time 0.2, whose cube is 0.008, so the sag is only
    // about 0.04 m.
    EXPECT_EQ(points[4], start + (target - start) * 0.44f + g * (0.5f * 0.008f));
}

TEST_F(GravityGunTest, TheBeamDrawsToAnObjectOrAPointAndHidesForNone) {
    SceneObject* start = SceneObject::Create("Muzzle");
    start->transform.SetPosition({0, 1, 0});
    beam->startedPoint = &start->transform;
    SceneObject* target = SceneObject::Create("Target");
    target->transform.SetPosition({0, 1, 5});
    beam->DrawTrajectory(target);
    ASSERT_EQ(line->PositionCount(), 10);
    // The expected curve uses the current physics gravity, so the check still holds if that
    // setting changes.
    EXPECT_EQ(line->GetPosition(9), lineBetweenObjects::Trajectory({0, 1, 0}, {0, 1, 5}, Physics::Gravity())[9]);
    // The cast selects the object overload, as the method also takes a point.
    beam->DrawTrajectory(static_cast<const SceneObject*>(nullptr));
    EXPECT_EQ(line->PositionCount(), 0);
    beam->DrawTrajectory(Vector3(0, 0, 4));
    EXPECT_EQ(line->PositionCount(), 10);
    // A zero vector stands for no target, so the beam can't be drawn to the exact world origin by
    // point.
    beam->DrawTrajectory(Vector3::zero);
    EXPECT_EQ(line->PositionCount(), 0);
}

}  // namespace
