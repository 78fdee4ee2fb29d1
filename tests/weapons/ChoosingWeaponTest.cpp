// The weapon switcher: switching by name with the remembered names, icons and counters; the press and release
// table; empty guns and the stinger; the throw, the reset and leaving the gravity gun.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WeaponsTest.h"
#include "engine/core/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/BaloonSpawner.h"
#include "weapons/BoxingGlovesScript.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/Demo_Weapon.h"
#include "weapons/DrillBitScript.h"
#include "weapons/DrillScript.h"
#include "weapons/GravityGun.h"
#include "weapons/LasergunWeapon.h"
#include "weapons/RocketBoosterSpawner.h"
#include "weapons/ShootBehaviour.h"
#include "weapons/StingerWeaponScript.h"
#include "weapons/WeaponPortalGun.h"
#include "weapons/builders/BuilderWeaponScript.h"
#include "weapons/builders/CarBuilderWeapon.h"
#include "weapons/syringer_script.h"
#include "engine/ui/Text.h"

namespace vs::test {
namespace {

using engine::Prefs;
using engine::SceneObject;

class Switcher : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        player = SceneObject::Create("Player");
        cw = player->AddComponent<ChoosingWeapon>();
        cw->_mobs_controller = registry;
        hammer = Tool("hammer");
        hammer->AddComponent<Demo_Weapon>();
        Gun("ak");
        Gun("tnt");
        Gun("shooting_hand");
        Gun("mine");
        SceneObject* gravity = Tool("GravityGun");
        dragButton = SceneObject::Create("TakePut");
        gravity->AddComponent<GravityGun>()->_gravity_drag_button = dragButton;
        Tool("stinger")->AddComponent<StingerWeaponScript>();
        SceneObject* drill = Tool("drill");
        SceneObject* bit = SceneObject::Create("Bit", &drill->transform);
        drill->AddComponent<DrillScript>()->_drill_bit = bit->AddComponent<DrillBitScript>();
        Tool("boxing_gloves")->AddComponent<BoxingGlovesScript>();
        SceneObject* laser = Tool("laser");
        laser->AddComponent<LasergunWeapon>()->beam = SceneObject::Create("Beam", &laser->transform);
        Tool("syringe")->AddComponent<syringer_script>();
        Tool("portal")->AddComponent<WeaponPortalGun>();
        Tool("rocketBooster")->AddComponent<RocketBoosterSpawner>();
        Tool("balloons")->AddComponent<BaloonSpawner>();
        Tool("builder_mode_weapon")->AddComponent<BuilderWeaponScript>();
        Tool("car_builder_mode_weapon")->AddComponent<CarBuilderWeapon>();
        Tool("spade");  // a tool without any of the known components
        for (const char* name : {"ak", "hammer", "tnt"}) Icon(cw->weapons_images, name);
        for (const char* name : {"shooting_hand", "stinger", "drill", "mine"}) Icon(cw->non_weapons_images, name);
        cw->bullets_counter_textObj = SceneObject::Create("BulletsCounter");
        cw->nonweapon_bullets_counter_textObj = SceneObject::Create("RocketsCounter");
        cw->basic_weapon = hammer;
        cw->basic_nonweapon = Entry("shooting_hand");
        // The scene's active roster entry is the hammer.
        for (auto& e : cw->weapons) e->SetActive(e.Get() == hammer);
        cw->cur_Weapon = hammer;
        Step();  // the switcher starts
    }

    SceneObject* Tool(const std::string& name) {
        SceneObject* o = SceneObject::Create(name, &player->transform);
        cw->weapons.emplace_back(o);
        return o;
    }
    ShootBehaviour* Gun(const std::string& name) { return Tool(name)->AddComponent<ShootBehaviour>(); }
    void Icon(ChoosingWeapon::List& icons, const std::string& name) {
        icons.emplace_back(SceneObject::Create(name + "_image"));
    }
public:
    SceneObject* Entry(const std::string& name) const {
        for (auto& e : cw->weapons)
            if (e->name == name) return e.Get();
        return nullptr;
    }
    template <class T>
    T* On(const std::string& name) const {
        return Entry(name)->GetComponent<T>();
    }

protected:
    /// Names of the active roster entries.
    std::vector<std::string> Active() const {
        std::vector<std::string> out;
        for (auto& e : cw->weapons)
            if (e->ActiveSelf()) out.push_back(e->name);
        return out;
    }
    static std::vector<std::string> ActiveIcons(const ChoosingWeapon::List& icons) {
        std::vector<std::string> out;
        for (auto& i : icons)
            if (i->ActiveSelf()) out.push_back(i->name);
        return out;
    }
    void SetCounters(bool shown) {
        cw->bullets_counter_textObj->SetActive(shown);
        cw->nonweapon_bullets_counter_textObj->SetActive(shown);
    }

    SceneObject* player = nullptr;
    ChoosingWeapon* cw = nullptr;
    SceneObject* hammer = nullptr;
    SceneObject* dragButton = nullptr;
};

TEST_F(Switcher, StartStoresTheStartingNamesWhateverWasStored) {
    EXPECT_EQ(Prefs::GetString("CurWeaponName"), "hammer");
    EXPECT_EQ(Prefs::GetString("CurNonWeaponName"), "shooting_hand");
    cw->Switch_Cur_Weapon("ak");
    cw->Switch_Cur_Weapon("stinger");
    SceneObject* next = SceneObject::Create("NextVisit");
    next->AddComponent<ChoosingWeapon>();
    Step();
    EXPECT_EQ(Prefs::GetString("CurWeaponName"), "hammer");
    EXPECT_EQ(Prefs::GetString("CurNonWeaponName"), "shooting_hand");
}

enum class Counter { Keep, Show, Hide };

struct SwitchCase {
    const char* name;
    const char* savedWeapon;     // "CurWeaponName" afterwards
    const char* savedNonWeapon;  // "CurNonWeaponName" afterwards
    Counter bullets;
    Counter rockets;
};

// Each switch makes exactly the named entry active and current, remembers it under its key (never the gravity
// gun or the builders), shows only its icon, and sets the counters by the kind of tool.
TEST_F(Switcher, SwitchByName) {
    const SwitchCase cases[] = {
        {"ak", "ak", "shooting_hand", Counter::Show, Counter::Keep},
        {"tnt", "tnt", "shooting_hand", Counter::Show, Counter::Keep},
        {"hammer", "hammer", "shooting_hand", Counter::Hide, Counter::Hide},
        {"shooting_hand", "hammer", "shooting_hand", Counter::Keep, Counter::Hide},
        {"mine", "hammer", "mine", Counter::Keep, Counter::Hide},
        {"GravityGun", "hammer", "shooting_hand", Counter::Keep, Counter::Hide},
        {"stinger", "hammer", "stinger", Counter::Hide, Counter::Show},
        {"drill", "hammer", "drill", Counter::Keep, Counter::Keep},
        {"laser", "hammer", "laser", Counter::Hide, Counter::Hide},
        {"syringe", "hammer", "syringe", Counter::Hide, Counter::Hide},
        {"portal", "hammer", "portal", Counter::Hide, Counter::Hide},
        {"rocketBooster", "hammer", "rocketBooster", Counter::Hide, Counter::Hide},
        {"balloons", "hammer", "balloons", Counter::Hide, Counter::Hide},
        {"builder_mode_weapon", "hammer", "shooting_hand", Counter::Keep, Counter::Keep},
        {"car_builder_mode_weapon", "hammer", "shooting_hand", Counter::Keep, Counter::Keep},
        {"spade", "hammer", "spade", Counter::Keep, Counter::Keep},
    };
    for (const SwitchCase& c : cases) {
        for (bool shownBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shownBefore ? ", counters shown before" : ", counters hidden before"));
            cw->Switch_Cur_Weapon("hammer");
            Prefs::SetString("CurWeaponName", "hammer");
            Prefs::SetString("CurNonWeaponName", "shooting_hand");
            SetCounters(shownBefore);
            cw->Switch_Cur_Weapon(c.name);
            EXPECT_EQ(Active(), std::vector<std::string>{c.name});
            EXPECT_EQ(cw->cur_Weapon.Get(), Entry(c.name));
            EXPECT_EQ(cw->cur_Weapon_name, c.name);
            EXPECT_EQ(cw->knife_weapon_now, std::string(c.name) == "hammer");
            EXPECT_EQ(Prefs::GetString("CurWeaponName"), c.savedWeapon);
            EXPECT_EQ(Prefs::GetString("CurNonWeaponName"), c.savedNonWeapon);
            auto expected = [&](Counter k) { return k == Counter::Keep ? shownBefore : k == Counter::Show; };
            EXPECT_EQ(cw->bullets_counter_textObj->ActiveSelf(), expected(c.bullets));
            EXPECT_EQ(cw->nonweapon_bullets_counter_textObj->ActiveSelf(), expected(c.rockets));
            EXPECT_EQ(dragButton->ActiveSelf(), std::string(c.name) == "GravityGun");
        }
    }
    cw->Switch_Cur_Weapon("tnt");
    EXPECT_EQ(ActiveIcons(cw->weapons_images), std::vector<std::string>{"tnt_image"});
    cw->Switch_Cur_Weapon("stinger");
    EXPECT_EQ(ActiveIcons(cw->non_weapons_images), std::vector<std::string>{"stinger_image"});
    EXPECT_EQ(ActiveIcons(cw->weapons_images), std::vector<std::string>{"tnt_image"}) << "the other row stays";
}

// A name that no roster entry bears, a leave-the-gravity-gun button with an unknown number, or an empty stored
// name leaves the current tool in hand and changes nothing.
TEST_F(Switcher, UnknownNameKeepsTheCurrentTool) {
    cw->Switch_Cur_Weapon("ak");
    cw->isHitting = true;
    On<ShootBehaviour>("ak")->StartShooting();
    cw->Switch_Cur_Weapon("bazooka");
    cw->Turn_Cur_Weapon_After_GravityWeapon(7);
    Prefs::SetString("CurNonWeaponName", "");
    cw->Turn_Cur_Weapon_After_GravityWeapon(2);
    EXPECT_EQ(Active(), std::vector<std::string>{"ak"});
    EXPECT_EQ(cw->cur_Weapon.Get(), Entry("ak"));
    EXPECT_EQ(cw->cur_Weapon_name, "ak");
    EXPECT_EQ(Prefs::GetString("CurWeaponName"), "ak");
    EXPECT_TRUE(cw->isHitting) << "nothing was switched, so nothing was released";
    EXPECT_TRUE(On<ShootBehaviour>("ak")->ak_shoot);
}

// A gun that ran empty while the button is held gives way to the basic weapon at the release; a switch made
// then (a bonus, the catalogue) releases first, so however the basic weapon and the new tool lie in the
// roster only the new tool ends active.
TEST_F(Switcher, SwitchWhileAnEmptyGunIsHeldLeavesOneTool) {
    for (const char* target : {"stinger", "tnt"}) {
        SCOPED_TRACE(target);
        cw->Switch_Cur_Weapon("ak");
        auto* ak = On<ShootBehaviour>("ak");
        ak->numberOfBullets = 3;
        cw->Hit_Weapon();
        ak->numberOfBullets = 0;
        cw->Switch_Cur_Weapon(target);
        EXPECT_EQ(Active(), std::vector<std::string>{target});
        EXPECT_EQ(cw->cur_Weapon.Get(), Entry(target));
        EXPECT_FALSE(cw->isHitting);
        EXPECT_FALSE(ak->ak_shoot) << "the old tool was released";
        EXPECT_FALSE(hammer->GetComponent<Demo_Weapon>()->isHitting);
    }
}

// Pressing fire on an empty gun wakes the scene and switches at once to the basic weapon, which counts as
// released: it acts only at the next press.
TEST_F(Switcher, PressOnAnEmptyGunTakesTheBasicWeapon) {
    cw->Switch_Cur_Weapon("ak");
    On<ShootBehaviour>("ak")->numberOfBullets = 0;
    cw->Hit_Weapon();
    EXPECT_EQ(Active(), std::vector<std::string>{"hammer"});
    EXPECT_TRUE(registry->isSmthActive);
    EXPECT_FALSE(cw->isHitting);
    EXPECT_FALSE(hammer->GetComponent<Demo_Weapon>()->isHitting);
    cw->Hit_Weapon();
    EXPECT_TRUE(hammer->GetComponent<Demo_Weapon>()->isHitting);
}

struct DispatchCase {
    const char* name;
    std::function<bool(const Switcher&)> working;  // the tool's own state shows the button held
    bool wakesOnPress;
    bool wakesOnRelease;
};

// Press and release reach the current tool through its own operation; the attacking tools wake the scene.
TEST_F(Switcher, PressAndReleaseReachTheCurrentTool) {
    const DispatchCase cases[] = {
        {"ak", [](const Switcher& s) { return s.On<ShootBehaviour>("ak")->ak_shoot; }, true, false},
        {"drill", [](const Switcher& s) { return s.On<DrillScript>("drill")->_drill_bit->isDrilling; }, true, false},
        {"boxing_gloves", [](const Switcher& s) { return s.On<BoxingGlovesScript>("boxing_gloves")->isPunching; },
         true, true},
        {"hammer", [](const Switcher& s) { return s.On<Demo_Weapon>("hammer")->isHitting; }, true, false},
        {"laser",
         [](const Switcher& s) {
             auto* l = s.On<LasergunWeapon>("laser");
             return l->_shooting && l->beam->ActiveSelf();
         },
         true, false},
        {"syringe", [](const Switcher& s) { return s.On<syringer_script>("syringe")->syringer_shoot; }, false, false},
        {"builder_mode_weapon",
         [](const Switcher& s) { return s.On<BuilderWeaponScript>("builder_mode_weapon")->isButtonPressed; }, false,
         false},
        {"rocketBooster", [](const Switcher& s) { return s.On<RocketBoosterSpawner>("rocketBooster")->isShooting; },
         false, false},
        {"balloons", [](const Switcher& s) { return s.On<BaloonSpawner>("balloons")->isShooting; }, false, false},
        {"car_builder_mode_weapon",
         [](const Switcher& s) { return s.On<CarBuilderWeapon>("car_builder_mode_weapon")->isButtonPressed; },
         false, false},
        {"GravityGun", nullptr, false, false},
        {"portal", nullptr, false, false},
        {"spade", nullptr, false, false},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        cw->Switch_Cur_Weapon(c.name);
        registry->isSmthActive = false;
        cw->Hit_Weapon();
        EXPECT_TRUE(cw->isHitting);
        if (c.working) {
            EXPECT_TRUE(c.working(*this));
        }
        EXPECT_EQ(registry->isSmthActive, c.wakesOnPress);
        registry->isSmthActive = false;
        cw->StopHitting();
        EXPECT_FALSE(cw->isHitting);
        if (c.working) {
            EXPECT_FALSE(c.working(*this));
        }
        EXPECT_EQ(registry->isSmthActive, c.wakesOnRelease);
        EXPECT_EQ(cw->cur_Weapon.Get(), Entry(c.name));
    }
}

// Switching while the button is held releases the old tool: a firing gun stops, a drill stops, the laser goes
// off; the new tool is current and not pressed.
TEST_F(Switcher, SwitchReleasesTheOldTool) {
    cw->Switch_Cur_Weapon("laser");
    cw->Hit_Weapon();
    cw->Switch_Cur_Weapon("drill");
    EXPECT_FALSE(On<LasergunWeapon>("laser")->_shooting);
    EXPECT_FALSE(cw->isHitting);
    EXPECT_FALSE(On<DrillScript>("drill")->_drill_bit->isDrilling);
}

// Five rockets per load; a press that fires the last one switches away at once, a release that leaves one or
// none switches away, and a press on an empty launcher does nothing and wakes nothing.
TEST_F(Switcher, StingerRunsOut) {
    cw->Switch_Cur_Weapon("stinger");
    auto* stinger = On<StingerWeaponScript>("stinger");
    EXPECT_EQ(stinger->cur_numOfBullets, 5);
    for (int left = 4; left >= 2; --left) {
        cw->Hit_Weapon();
        cw->StopHitting();
        EXPECT_EQ(stinger->cur_numOfBullets, left);
        EXPECT_EQ(cw->cur_Weapon_name, "stinger");
    }
    cw->Hit_Weapon();
    EXPECT_EQ(stinger->cur_numOfBullets, 1);
    cw->StopHitting();
    EXPECT_EQ(cw->cur_Weapon_name, "shooting_hand") << "a release that leaves one rocket switches away";

    cw->Switch_Cur_Weapon("stinger");
    stinger->cur_numOfBullets = 1;
    registry->isSmthActive = false;
    cw->Hit_Weapon();
    EXPECT_EQ(stinger->cur_numOfBullets, 0);
    EXPECT_TRUE(registry->isSmthActive);
    EXPECT_EQ(cw->cur_Weapon_name, "shooting_hand") << "the last rocket switches away at once";

    cw->Switch_Cur_Weapon("stinger");
    stinger->cur_numOfBullets = 0;
    registry->isSmthActive = false;
    cw->Hit_Weapon();
    EXPECT_FALSE(registry->isSmthActive);
    EXPECT_EQ(cw->cur_Weapon_name, "stinger");
}

// The throw button throws the hammer whichever tool is current.
TEST_F(Switcher, ThrowTakesTheHammerEvenWhenAnotherToolIsCurrent) {
    SceneObject* thrownTemplate = engine::SceneManager::TemplateScene().CreateObject("ThrownHammer");
    thrownTemplate->AddComponent<engine::Rigidbody>();
    auto* h = hammer->GetComponent<Demo_Weapon>();
    h->isThrowable = true;
    h->throwingTemplate = thrownTemplate;
    h->throwingForce = 10;
    cw->Switch_Cur_Weapon("ak");
    cw->Throw_Weapon();
    EXPECT_NE(engine::FindObject("ThrownHammer(Clone)"), nullptr);
}

// The clean-up forgets the gravity guns' templates, takes the basic weapon and refills it when it is a gun;
// other guns keep what they have.
TEST_F(Switcher, ResetWeapons) {
    auto* gravity = On<GravityGun>("GravityGun");
    gravity->SetNewObjForSpawn(SceneObject::Create("Crate"));
    auto* ak = On<ShootBehaviour>("ak");
    auto* tnt = On<ShootBehaviour>("tnt");
    ak->numberOfBullets = 2;
    tnt->numberOfBullets = 4;
    cw->basic_weapon = Entry("ak");
    cw->Switch_Cur_Weapon("stinger");
    cw->ResetWeapons();
    EXPECT_FALSE(gravity->_object_for_spawn);
    EXPECT_EQ(Active(), std::vector<std::string>{"ak"});
    EXPECT_EQ(ak->numberOfBullets, ak->magazineStorage);
    EXPECT_EQ(tnt->numberOfBullets, 4);
}

// The two buttons that leave the gravity gun go back to the stored weapon or tool; a gravity gun made current
// that way hides both counters.
TEST_F(Switcher, LeavingTheGravityGun) {
    cw->Switch_Cur_Weapon("tnt");
    cw->Switch_Cur_Weapon("drill");
    cw->Switch_Cur_Weapon("GravityGun");
    cw->Turn_Cur_Weapon_After_GravityWeapon(1);
    EXPECT_EQ(Active(), std::vector<std::string>{"tnt"});
    cw->Switch_Cur_Weapon("GravityGun");
    cw->Turn_Cur_Weapon_After_GravityWeapon(2);
    EXPECT_EQ(Active(), std::vector<std::string>{"drill"});

    Prefs::SetString("CurNonWeaponName", "GravityGun");
    SetCounters(true);
    cw->Turn_Cur_Weapon_After_GravityWeapon(2);
    EXPECT_EQ(Active(), std::vector<std::string>{"GravityGun"});
    EXPECT_FALSE(cw->bullets_counter_textObj->ActiveSelf());
    EXPECT_FALSE(cw->nonweapon_bullets_counter_textObj->ActiveSelf());
}

// The bonus refill fills the current tool's gun and shows the count; a tool without a gun is left alone.
TEST_F(Switcher, FullTheBulletsStorage) {
    cw->Switch_Cur_Weapon("ak");
    auto* ak = On<ShootBehaviour>("ak");
    auto* label = SceneObject::Create("Label")->AddComponent<engine::Text>();
    ak->bullets_counter = label;
    ak->numberOfBullets = 1;
    cw->FullTheBulletsStorage("ignored");
    EXPECT_EQ(ak->numberOfBullets, 30);
    EXPECT_EQ(label->text, "30");
    cw->Switch_Cur_Weapon("hammer");
    cw->FullTheBulletsStorage("ak");
    EXPECT_EQ(cw->cur_Weapon_name, "hammer");
}

}  // namespace
}  // namespace vs::test
