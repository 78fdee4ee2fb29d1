// What the player's world uses of creatures: body-part damage waking the scene and severing parts, and a
// creature's death leaving its side list.
#include "creatures/MobBasicBehavior.h"
#include "creatures/PartOfBodyScript.h"
#include "creatures/destroyPartOfBody.h"
#include "tests/support/EngineTest.h"
#include "world/player/MobsController.h"

using namespace engine;

namespace {

// Builds a minimal enemy by hand: a registry, a creature with 100 health listed in it, and a child
// arm with 30 health of its own. One test sends hits in through the arm and follows them to the
// creature's health, the registry's activity flag and the arm's place in the hierarchy. The other
// clears the creature's targets, then kills it and looks at the list and the object.
class CreatureServicesTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry = SceneObject::Create("Registry")->AddComponent<MobsController>();
        creature = SceneObject::Create("Enemy");
        mob = creature->AddComponent<MobBasicBehavior>();
        mob->_mobs_controller_obj = registry;
        mob->_health = 100;
        mob->isItEnemy = true;
        registry->enemies.push_back(creature);
        SceneObject* arm = SceneObject::Create("Arm", &creature->transform);
        arm->AddComponent<destroyPartOfBody>();
        part = arm->AddComponent<PartOfBodyScript>();
        part->BodyHolderObj = creature;
        part->_body_part_health = 30;
    }

    MobsController* registry = nullptr;
    SceneObject* creature = nullptr;
    MobBasicBehavior* mob = nullptr;
    PartOfBodyScript* part = nullptr;
};

TEST_F(CreatureServicesTest, PartDamageWakesTheSceneAndSeversAtExactlyZero) {
    part->ObjectTouchedByBullet(nullptr, 100, 10);
    EXPECT_TRUE(mob->_isActive);
    EXPECT_TRUE(registry->isSmthActive);
    EXPECT_FLOAT_EQ(part->_body_part_health, 20);
    EXPECT_FLOAT_EQ(mob->_health, 90);
    EXPECT_TRUE(part->isItAlivePart);

    // The remaining 20 minus 20 gives exactly 0, which already counts as severed; the body loses
    // the same 20, from 90 to 70.
    part->ObjectTouchedByBullet(nullptr, 100, 20);
    EXPECT_FALSE(part->isItAlivePart);
    EXPECT_EQ(part->GetTransform().Parent(), nullptr);  // detached from the body
    EXPECT_FLOAT_EQ(mob->_health, 70);

    part->ObjectTouchedByBullet(nullptr, 100, 50);  // a severed part ignores hits
    EXPECT_FLOAT_EQ(mob->_health, 70);

    // A Ref can be asked whether its object is gone, where a raw pointer would dangle after the
    // removal.
    Ref<SceneObject> piece = &part->Owner();
    Step(199);  // 3.98 s: before the earliest removal
    EXPECT_FALSE(piece.IsNone());
    // 199 + 202 = 401 steps, or 8.02 s since the arm came off.
    Step(202);  // past 8 s
    EXPECT_TRUE(piece.IsNone());
}

TEST_F(CreatureServicesTest, DeathLeavesTheSideListAndSleepForgetsTargets) {
    mob->_attack_aims.push_back(registry->GetTransform().Owner());
    mob->_follow_aim = creature;
    mob->_is_attacking = true;
    mob->StopBehaviorInViruseChange();
    EXPECT_TRUE(mob->_attack_aims.empty());
    EXPECT_TRUE(mob->_follow_aim.IsNone());
    EXPECT_FALSE(mob->_is_attacking);

    Ref<SceneObject> body = creature;
    mob->Death();
    // The list entry goes at once, before another step; the object itself is looked at one step
    // later.
    EXPECT_TRUE(registry->enemies.empty());
    Step();
    EXPECT_TRUE(body.IsNone());
}

}  // namespace
