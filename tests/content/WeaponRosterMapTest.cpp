// The gun roster as both maps wire it: one list of uniquely named tools with the hammer in hand, projectile
// templates whose damage volume comes first and spares the player unless they are bombs, muzzles outside the
// player's capsule in both views, and the HUD's fire, weapon bar and weapon buttons driving the switcher.
#include <cmath>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/SceneNames.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "tests/content/MapTest.h"
#include "weapons/BombScript.h"
#include "weapons/BombSphereScript.h"
#include "weapons/BulletBehaviour.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/HammerController.h"
#include "weapons/ShootBehaviour.h"
#include "world/player/PlayerCamViewController.h"
#include "world/player/PlayerRig.h"

using namespace engine;

namespace {

constexpr float kCapsuleRadius = 0.4f;  // the rig's CharacterController

class WeaponRosterMapTest : public vs::test::MapTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MapTest::SetUp();
        LoadMap(GetParam());
        weapons = FindObjectOfType<ChoosingWeapon>();
        ASSERT_NE(weapons, nullptr);
    }
    SceneObject* Entry(const std::string& name) const {
        for (auto& e : weapons->weapons)
            if (e && e->name == name) return e.Get();
        return nullptr;
    }
    /// Index of the first component of type T on `o`, or -1.
    template <class T>
    static int IndexOf(const SceneObject& o) {
        const auto& all = o.Components();
        for (size_t i = 0; i < all.size(); ++i)
            if (dynamic_cast<T*>(all[i].get())) return static_cast<int>(i);
        return -1;
    }

    ChoosingWeapon* weapons = nullptr;
};

TEST_P(WeaponRosterMapTest, OneRosterOfUniqueNamesWithTheHammerInHand) {
    std::vector<std::string> names;
    int active = 0;
    for (auto& e : weapons->weapons) {
        ASSERT_TRUE(e);
        names.push_back(e->name);
        active += e->ActiveSelf();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"hammer", "builder_mode_weapon", "ak", "tnt", "GravityGun"}));
    EXPECT_EQ(active, 1);
    EXPECT_EQ(weapons->cur_Weapon.Get(), Entry("hammer"));
    EXPECT_TRUE(Entry("hammer")->ActiveSelf());
}

// Every projectile: a trigger on a body, the damage volume before what sets the blast off (the volume must list
// the collider struck first), and the volume hurting the player only for the bomb.
TEST_P(WeaponRosterMapTest, ProjectileTemplatesListTheirVictimsFirstAndSpareThePlayerUnlessBombs) {
    struct Case {
        const char* entry;
        bool bomb;
    };
    for (const Case& c : {Case{"ak", false}, Case{"tnt", true}, Case{"hammer", false}}) {
        SCOPED_TRACE(c.entry);
        SceneObject* entry = Entry(c.entry);
        ASSERT_NE(entry, nullptr);
        const SceneObject* projectile = nullptr;
        if (auto* gun = entry->GetComponent<ShootBehaviour>()) projectile = gun->projectile.Get();
        if (auto* hammer = entry->GetComponent<HammerController>()) projectile = hammer->projectile.Get();
        ASSERT_NE(projectile, nullptr);
        ASSERT_NE(projectile->GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(projectile->GetComponent<Collider>()->IsTrigger());
        EXPECT_NE(projectile->GetComponent<Rigidbody>(), nullptr);
        auto* volume = projectile->GetComponent<BombSphereScript>();
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->isItBomb, c.bomb);
        const int fuse = c.bomb ? IndexOf<BombScript>(*projectile) : IndexOf<BulletBehaviour>(*projectile);
        ASSERT_GE(fuse, 0);
        EXPECT_LT(IndexOf<BombSphereScript>(*projectile), fuse);
    }
}

// A projectile born inside the player's capsule would blow up at the muzzle: each gun's muzzle lies outside it,
// in first and in third person.
TEST_P(WeaponRosterMapTest, MuzzlesLieOutsideThePlayersCapsuleInBothViews) {
    SceneObject* player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    auto* views = player->GetComponent<PlayerCamViewController>();
    ASSERT_NE(views, nullptr);
    for (int view = 0; view < 2; ++view) {
        for (const char* name : {"ak", "tnt", "hammer"}) {
            SCOPED_TRACE(std::string(name) + (view ? " after the view switch" : ""));
            weapons->Switch_Cur_Weapon(name);
            Step(3);
            SceneObject* entry = Entry(name);
            SceneObject* muzzle = nullptr;
            if (auto* gun = entry->GetComponent<ShootBehaviour>()) muzzle = gun->bulletExit.Get();
            if (auto* hammer = entry->GetComponent<HammerController>()) muzzle = hammer->bulletExit.Get();
            ASSERT_NE(muzzle, nullptr);
            const Vector3 local = player->transform.InverseTransformPoint(muzzle->transform.Position());
            const float sideways = Vector3(local.x, 0, local.z).Magnitude();
            EXPECT_TRUE(sideways > kCapsuleRadius || std::abs(local.y) > kPlayerHalfHeight)
                << "muzzle at " << local.x << ", " << local.y << ", " << local.z;
        }
        views->SwitchViewMode();
        Step(3);
    }
}

TEST_P(WeaponRosterMapTest, HudButtonsFireAndChooseTools) {
    for (const char* name : {"ak", "tnt", "hammer"}) {
        SCOPED_TRACE(name);
        Button* pick = ButtonNamed(std::string(name) + "Button");
        ASSERT_NE(pick, nullptr);
        pick->onClick.Invoke();
        EXPECT_EQ(weapons->cur_Weapon.Get(), Entry(name));
    }
    ButtonNamed("akButton")->onClick.Invoke();
    auto* ak = Entry("ak")->GetComponent<ShootBehaviour>();
    Button* fire = ButtonNamed("FireButton");
    ASSERT_NE(fire, nullptr);
    fire->onPress.Invoke();
    EXPECT_TRUE(weapons->isHitting);
    EXPECT_TRUE(ak->ak_shoot);
    fire->onRelease.Invoke();
    EXPECT_FALSE(ak->ak_shoot);

    // After the gravity gun the weapon button goes back to the rifle, whose icon it shows.
    weapons->Switch_Cur_Weapon("GravityGun");
    ASSERT_EQ(weapons->cur_Weapon.Get(), Entry("GravityGun"));
    ButtonNamed("WeaponButton")->onClick.Invoke();
    EXPECT_EQ(weapons->cur_Weapon.Get(), Entry("ak"));
    int shown = 0;
    for (auto& icon : weapons->weapons_images) {
        ASSERT_TRUE(icon);
        if (icon->ActiveSelf()) {
            ++shown;
            EXPECT_EQ(icon->name, "ak_image");
        }
    }
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Maps, WeaponRosterMapTest, ::testing::Values(content::kCityScene, content::kSandboxScene),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
