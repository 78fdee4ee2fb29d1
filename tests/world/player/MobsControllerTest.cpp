// The scene registry: the wake rule's timing, erasing with the later pruning, and putting creatures to sleep.
#include "creatures/MobBasicBehavior.h"
#include "tests/support/EngineTest.h"
#include "weapons/builders/BuilderWeaponScript.h"
#include "world/player/MobsController.h"
#include "world/vehicles/CarEvilnessController.h"
#include "world/vehicles/IsThisCarDeletableScript.h"
#include "world/vehicles/VehicleDriving.h"

using namespace engine;

namespace {

// Drives a registry whose lists are filled by hand, then checks which entries survive and when
// isSmthActive drops. Destroy empties a reference at the end of a frame, while the list entry
// stays and still counts until a pruning removes it. That pruning comes per frame for enemies, on
// DeleteConts for hostile vehicles, and a second after EraseAllObjects. The frame counts given to
// Step, at 0.02 s a frame, are therefore part of what is checked.
class MobsControllerTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry = SceneObject::Create("Registry")->AddComponent<MobsController>();
    }

    // Adds the creature component and its link back to the registry; the caller picks the list, so
    // one helper makes enemies, allies and nextbots.
    SceneObject* Creature(MobsController::List& list, const char* name = "Mob") {
        SceneObject* o = SceneObject::Create(name);
        auto* mob = o->AddComponent<MobBasicBehavior>();
        mob->_mobs_controller_obj = registry;
        list.push_back(o);
        return o;
    }
    // A bare object without MobBasicBehavior; a test that needs a component adds it to the result.
    SceneObject* Thing(MobsController::List& list, const char* name = "Thing") {
        SceneObject* o = SceneObject::Create(name);
        list.push_back(o);
        return o;
    }
    static bool Holds(const MobsController::List& list, const SceneObject* o) {
        for (auto& r : list)
            if (r.Get() == o) return true;
        return false;
    }

    MobsController* registry = nullptr;
};

TEST_F(MobsControllerTest, WakeFlagClearsOneFrameAfterTheLastCreatureIsPruned) {
    SceneObject* mob = Creature(registry->enemies);
    Thing(registry->vehicles);
    Thing(registry->buildings);
    registry->isSmthActive = true;
    Step();
    EXPECT_TRUE(registry->isSmthActive);

    // Three frames follow: in the first the object goes and its entry stays, in the second the
    // rule counts the dead entry before pruning it, and in the third it finds the list empty and
    // clears the flag.
    Destroy(mob);  // takes effect at the end of the next frame
    Step();
    EXPECT_TRUE(registry->isSmthActive);
    EXPECT_EQ(registry->enemies.size(), 1u);
    Step();  // the destroyed entry still counts, then it is pruned
    EXPECT_TRUE(registry->isSmthActive);
    EXPECT_TRUE(registry->enemies.empty());
    Step();  // nothing of a side left: vehicles and buildings do not keep the scene awake
    EXPECT_FALSE(registry->isSmthActive);
}

TEST_F(MobsControllerTest, DestroyedHostileVehicleKeepsTheSceneAwakeUntilPruned) {
    SceneObject* evil = Thing(registry->evil_cars);
    registry->isSmthActive = true;
    // The dead entry still holds the flag up five frames later; it takes DeleteConts and one more
    // frame of the rule to drop it.
    Destroy(evil);
    Step(5);
    EXPECT_TRUE(registry->isSmthActive);  // evil_cars is not pruned per frame
    EXPECT_EQ(registry->evil_cars.size(), 1u);
    registry->DeleteConts();
    Step();
    EXPECT_FALSE(registry->isSmthActive);
}

TEST_F(MobsControllerTest, EraseThenRegisterKeepsOnlyTheNewObjectsAndConstantCars) {
    MobsController::List* lists[] = {&registry->nextbots,  &registry->enemies,   &registry->allies,
                                     &registry->vehicles,  &registry->evil_cars, &registry->buildings,
                                     &registry->blocks,    &registry->portals};
    // References rather than raw pointers, since these objects are destroyed below and asked about
    // afterwards.
    std::vector<Ref<SceneObject>> old;
    for (auto* list : lists) old.push_back(Thing(*list, "Old"));
    SceneObject* constant = Thing(registry->vehicles, "Constant");
    constant->AddComponent<IsThisCarDeletableScript>()->isThisConstantCar = true;
    auto* builder = SceneObject::Create("Builder")->AddComponent<BuilderWeaponScript>();
    builder->spawned_cubes_coordiates = {Vector3(0, 0, 0), Vector3(1, 0, 0)};
    registry->_builder_mech_controller = builder;
    registry->isSmthActive = true;

    registry->EraseAllObjects();
    std::vector<SceneObject*> fresh;
    // Registered before the pruning on purpose: if that cleared whole lists instead of dropping
    // dead entries, the new objects would be lost too.
    for (auto* list : lists) fresh.push_back(Thing(*list, "New"));
    EXPECT_TRUE(builder->spawned_cubes_coordiates.empty());
    EXPECT_TRUE(registry->isSmthActive);  // erasing leaves the flag to the per-frame rule

    Step(2);
    for (auto& o : old) EXPECT_TRUE(o.IsNone());
    EXPECT_EQ(registry->buildings.size(), 2u);  // destroyed entries wait for the pruning
    Step(47);
    EXPECT_EQ(registry->buildings.size(), 2u);  // 0.98 s after the erase
    Step();                                     // 1 s
    for (size_t i = 0; i < std::size(lists); ++i) {
        // vehicles held an old and a constant car and gained a new one; the old one goes, so 3 - 1
        // = 2. The other lists go from 2 to 1.
        size_t expected = lists[i] == &registry->vehicles ? 2u : 1u;
        EXPECT_EQ(lists[i]->size(), expected) << "list " << i;
        EXPECT_TRUE(Holds(*lists[i], fresh[i])) << "list " << i;
    }
    EXPECT_TRUE(Holds(registry->vehicles, constant));
}

TEST_F(MobsControllerTest, EraseNeverRemovesTheSeatedPlayer) {
    SceneObject* player = SceneObject::Create("Player");
    auto* driving = player->AddComponent<VehicleDriving>();
    registry->_player = player;
    SceneObject* car = Thing(registry->vehicles, "Car");
    SceneObject* seat = SceneObject::Create("Seat", &car->transform);
    seat->transform.SetLocalPosition(Vector3(0, 1, 0));
    car->transform.SetPosition(Vector3(5, 0, 5));
    // The player now hangs under the car, so destroying the car would take the player along unless
    // EraseAllObjects detaches it first.
    player->transform.SetParent(&seat->transform, false);
    player->SetActive(false);
    driving->isInCar = true;

    Ref<SceneObject> carRef = car;
    Ref<SceneObject> playerRef = player;
    registry->EraseAllObjects();
    Step();
    ASSERT_TRUE(carRef.IsNone());
    ASSERT_FALSE(playerRef.IsNone());
    EXPECT_FALSE(driving->isInCar);
    EXPECT_EQ(player->transform.Parent(), nullptr);
    EXPECT_TRUE(player->ActiveSelf());
    // The seat is at (5, 0, 5) + (0, 1, 0) = (5, 1, 5), so the player ends 0.4 above it.
    EXPECT_EQ(player->transform.Position(), Vector3(5, 1.4f, 5));  // beside the seat
}

TEST_F(MobsControllerTest, StopAllMobsPutsCreaturesAndHostileVehiclesToSleep) {
    SceneObject* nextbot = Creature(registry->nextbots);
    SceneObject* ally = Creature(registry->allies);
    SceneObject* gone = Creature(registry->enemies);
    // Has no creature component, so StopAllMobs must pass over it, as over the empty entry
    // DestroyImmediate leaves below.
    Thing(registry->enemies, "NoBrain");
    SceneObject* evil = Thing(registry->evil_cars);
    auto* evilBrain = evil->AddComponent<CarEvilnessController>();
    evilBrain->_isActivated = true;
    for (SceneObject* o : {nextbot, ally, gone}) {
        auto* mob = o->GetComponent<MobBasicBehavior>();
        // Set by hand, and no frame runs before the check, so the flags can fall only through
        // StopAllMobs.
        mob->_isActive = true;
        mob->_is_attacking = true;
    }
    DestroyImmediate(gone);
    registry->isSmthActive = true;

    registry->StopAllMobs();
    EXPECT_FALSE(registry->isSmthActive);
    EXPECT_FALSE(evilBrain->_isActivated);
    // gone is left out because its pointer dangles after DestroyImmediate.
    for (SceneObject* o : {nextbot, ally}) {
        auto* mob = o->GetComponent<MobBasicBehavior>();
        EXPECT_FALSE(mob->_isActive);
        EXPECT_FALSE(mob->_is_attacking);
    }
}

TEST_F(MobsControllerTest, StopAllMobsOnEmptyListsOnlyClearsTheFlag) {
    registry->isSmthActive = true;
    registry->StopAllMobs();
    EXPECT_FALSE(registry->isSmthActive);
    registry->TurnOnSmthActive();
    EXPECT_TRUE(registry->isSmthActive);
}

}  // namespace
