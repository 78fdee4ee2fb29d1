// The road of one shot with real physics, from the fire button to the voxels: the switcher starts the gun, the
// gun's projectile flies into a Shardel building or a Quarrix object, removes voxels and applies its volume's
// damage; a thrown bomb does the same with its blast. A vehicle whose collider is part of the hit object
// witnesses the volume's damage.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

#include "WeaponsTest.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/io/VoxWriter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "tests/voxel/quarrix/QuarrixTestGrids.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/quarrix/Explosive.h"
#include "voxel/shardel/VoxelObject.h"
#include "weapons/BombScript.h"
#include "weapons/BombSphereScript.h"
#include "weapons/BulletBehaviour.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/Demo_Bomb.h"
#include "weapons/ShootBehaviour.h"

namespace vs::test {
namespace {

using engine::SceneObject;
using engine::Vector3;

class RoadOfOneShot : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        previousAssets = engine::Paths::Assets();
        package = std::filesystem::temp_directory_path() / ("vs-weapons-" + std::to_string(getpid()));
        std::filesystem::create_directories(package);
        engine::Paths::SetAssets(package.string());
        engine::VoxFile wall;
        wall.models.push_back(Box(8, 3, 8));  // 8 wide, 3 deep, 8 high
        ASSERT_TRUE(engine::WriteVoxFile((package / "wall.vox").string(), wall));
        meshSettings = std::make_shared<Quarrix::MeshSettingsObj>();
        isoSettings = std::make_shared<Quarrix::IsoSettings>();
        isoSettings->isolationMode = Quarrix::IsoSettings::IsolationMode::None;
        dynSettings = std::make_shared<Quarrix::DynSettings>();
        dynSettings->destructionMode = Quarrix::DynSettings::DestructionMode::Remove;
        BuildPlayer();
    }
    void TearDown() override {
        WeaponsTest::TearDown();
        engine::Paths::SetAssets(previousAssets);
        std::error_code ec;
        std::filesystem::remove_all(package, ec);
    }

    /// Runs frames (giving the voxel jobs real time) until `done` holds; false after 30 s of real time.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    /// A loaded Shardel wall whose near face looks toward -Z at z = 0, centred on x = 0, from y = 0 to 8.
    Shardel::VoxelObject* ShardelWall(const std::function<void(Shardel::VoxelObject&)>& setup = nullptr) {
        SceneObject* building = SceneObject::Create("Building");
        building->tag = "building";
        auto* v = building->AddComponent<Shardel::VoxelObject>();
        v->path = "wall.vox";
        v->loadingTime = 0;
        v->destructible = true;
        v->destructionType = Shardel::VoxelObject::DestructionType::PassiveVoxelRemoval;
        v->delayRecalculation = false;
        if (setup) setup(*v);
        EXPECT_TRUE(RunUntil([&] {
            auto* c = v->MeshSpace().Owner().GetComponent<engine::MeshCollider>();
            return v->meshFiler && v->meshFiler->mesh && c && c->HasShape();
        }));
        PlaceNearFaceAtOrigin(building->transform, v->MeshSpace().Owner().GetComponent<engine::Collider>()->GetBounds());
        return v;
    }
    /// A settled Quarrix block of 6 cells a side, placed like the wall, with a mesh collider.
    Quarrix::DynamicVoxelObj* QuarrixBlock() {
        SceneObject* root = SceneObject::Create("Voxel Object");
        SceneObject* mesh = SceneObject::Create("Voxel Mesh", &root->transform);
        auto* d = root->AddComponent<Quarrix::DynamicVoxelObj>();
        d->targetFilter = mesh->AddComponent<engine::MeshFilter>();
        d->targetCollider = mesh->AddComponent<engine::MeshCollider>();
        d->meshSettings = meshSettings;
        d->isoSettings = isoSettings;
        d->dynamicSettings = dynSettings;
        d->AssignVoxelData(SolidGrid({6, 6, 6}), false);
        EXPECT_TRUE(RunUntil([&] {
            auto* c = d->targetCollider.Get();
            return !d->meshRegenerationActive && !d->meshRegenerationRequested && !d->colliderBakeActive &&
                   !d->colliderBakeRequested && c && c->HasShape();
        }));
        PlaceNearFaceAtOrigin(root->transform, d->targetCollider->GetBounds());
        return d;
    }
    /// Moves `t` so the box's near (-Z) face is at z = 0, centred on x = 0, standing on y = 0.
    static void PlaceNearFaceAtOrigin(engine::Transform& t, const engine::Bounds& b) {
        t.SetPosition(t.Position() + Vector3(-b.center.x, -b.Min().y, -b.Min().z));
        engine::Physics::SyncTransforms();
    }
    /// The hit object's collider also carries a vehicle's damage entry: it witnesses the volume's Boom.
    static VehicleHealthManager* Witness(engine::Collider& collider) {
        return collider.Owner().AddComponent<VehicleHealthManager>();
    }

    /// The player with the switcher and one gun, "ak", aimed along +Z from 6 m before the target.
    void BuildPlayer() {
        bullet = ProjectileTemplate("Bullet", "typical_bullet");
        bullet->GetComponent<engine::SphereCollider>()->SetRadius(0.3f);
        auto* volume = bullet->GetComponent<BombSphereScript>();
        volume->isItBomb = false;
        bullet->AddComponent<BulletBehaviour>()->bombsphereScript = volume;
        auto* explosive = bullet->AddComponent<Quarrix::Explosive>();
        explosive->isItBomb = false;
        explosive->explosionRadius = 2;
        explosive->explosionForce = 2;

        player = SceneObject::Create("Player");
        player->transform.SetPosition({0, 4, -6});
        switcher = player->AddComponent<ChoosingWeapon>();
        switcher->_mobs_controller = registry;
        gun = MakeGun("ak", bullet, &player->transform);
        SceneObject* ak = &gun->Owner();
        gun->speed = 15;
        gun->_damage = 7;
        switcher->weapons.emplace_back(ak);
        switcher->basic_weapon = ak;
        switcher->cur_Weapon = ak;
        switcher->cur_Weapon_name = "ak";
    }
    /// One press and release of the fire button: one projectile.
    void FireOnce() {
        switcher->Hit_Weapon();
        Step();
        switcher->StopHitting();
    }
    static bool NoProjectileLeft() { return engine::FindObject("Bullet(Clone)") == nullptr; }

    std::filesystem::path package;
    std::string previousAssets;
    std::shared_ptr<Quarrix::MeshSettingsObj> meshSettings;
    std::shared_ptr<Quarrix::IsoSettings> isoSettings;
    std::shared_ptr<Quarrix::DynSettings> dynSettings;
    SceneObject* bullet = nullptr;
    SceneObject* player = nullptr;
    ChoosingWeapon* switcher = nullptr;
    ShootBehaviour* gun = nullptr;
};

// A shot at a Shardel building removes voxels and applies the volume's damage; the projectile's Quarrix
// explosive is not used on this path, so a Quarrix object within its reach keeps all its voxels.
TEST_F(RoadOfOneShot, ShotAtAShardelBuildingRemovesVoxelsThenBooms) {
    Shardel::VoxelObject* wall = ShardelWall();
    VehicleHealthManager* witness = Witness(*wall->MeshSpace().Owner().GetComponent<engine::Collider>());
    Quarrix::DynamicVoxelObj* beside = QuarrixBlock();
    beside->Owner().transform.SetPosition(beside->Owner().transform.Position() + Vector3(0, 0, 3.5f));
    int quarrixRequests = 0;
    beside->onShardel.Add([&](Quarrix::DynamicVoxelObj*, Quarrix::VoxDestructionEventArgs&) { ++quarrixRequests; });
    const int before = wall->GetVoxelCount();
    ASSERT_EQ(before, 8 * 3 * 8);

    FireOnce();
    ASSERT_TRUE(RunUntil(NoProjectileLeft));
    EXPECT_FLOAT_EQ(witness->health, 100 - 7) << "the volume's Boom took the gun's damage";
    ASSERT_TRUE(RunUntil([&] { return wall->GetVoxelCount() < before; }));
    Step(10);
    EXPECT_EQ(quarrixRequests, 0);
    EXPECT_EQ(beside->ActiveVoxelCount(), 6 * 6 * 6);
}

// A shot at a Quarrix object applies the volume's damage first; the projectile's explosive then removes voxels.
TEST_F(RoadOfOneShot, ShotAtAQuarrixObjectBoomsThenExplodes) {
    Quarrix::DynamicVoxelObj* block = QuarrixBlock();
    VehicleHealthManager* witness = Witness(*block->targetCollider);
    std::vector<float> healthAtRequest;
    block->onShardel.Add([&](Quarrix::DynamicVoxelObj*, Quarrix::VoxDestructionEventArgs&) {
        healthAtRequest.push_back(witness->health);
    });
    FireOnce();
    ASSERT_TRUE(RunUntil(NoProjectileLeft));
    ASSERT_EQ(healthAtRequest.size(), 1u) << "one projectile, one explosion";
    EXPECT_FLOAT_EQ(healthAtRequest[0], 100 - 7) << "Boom ran before the explosive";
    ASSERT_TRUE(RunUntil([&] { return block->ActiveVoxelCount() < 6 * 6 * 6; }));
}

// Where no voxel lies in the building's reach the projectile flies through, asks again as it leaves, and ends
// after 2 s without damage.
TEST_F(RoadOfOneShot, NoVoxelInReachFliesOn) {
    Shardel::VoxelObject* wall = ShardelWall([](Shardel::VoxelObject& v) { v.destructionGS->maxVoxelDistance = 0.01f; });
    VehicleHealthManager* witness = Witness(*wall->MeshSpace().Owner().GetComponent<engine::Collider>());
    engine::Log::Capture capture;
    FireOnce();
    Step(40);
    int asked = 0;
    for (const auto& line : capture.Lines()) asked += line == "0 voxels detected!";
    EXPECT_GE(asked, 2) << "asked on entering and again on leaving";
    SceneObject* flying = engine::FindObject("Bullet(Clone)");
    ASSERT_NE(flying, nullptr);
    EXPECT_GT(flying->transform.Position().z, 3) << "through the wall";
    EXPECT_TRUE(flying->GetComponent<BulletBehaviour>()->_noVoxelOnFirstContact);
    Step(58);
    EXPECT_FALSE(NoProjectileLeft());
    Step(4);
    EXPECT_TRUE(NoProjectileLeft()) << "gone 2 s after it started";
    EXPECT_FLOAT_EQ(witness->health, 100);
    EXPECT_EQ(wall->GetVoxelCount(), 8 * 3 * 8);
}

// A thrown bomb that reaches a Shardel building explodes on it: its blast removes voxels around it, its volume
// hurts what is inside, and the bomb is gone.
TEST_F(RoadOfOneShot, ThrownBombBlastsTheBuilding) {
    Shardel::VoxelObject* wall = ShardelWall();
    SceneObject* bomb = engine::SceneManager::TemplateScene().CreateObject("Bomb");
    bomb->AddComponent<engine::SphereCollider>()->SetTrigger(true);
    bomb->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* volume = bomb->AddComponent<BombSphereScript>();
    auto* blast = bomb->AddComponent<Shardel::Demo_Bomb>();
    blast->isItTriggerExploded = true;
    blast->radius = 2;
    blast->force = 1;
    blast->overrideMax = -1;
    blast->bombsphereScript = volume;
    bomb->AddComponent<BombScript>()->Demo_bomb_script = blast;
    gun->projectile = bomb;
    const int before = wall->GetVoxelCount();
    FireOnce();
    ASSERT_TRUE(RunUntil([] { return engine::FindObject("Bomb(Clone)") == nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return wall->GetVoxelCount() < before; }));
}

// A projectile's removal lets go of its own mesh only: the template's shared mesh stays whole for the next shot.
TEST_F(RoadOfOneShot, ProjectileRemovalKeepsTheTemplatesMesh) {
    auto mesh = engine::Mesh::Cube();
    const int vertices = mesh->VertexCount();
    SceneObject* look = engine::SceneManager::TemplateScene().CreateObject("Look");
    look->transform.SetParent(&bullet->transform, false);
    look->AddComponent<engine::MeshFilter>()->mesh = mesh;
    FireOnce();
    Step(120);
    EXPECT_TRUE(NoProjectileLeft());
    ASSERT_EQ(look->GetComponent<engine::MeshFilter>()->mesh, mesh);
    EXPECT_EQ(mesh->VertexCount(), vertices);
    FireOnce();
    SceneObject* next = engine::FindObject("Bullet(Clone)");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->transform.GetChild(0)->Owner().GetComponent<engine::MeshFilter>()->mesh, mesh);
}

}  // namespace
}  // namespace vs::test
