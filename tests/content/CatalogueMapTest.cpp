// The city map's gravity gun and catalogue as the scene wires them: the roster entry, the injected services, the
// pages, and picking an object in the catalogue and placing it with the fire button.
#include <string>

#include "content/BuildList.h"
#include "content/SceneNames.h"
#include "creatures/MobBasicBehavior.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "monetization/BoxPageName.h"
#include "tests/support/EngineTest.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/GravityGun.h"
#include "world/player/MobsController.h"
#include "world/ui/ObjButtonActivationScript.h"
#include "world/ui/ObjectsContainerScript.h"

using namespace engine;

namespace {

class CatalogueMapTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::DeleteAll();
        SceneManager::SetBuildList(content::BuildList());
        ASSERT_TRUE(SceneManager::LoadNow(SceneManager::IndexOf(content::kCityScene)));
        Step();
        weapons = FindObjectOfType<ChoosingWeapon>();
        catalogue = FindObjectOfType<ObjectsContainerScript>(true);
        registry = FindObjectOfType<MobsController>();
        ASSERT_NE(weapons, nullptr);
        ASSERT_NE(catalogue, nullptr);
        ASSERT_NE(registry, nullptr);
    }
    void TearDown() override {
        Prefs::DeleteAll();
        EngineTest::TearDown();
    }
    static Button* ButtonNamed(const std::string& name) {
        for (Button* b : FindObjectsOfType<Button>(true))
            if (b->Owner().name == name) return b;
        return nullptr;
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
    EXPECT_TRUE(gun->_gravity_drag_button->ActiveSelf());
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

}  // namespace
