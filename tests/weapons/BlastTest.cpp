// The blasts: the bomb chain over the registry, mines from throw to burst, the barrel, the TNT block and the
// rocket bomb.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WeaponsTest.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "weapons/BombForToiletWithRockets.h"
#include "weapons/BombSphereScript.h"
#include "weapons/Demo_Bomb.h"
#include "weapons/MineScript.h"
#include "weapons/TNTblockScript.h"
#include "weapons/barrel.h"
#include "world/props/InvisibleBoatForPlayerScript.h"

namespace vs::test {
namespace {

using engine::SceneObject;
using engine::Vector3;
using Shardel::Demo_Bomb;

class Blasts : public WeaponsTest {
protected:
    /// A bomb whose volume lists a vehicle of its own, so each of its explosions costs that vehicle 1 health.
    Demo_Bomb* Bomb(const std::string& name, Vector3 position, float radius, bool listed = true) {
        SceneObject* o = SceneObject::Create(name);
        o->transform.SetPosition(position);
        auto* volume = o->AddComponent<BombSphereScript>();
        volume->_damage = 1;
        SceneObject* witness = SceneObject::Create(name + " witness");
        witness->AddComponent<VehicleHealthManager>();
        volume->vehicles.emplace_back(witness);
        auto* bomb = o->AddComponent<Demo_Bomb>();
        bomb->isItTriggerExploded = true;
        bomb->radius = radius;
        bomb->bombsphereScript = volume;
        if (listed) registry->buildings.emplace_back(o);
        return bomb;
    }
    /// Times the bomb has exploded so far.
    static int Explosions(const Demo_Bomb& bomb) { return Witnessed(bomb.Owner().name); }
    /// Times the bomb named `name` has exploded so far (also after it is gone).
    static int Witnessed(const std::string& name) {
        SceneObject* witness = engine::FindObject(name + " witness");
        return static_cast<int>(std::lround(100 - witness->GetComponent<VehicleHealthManager>()->health));
    }
    /// An armed mine that bursts `delay` s after it starts, with a burst sound on a child.
    MineScript* ArmedMine(const std::string& name, Vector3 position, float delay, float radius) {
        Demo_Bomb* bomb = Bomb(name, position, radius);
        bomb->isItTriggerExploded = false;
        bomb->triggerDelay = delay;
        SceneObject& o = bomb->Owner();
        o.AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        auto* mine = o.AddComponent<MineScript>();
        SceneObject* sound = SceneObject::Create("Burst", &o.transform);
        auto* burst = sound->AddComponent<engine::AudioSource>();
        burst->playOnAwake = false;
        burst->clip = engine::AudioClip::FromAssets("Explosion");
        mine->burst = burst;
        return mine;
    }
    static bool Listed(const MobsController::List& list, const SceneObject* o) {
        for (const auto& r : list)
            if (r.Get() == o) return true;
        return false;
    }
};

// A reaches B, B reaches C: every bomb goes off once, and the exploded ones leave the registry.
TEST_F(Blasts, ChainSetsOffEachBombOnce) {
    Demo_Bomb* a = Bomb("A", {0, 0, 0}, 5);
    Demo_Bomb* b = Bomb("B", {4, 0, 0}, 5);
    Demo_Bomb* c = Bomb("C", {8, 0, 0}, 5);
    Demo_Bomb* far = Bomb("Far", {20, 0, 0}, 5);
    a->Explode();
    EXPECT_EQ(Explosions(*a), 1);
    EXPECT_EQ(Explosions(*b), 1);
    EXPECT_EQ(Explosions(*c), 1);
    EXPECT_EQ(Explosions(*far), 0);
    ASSERT_EQ(registry->buildings.size(), 1u);
    EXPECT_EQ(registry->buildings[0].Get(), &far->Owner());
}

// Each chain is walked over what was in reach when the blast came, so a nested blast that takes entries out
// of the list cannot make the outer one skip a bomb, and a bomb listed twice still goes off once.
TEST_F(Blasts, NestedBlastsNeitherSkipNorRepeat) {
    Demo_Bomb* a = Bomb("A", {0, 0, 0}, 5);
    Demo_Bomb* b = Bomb("B", {3, 0, 0}, 1);   // reaches nothing itself
    Demo_Bomb* c = Bomb("C", {-3, 0, 0}, 1);  // only A reaches it, and it stands after B in the list
    registry->buildings.emplace_back(&b->Owner());
    a->Explode();
    EXPECT_EQ(Explosions(*b), 1);
    EXPECT_EQ(Explosions(*c), 1);
    EXPECT_TRUE(registry->buildings.empty());
}

// Destroyed entries are skipped and removed at the end; without a registry a blast only triggers its volume.
TEST_F(Blasts, DestroyedEntriesAndNoRegistry) {
    Demo_Bomb* a = Bomb("A", {0, 0, 0}, 5);
    SceneObject* gone = SceneObject::Create("Gone");
    registry->buildings.emplace_back(gone);
    engine::DestroyImmediate(gone);
    a->Explode();
    EXPECT_TRUE(registry->buildings.empty());

    engine::DestroyImmediate(&registry->Owner());
    Demo_Bomb* lone = Bomb("Lone", {0, 0, 0}, 5, false);
    lone->Explode();
    EXPECT_EQ(Explosions(*lone), 1);
}

// A timed bomb explodes once, triggerDelay after it starts; a contact bomb at every collision.
TEST_F(Blasts, TimedAndContactBombs) {
    Demo_Bomb* timed = Bomb("Timed", {0, 0, 0}, 1, false);
    timed->isItTriggerExploded = false;
    timed->triggerDelay = 0.5f;
    Demo_Bomb* contact = Bomb("Contact", {10, 0, 0}, 1, false);
    Step(25);  // starts in the first frame: 0.5 s later is frame 26
    EXPECT_EQ(Explosions(*timed), 0);
    Step();
    EXPECT_EQ(Explosions(*timed), 1);
    Step(50);
    EXPECT_EQ(Explosions(*timed), 1);
    EXPECT_EQ(Explosions(*contact), 0);
    contact->OnCollisionEnter(engine::Collision{});
    contact->OnCollisionEnter(engine::Collision{});
    EXPECT_EQ(Explosions(*contact), 2);
    EXPECT_FALSE(contact->Owner().IsBeingDestroyed()) << "Explode leaves the bomb to its caller";
}

// An armed mine bursts in the physics step that leaves 0.04 s or less: 48 steps for a 1 s mine. The mine
// within its radius bursts at once, and each goes off once. Only the first plays its burst sound, detached so
// that it goes on where the mine was; the second's stays on the mine and goes with it.
TEST_F(Blasts, MineBurstSetsOffTheNextMineSilently) {
    const engine::Ref<MineScript> first = ArmedMine("First", {0, 0, 0}, 1, 3);
    const engine::Ref<MineScript> second = ArmedMine("Second", {2, 0, 0}, 5, 3);
    const engine::Ref<engine::AudioSource> firstSound = first->burst;
    const engine::Ref<engine::AudioSource> secondSound = second->burst;
    first->ActivateMine();
    second->ActivateMine();
    Step(47);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isBursted);
    EXPECT_FALSE(second->isBursted);
    Step();
    EXPECT_FALSE(first) << "burst mines are destroyed";
    EXPECT_FALSE(second);
    EXPECT_EQ(Witnessed("First"), 1);
    EXPECT_EQ(Witnessed("Second"), 1);
    ASSERT_TRUE(firstSound);
    EXPECT_TRUE(firstSound->IsPlaying());
    EXPECT_EQ(firstSound->Owner().transform.Parent(), nullptr);
    EXPECT_FALSE(secondSound);
    Step(100);
    EXPECT_FALSE(firstSound) << "the detached sound is removed 2 s later";
}

// ExplodeRightNow on a mine that has burst does nothing.
TEST_F(Blasts, BurstIsFinal) {
    MineScript* mine = ArmedMine("Mine", {0, 0, 0}, 5, 3);
    mine->ExplodeRightNow();
    mine->ExplodeRightNow();
    mine->FixedUpdate();
    EXPECT_EQ(Witnessed("Mine"), 1);
}

// Beeps come every 0.8 s while more than 2 s are left, then three times as often.
TEST_F(Blasts, MineBeepsFasterNearTheEnd) {
    MineScript* mine = ArmedMine("Mine", {0, 0, 0}, 4, 1);
    SceneObject* light = SceneObject::Create("Light");
    mine->timer = light;
    Step();  // the mine starts: 4 s to go
    mine->ActivateMine();
    struct Beep {
        double time;
        float left;
    };
    std::vector<Beep> beeps{{engine::Time::GameTime(), mine->TimeToBurst}};
    bool shown = light->ActiveSelf();
    const engine::Ref<MineScript> live(mine);
    while (live && !live->isBursted) {
        Step();
        if (live && light->ActiveSelf() != shown) {
            shown = light->ActiveSelf();
            beeps.push_back({engine::Time::GameTime(), live->TimeToBurst});
        }
    }
    ASSERT_GE(beeps.size(), 6u);
    int slow = 0;
    for (size_t i = 1; i < beeps.size(); ++i) {
        const double expected = beeps[i - 1].left > 2 ? 0.8 : 0.8 / 3;
        EXPECT_NEAR(beeps[i].time - beeps[i - 1].time, expected, 0.02 + 1e-6) << "beep " << i;
        slow += beeps[i - 1].left > 2;
    }
    EXPECT_EQ(slow, 3) << "beeps at 4, 3.2 and 2.4 s left wait 0.8 s; from 1.6 s left they wait a third";
}

// A thrown mine sticks to what it hits, not to the player or a bot: the armed copy is parented there, holds
// its place, carries the thrown mine's damage and is registered for the chain reaction.
TEST_F(Blasts, ThrownMineSticksAsAnArmedCopy) {
    SceneObject* armed = engine::SceneManager::TemplateScene().CreateObject("ArmedMine");
    armed->AddComponent<engine::Rigidbody>();
    armed->AddComponent<BombSphereScript>();
    armed->AddComponent<Demo_Bomb>()->triggerDelay = 3;
    armed->AddComponent<MineScript>();

    SceneObject* thrown = SceneObject::Create("Thrown");
    thrown->transform.SetPosition({1, 2, 3});
    thrown->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    thrown->AddComponent<engine::BoxCollider>();
    thrown->AddComponent<BombSphereScript>()->_damage = 33;
    auto* mine = thrown->AddComponent<MineScript>();
    mine->mine = armed;

    SceneObject* player = Target(TargetKind::Player);
    engine::Collision touch;
    touch.gameObject = player;
    mine->OnCollisionEnter(touch);
    EXPECT_FALSE(mine->isItActivated) << "a mine never sticks to the player";
    EXPECT_TRUE(registry->buildings.empty());

    SceneObject* wall = Solid("Wall", {1, 0, 3});
    touch.gameObject = wall;
    mine->OnCollisionEnter(touch);
    mine->OnCollisionEnter(touch);
    EXPECT_TRUE(mine->isItActivated);
    EXPECT_TRUE(thrown->IsBeingDestroyed());
    ASSERT_EQ(wall->transform.ChildCount(), 1) << "one armed copy, however many contacts the step had";
    SceneObject* copy = &wall->transform.GetChild(0)->Owner();
    auto* stuck = copy->GetComponent<MineScript>();
    EXPECT_TRUE(stuck->isItActivated);
    EXPECT_TRUE(copy->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(stuck->holdedPosition == Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(copy->GetComponent<BombSphereScript>()->_damage, 33);
    EXPECT_TRUE(Listed(registry->buildings, copy));

    wall->transform.SetPosition({5, 0, 0});
    Step();
    EXPECT_TRUE(copy->transform.Position() == Vector3(5, 2, 0)) << "the armed mine rides along";
}

class Barrels : public WeaponsTest {
protected:
    Shardel::barrel* Drum(Vector3 position = {}) {
        SceneObject* o = Solid("Barrel", position);
        auto* b = o->AddComponent<Shardel::barrel>();
        b->isItTriggerExploded = true;
        b->radius = 3;
        return b;
    }
};

// Whatever sets it off, and however often in one frame, a barrel explodes once.
TEST_F(Barrels, ExplodesOnceWhateverSetsItOff) {
    Shardel::barrel* b = Drum();
    SceneObject* car = Target(TargetKind::Vehicle, {1, 0, 0});
    b->Damage(100);
    b->Damage(100);
    engine::Collision hard;
    hard.impulse = {0, 0, 10};
    b->OnCollisionEnter(hard);
    EXPECT_FLOAT_EQ(Health(*car), 50);
    EXPECT_TRUE(b->Owner().IsBeingDestroyed());
}

// A collision sets it off only when a component of its impulse per physics step is above the limit.
TEST_F(Barrels, ImpulseLimitPerStep) {
    Shardel::barrel* b = Drum();
    engine::Collision c;
    c.impulse = {0, -300 * engine::Time::kFixedDeltaTime, 0};  // exactly the limit
    b->OnCollisionEnter(c);
    EXPECT_FALSE(b->isExploded);
    c.impulse = {0.1f, -6.1f, 0};
    b->OnCollisionEnter(c);
    EXPECT_TRUE(b->isExploded);
}

// The blast lowers the player's health directly, creative mode or not, and hits a thing once per collider.
TEST_F(Barrels, DamagePassIsDirectAndPerCollider) {
    Shardel::barrel* b = Drum();
    SceneObject* player = Target(TargetKind::Player, {0, 0, 1});
    player->GetComponent<PlayerManager>()->isPlayerInCreativeMode = true;
    SceneObject* car = Target(TargetKind::Vehicle, {-1, 0, 0});
    car->AddComponent<engine::SphereCollider>();
    SceneObject* nextbot = Target(TargetKind::Nextbot, {0, 1, 0});
    SceneObject* outside = Target(TargetKind::Vehicle, {10, 0, 0});
    b->Damage(75);
    EXPECT_FLOAT_EQ(Health(*player), 50);
    EXPECT_FLOAT_EQ(Health(*car), 0);
    EXPECT_FLOAT_EQ(Health(*nextbot), 50);
    EXPECT_FLOAT_EQ(Health(*outside), 100);
}

class Tnt : public WeaponsTest {
protected:
    TNTblockScript* Block() {
        SceneObject* o = Solid("TNT");
        auto* tnt = o->AddComponent<TNTblockScript>();
        tnt->force = 12;
        tnt->radius = 10;
        tnt->_damage = 30;
        return tnt;
    }
    static engine::Rigidbody* Body(Vector3 position, engine::Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create("Body", parent);
        o->transform.SetPosition(position);
        o->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    }
};

// The push is force / distance along the line from the block, never for its own parts, and a body exactly at
// the block's position (no direction) is left at rest instead of being given a non-finite impulse.
TEST_F(Tnt, PushGrowsAsBodiesAreNearer) {
    TNTblockScript* tnt = Block();
    engine::Rigidbody* near = Body({2, 0, 0});
    engine::Rigidbody* far = Body({0, 0, -4});
    engine::Rigidbody* own = Body({0, 1, 0}, &tnt->GetTransform());
    engine::Rigidbody* centred = Body({0, 0, 0});
    tnt->Boom();
    EXPECT_TRUE(near->Velocity() == Vector3(12.0f / 2, 0, 0)) << engine::ToString(near->Velocity());
    EXPECT_TRUE(far->Velocity() == Vector3(0, 0, -12.0f / 4)) << engine::ToString(far->Velocity());
    EXPECT_TRUE(own->Velocity() == Vector3::zero);
    const Vector3 v = centred->Velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_TRUE(v == Vector3::zero);
    Step();
    EXPECT_EQ(engine::FindObject("TNT"), nullptr);
}

// Like the barrel, the TNT block lowers the player's health directly; reports after the blast do nothing.
TEST_F(Tnt, DamageAndSingleBlast) {
    TNTblockScript* tnt = Block();
    SceneObject* player = Target(TargetKind::Player, {0, 0, 3});
    player->GetComponent<PlayerManager>()->isPlayerInCreativeMode = true;
    tnt->Boom();
    tnt->Boom();
    EXPECT_FLOAT_EQ(Health(*player), 70);
}

class RocketBomb : public WeaponsTest {
protected:
    Shardel::BombForToiletWithRockets* Rocket() {
        SceneObject* o = Solid("Rocket");
        auto* r = o->AddComponent<Shardel::BombForToiletWithRockets>();
        r->isItTriggerExploded = true;
        r->radius = 5;
        r->_damage = 15;
        return r;
    }
};

// Only what it strikes takes its damage; the blast reaches the invisible boat carrier alone, and the bomb goes
// off once.
TEST_F(RocketBomb, DirectHitOnlyThenTheCarrier) {
    Shardel::BombForToiletWithRockets* r = Rocket();
    SceneObject* struck = Target(TargetKind::Vehicle, {0, 0, 1});
    SceneObject* beside = Target(TargetKind::Vehicle, {1, 0, 0});
    SceneObject* carrier = Solid("Carrier", {0, 1, 0});
    auto* boat = carrier->AddComponent<InvisibleBoatForPlayerScript>();
    boat->boat_health = 100;
    engine::Collision hit;
    hit.gameObject = struck;
    r->OnCollisionEnter(hit);
    r->OnCollisionEnter(hit);
    EXPECT_FLOAT_EQ(Health(*struck), 85);
    EXPECT_FLOAT_EQ(Health(*beside), 100);
    EXPECT_FLOAT_EQ(boat->boat_health, 85);
    EXPECT_TRUE(r->Owner().IsBeingDestroyed());
}

}  // namespace
}  // namespace vs::test
