// The HUD hub: the map's clean-up in place (its order with a seated player), the block build mode's
// remembering of awake creatures and armed hostile vehicles, bonuses by name, and the catalogue toggle.
#include <ostream>
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "tests/world/RigScene.h"
#include "weapons/BonuseSpawn.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/builders/BuilderWeaponScript.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/LookAroundScript.h"
#include "world/player/MovingScript.h"
#include "world/player/PlayerManager.h"
#include "world/ui/ObjButtonActivationScript.h"
#include "world/ui/ObjectsContainerScript.h"
#include "world/ui/UImanagerScript.h"
#include "world/vehicles/CarEvilnessController.h"
#include "world/vehicles/IsThisCarDeletableScript.h"
#include "world/vehicles/VehicleDriving.h"

using namespace engine;

namespace {

class UImanagerScriptTest : public vs::test::RigScene {
protected:
    void BuildExtras(Scene& scene) override {
        bonuses = scene.CreateObject("Bonuses")->AddComponent<BonuseSpawn>();
        SceneObject* box = scene.CreateObject("Catalogue");
        catalogue = box->AddComponent<ObjectsContainerScript>();
        SceneObject* button = SceneObject::Create("Object Button", &box->transform);
        frame = SceneObject::Create("Frame", &button->transform);
        button->AddComponent<ObjButtonActivationScript>()->_highlightFrame = frame;
        catalogue->allObjButtons.push_back(button);
        box->SetActive(false);
        builder = scene.CreateObject("Builder")->AddComponent<BuilderWeaponScript>();
        registry->_builder_mech_controller = builder;
        rig.ui->ObjectsContainer = box;
        rig.ui->builder_script = builder;
        // The switcher takes only tools its roster holds: inactive roster entries beside the rig's hammer.
        engine::Transform* tools = rig.weapons->basic_weapon->transform.Parent();
        for (const char* name : {"ak", "tnt", "rocketBooster", "boxing_gloves", "shooting_hand", "stinger",
                                 "car_builder_mode_weapon"}) {
            SceneObject* tool = SceneObject::Create(name, tools);
            tool->SetActive(false);
            rig.weapons->weapons.emplace_back(tool);
        }
    }

    /// A registered car at (10, 0, 10) with its seat pivot 1 above.
    SceneObject* Car(bool constant = false) {
        SceneObject* car = SceneObject::Create("Car");
        car->transform.SetPosition({10, 0, 10});
        SceneObject* seat = SceneObject::Create("Seat", &car->transform);
        seat->transform.SetLocalPosition({0, 1, 0});
        if (constant) car->AddComponent<IsThisCarDeletableScript>()->isThisConstantCar = true;
        registry->vehicles.push_back(car);
        return car;
    }
    void SeatPlayerIn(SceneObject* car, Vector3 offset) {
        auto* driving = rig.player->GetComponent<VehicleDriving>();
        SceneObject* seat = &car->transform.GetChild(0)->Owner();
        rig.player->transform.SetParent(&seat->transform, true);
        driving->get_in_position_saved = offset;
        rig.player->transform.SetPosition(seat->transform.Position() + Vector3(0, 1, 0));
        rig.player->SetActive(false);
        driving->isInCar = true;
        driving->vehicle = car;
    }
    SceneObject* EvilCar(bool armed) {
        SceneObject* car = SceneObject::Create("EvilCar");
        car->AddComponent<CarEvilnessController>()->_isActivated = armed;
        registry->evil_cars.push_back(car);
        return car;
    }

    BonuseSpawn* bonuses = nullptr;
    ObjectsContainerScript* catalogue = nullptr;
    SceneObject* frame = nullptr;  ///< the selection frame of the catalogue's one object button
    BuilderWeaponScript* builder = nullptr;
};

TEST_F(UImanagerScriptTest, CleanUpMovesThePlayerFirstThenTakesHimOutBesideTheSeat) {
    Step();
    const Vector3 spawn = rig.ui->safe_space_to_respawn;
    EXPECT_EQ(spawn, options.position + Vector3(0, kPlayerHalfHeight, 0));
    SceneObject* car = Car();
    Ref<SceneObject> carRef = car;
    SceneObject* kept = Car(true);
    SceneObject* mob = SceneObject::Create("Mob");
    registry->enemies.push_back(mob);
    registry->isSmthActive = true;
    SeatPlayerIn(car, {1, 0.3f, 0});
    rig.manager->_health = 0;  // hostile vehicles write the health directly, also of a seated player
    Step();
    ASSERT_TRUE(rig.deathPanel->ActiveSelf());
    catalogue->TurnOnHighlight(&frame->transform.Parent()->Owner());
    ASSERT_TRUE(frame->ActiveSelf());
    rig.weapons->Switch_Cur_Weapon("builder_mode_weapon");
    Time::SetTimeScale(0);

    rig.ui->CleanUp();
    // Moved to the spawn point while still seated, then out: he stands beside the seat, 0.4 above the pivot.
    EXPECT_EQ(rig.player->transform.Parent(), nullptr);
    EXPECT_TRUE(rig.player->ActiveSelf());
    EXPECT_EQ(rig.player->transform.Position(), Vector3(11, 1.4f, 10));
    EXPECT_FALSE(rig.player->GetComponent<VehicleDriving>()->isInCar);
    EXPECT_EQ(rig.manager->_health, 100);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(rig.deathPanel->ActiveSelf());
    EXPECT_EQ(bonuses->spawnRounds, 1);
    EXPECT_EQ(rig.weapons->cur_Weapon_name, "hammer");
    EXPECT_FALSE(frame->ActiveSelf());  // every selection frame cleared
    EXPECT_FALSE(rig.manager->isPlayerInCreativeMode);
    EXPECT_TRUE(registry->isSmthActive);  // left to the registry's own rule

    Step();
    EXPECT_TRUE(carRef.IsNone());
    EXPECT_FALSE(Ref<SceneObject>(kept).IsNone());
    EXPECT_TRUE(rig.manager->isDead);
    EXPECT_FALSE(rig.look->Enabled());
    Step(29);  // the controls return 0.6 s after the clean-up
    EXPECT_FALSE(rig.manager->isDead);
    EXPECT_TRUE(rig.look->Enabled());
    EXPECT_FALSE(registry->isSmthActive);  // no creature left
}

struct BuildModeCase {
    const char* what;
    bool awake;         // the scene's wake flag when the mode opens
    bool armedEvilCar;  // a hostile vehicle is armed when the mode opens
    bool changed;       // blocks were placed or removed meanwhile
};

void PrintTo(const BuildModeCase& c, std::ostream* os) { *os << c.what; }


class BuildModeTable : public UImanagerScriptTest, public ::testing::WithParamInterface<BuildModeCase> {};

TEST_P(BuildModeTable, OpenAndClose) {
    const BuildModeCase& c = GetParam();
    Step();
    SceneObject* armed = EvilCar(c.armedEvilCar);
    SceneObject* idle = EvilCar(false);
    registry->isSmthActive = c.awake;

    rig.ui->TurnBuildMode(true);
    EXPECT_FALSE(registry->isSmthActive) << c.what;
    EXPECT_FALSE(armed->GetComponent<CarEvilnessController>()->_isActivated) << c.what;
    EXPECT_EQ(rig.weapons->cur_Weapon_name, "builder_mode_weapon");
    EXPECT_TRUE(rig.moving->isBuildingModeActivated);
    EXPECT_TRUE(rig.manager->isPlayerInCreativeMode);
    EXPECT_FALSE(rig.player->GetComponent<JumpingAndJetpack>()->Enabled());
    EXPECT_FALSE(rig.jumpButton->ActiveSelf());
    rig.manager->Hitted(10);
    EXPECT_EQ(rig.manager->_health, 100);

    builder->is_smth_was_changed = c.changed;
    rig.ui->TurnBuildMode(false);
    EXPECT_EQ(registry->isSmthActive, c.awake) << c.what;
    // An armed vehicle, when the scene slept, re-arms every hostile vehicle.
    const bool rearm = !c.awake && c.armedEvilCar;
    EXPECT_EQ(armed->GetComponent<CarEvilnessController>()->_isActivated, rearm) << c.what;
    EXPECT_EQ(idle->GetComponent<CarEvilnessController>()->_isActivated, rearm) << c.what;
    EXPECT_EQ(rig.ui->LoadingPanel->ActiveSelf(), c.changed) << c.what;
    EXPECT_EQ(rig.weapons->cur_Weapon_name, "hammer");  // the saved weapon
    EXPECT_FALSE(rig.manager->isPlayerInCreativeMode);
    EXPECT_TRUE(rig.jumpButton->ActiveSelf());
    Step(5);  // the nav-mesh rebuild hides the loading panel 0.1 s later
    EXPECT_FALSE(rig.ui->LoadingPanel->ActiveSelf());

    // The remembered state is used once: a later open and close with nothing armed arms nothing.
    for (SceneObject* car : {armed, idle}) car->GetComponent<CarEvilnessController>()->_isActivated = false;
    registry->isSmthActive = false;
    rig.ui->TurnBuildMode(true);
    rig.ui->TurnBuildMode(false);
    EXPECT_FALSE(registry->isSmthActive);
    EXPECT_FALSE(idle->GetComponent<CarEvilnessController>()->_isActivated);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildModeTable,
                         ::testing::Values(BuildModeCase{"awake, nothing built", true, true, false},
                                           BuildModeCase{"asleep with an armed car", false, true, true},
                                           BuildModeCase{"asleep, nothing armed", false, false, true}));

TEST_F(UImanagerScriptTest, VehicleBuildModeLeavesTheWeaponToItsButtonUntilClosing) {
    Step();
    registry->isSmthActive = true;
    rig.weapons->Switch_Cur_Weapon("car_builder_mode_weapon");  // the vehicle build button's own switch
    rig.ui->TurnCarBuildMode(true);
    EXPECT_EQ(rig.weapons->cur_Weapon_name, "car_builder_mode_weapon");
    EXPECT_TRUE(rig.manager->isPlayerInCreativeMode);
    EXPECT_TRUE(rig.moving->isBuildingModeActivated);
    EXPECT_FALSE(rig.jumpButton->ActiveSelf());
    EXPECT_FALSE(rig.utilsButtons->ActiveSelf());
    EXPECT_TRUE(registry->isSmthActive);  // the vehicle build mode leaves the creatures alone
    rig.ui->TurnCarBuildMode(false);
    EXPECT_EQ(rig.weapons->cur_Weapon_name, "hammer");
    EXPECT_FALSE(rig.manager->isPlayerInCreativeMode);
    EXPECT_TRUE(rig.utilsButtons->ActiveSelf());
}

TEST_F(UImanagerScriptTest, BonusesByName) {
    Step();
    auto* gauge = rig.manager->jetpack_radial_image.Get();
    EXPECT_FALSE(gauge->Owner().ActiveSelf());
    rig.manager->FacedBonus("jetpack");
    EXPECT_TRUE(gauge->Owner().ActiveSelf());
    EXPECT_EQ(gauge->fillAmount, 1);
    for (const char* name : {"ak", "tnt", "rocketBooster", "boxing_gloves", "shooting_hand", "stinger"}) {
        rig.manager->FacedBonus(name);
        EXPECT_EQ(rig.weapons->cur_Weapon_name, name);
    }
    rig.manager->FacedBonus("unknown");
    EXPECT_EQ(rig.weapons->cur_Weapon_name, "stinger");
}

TEST_F(UImanagerScriptTest, CatalogueBoxToggleMarksItsUse) {
    Step();
    rig.ui->OpenCloseObjContainer();
    EXPECT_TRUE(catalogue->Owner().ActiveSelf());
    EXPECT_EQ(Prefs::GetInt("wasBoxUsed"), 1);
    Prefs::SetInt("wasBoxUsed", 0);
    rig.ui->OpenCloseObjContainer();
    EXPECT_FALSE(catalogue->Owner().ActiveSelf());
    EXPECT_EQ(Prefs::GetInt("wasBoxUsed"), 0);  // closing writes nothing
}

}  // namespace

namespace {

class BareHudTest : public vs::test::EngineTest {};

TEST_F(BareHudTest, HubWorksWithoutAnyOfTheOptionalParts) {
    // No registry, weapons, vehicles, bonuses, catalogue, save window, panels or touch areas.
    SceneObject* player = SceneObject::Create("Player");
    auto* pm = player->AddComponent<PlayerManager>();
    auto* hub = SceneObject::Create("HUD")->AddComponent<UImanagerScript>();
    hub->Player = player;
    hub->_player_manager = pm;
    pm->_health = 0;
    Time::SetTimeScale(0);
    hub->DeathPanelOn();
    hub->ContinueButtonMethod();
    EXPECT_EQ(pm->_health, 100);
    hub->CleanUp();
    hub->TurnBuildMode(true);
    EXPECT_TRUE(pm->isPlayerInCreativeMode);
    hub->TurnBuildMode(false);
    hub->TurnCarBuildMode(true);
    hub->TurnCarBuildMode(false);
    hub->OpenCloseObjContainer();
    hub->OffTheLoadingPanel();
    Step(40);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(pm->isDead);
    EXPECT_FALSE(pm->isPlayerInCreativeMode);
}

}  // namespace
