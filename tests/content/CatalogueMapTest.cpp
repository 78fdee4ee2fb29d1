// The city map's gravity gun and catalogue as the scene wires them: the roster entry, the injected services, the
// pages, picking an object in the catalogue and placing it with the fire button, and driving a placed car.
#include <string>

#include "content/BuildList.h"
#include "content/SceneNames.h"
#include "creatures/MobBasicBehavior.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "monetization/BoxPageName.h"
#include "tests/content/MapTest.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/GravityGun.h"
#include "world/player/MobsController.h"
#include "world/ui/ObjButtonActivationScript.h"
#include "world/ui/ObjectsContainerScript.h"
#include "world/vehicles/VehicleDriving.h"

using namespace engine;

namespace {

class CatalogueMapTest : public vs::test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        LoadMap(content::kCityScene);
        weapons = FindObjectOfType<ChoosingWeapon>();
        catalogue = FindObjectOfType<ObjectsContainerScript>(true);
        registry = FindObjectOfType<MobsController>();
        ASSERT_NE(weapons, nullptr);
        ASSERT_NE(catalogue, nullptr);
        ASSERT_NE(registry, nullptr);
    }
    GravityGun* Gun() const {
        for (auto& entry : weapons->weapons)
            if (entry && entry->name == "GravityGun") return entry->GetComponent<GravityGun>();
        return nullptr;
    }

    ChoosingWeapon* weapons = nullptr;
    ObjectsContainerScript* catalogue = nullptr;
    MobsController* registry = nullptr;
};

TEST_F(CatalogueMapTest, TheRosterHoldsTheGravityGunWithItsServicesAndTheCatalogueHasNamedPages) {
    GravityGun* gun = Gun();
    ASSERT_NE(gun, nullptr);
    EXPECT_NE(gun->_entetyFactory, nullptr);
    EXPECT_NE(gun->distributedLoader, nullptr);
    EXPECT_EQ(catalogue->_gravity_gun.Get(), gun);
    ASSERT_GE(catalogue->scrolls.size(), 2u);
    for (auto& page : catalogue->scrolls) EXPECT_NE(page->GetComponent<BoxPageName>(), nullptr) << page->name;
    EXPECT_EQ(catalogue->scrolls[0]->GetComponent<BoxPageName>()->page_name, "NextBotsPage");
    for (auto& button : catalogue->allObjButtons) {
        EXPECT_NE(button->GetComponent<ObjButtonActivationScript>(), nullptr) << button->name;
        EXPECT_FALSE(button->GetComponent<Button>()->onClick.Empty()) << button->name;
    }
}

TEST_F(CatalogueMapTest, AnObjectPickedInTheBoxIsPlacedWhereTheFireButtonAims) {
    ButtonNamed("BoxButton")->onClick.Invoke();
    ASSERT_TRUE(catalogue->Owner().ActiveSelf());
    EXPECT_EQ(Prefs::GetInt("NextBotsPage"), 1);  // the first page's opening is counted
    ButtonNamed("EnemyButton")->onClick.Invoke();
    EXPECT_FALSE(catalogue->Owner().ActiveSelf());  // picking closes the box
    EXPECT_EQ(weapons->cur_Weapon_name, "GravityGun");
    GravityGun* gun = Gun();
    EXPECT_TRUE(gun->Owner().ActiveInHierarchy());
    EXPECT_TRUE(ButtonNamed("GravityMoveButton")->Owner().ActiveInHierarchy());
    EXPECT_EQ(gun->type_of_mob, "enemy");

    // Look down at the street so that the crosshair rests on the ground within reach.
    SceneObject* player = FindWithTag("Player");
    player->transform.SetEulerAngles({40, 0, 0});
    Step(30);
    Button* fire = ButtonNamed("FireButton");
    fire->onPress.Invoke();
    fire->onRelease.Invoke();
    ASSERT_EQ(registry->enemies.size(), 1u);
    SceneObject* enemy = registry->enemies[0].Get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->ActiveInHierarchy());
    EXPECT_NE(enemy->GetComponent<MobBasicBehavior>(), nullptr);
    EXPECT_NEAR(enemy->transform.Position().y, 0, 0.01f);
    EXPECT_GT(enemy->transform.Position().z, player->transform.Position().z);
}

TEST_F(CatalogueMapTest, ACarPlacedFromTheBoxIsTheOneTheDriverGetsIntoAndDrives) {
    ButtonNamed("BoxButton")->onClick.Invoke();
    ButtonNamed("VEHICLESTab")->onClick.Invoke();
    EXPECT_EQ(Prefs::GetInt("VehiclesPage"), 1);
    ButtonNamed("CarButton")->onClick.Invoke();
    EXPECT_EQ(Gun()->type_of_mob, "vehicle");

    // Facing +x, away from the map's own cars, looking down at the street 3.4 m ahead.
    SceneObject* player = FindWithTag("Player");
    player->transform.SetEulerAngles({25, 90, 0});
    Step(30);
    const size_t mapCars = registry->vehicles.size();
    Button* fire = ButtonNamed("FireButton");
    fire->onPress.Invoke();
    fire->onRelease.Invoke();
    ASSERT_EQ(registry->vehicles.size(), mapCars + 1);
    SceneObject* car = registry->vehicles.back().Get();
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->transform.Position().y, 0.85f, 0.01f);
    EXPECT_GT(car->transform.Position().x, 2);
    EXPECT_EQ(car->transform.Up(), Vector3::up);  // upright, facing the gun

    Step(30);  // the car settles on its wheels; the get-in button shows for the nearest vehicle
    Button* getIn = ButtonNamed("GetInButton");
    ASSERT_TRUE(getIn->Owner().ActiveInHierarchy());
    getIn->onClick.Invoke();
    auto* driving = player->GetComponent<VehicleDriving>();
    ASSERT_TRUE(driving->isInCar);
    EXPECT_EQ(driving->vehicle.Get(), car);

    const Vector3 start = car->transform.Position();
    const Vector3 ahead = car->transform.Forward();
    Button* forward = ButtonNamed("ForwardButton");
    forward->onPress.Invoke();
    Step(100);
    forward->onRelease.Invoke();
    EXPECT_GT(Vector3::Dot(car->transform.Position() - start, ahead), 3);
}

}  // namespace
