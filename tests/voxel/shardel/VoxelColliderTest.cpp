// The contact forwarder: which voxel object a contact reaches and with what strength, the line every forwarded
// contact above the other object writes, and a real contact of a thrown box removing voxels of a building.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/voxel/shardel/EffectsFixture.h"
#include "voxel/shardel/VoxelCollider.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using Shardel::VoxelCollider;
using Shardel::VoxelObject;
using vs::test::Box;

enum class Place { None, OnObject, OnParent, OnChild };
enum class Body { None, Dynamic, Kinematic };

// Relative velocity of every contact in the table: its length, 7, differs from the fixed forces 5 and 15.
const Vector3 kRelative(2, 3, 6);
constexpr float kSpeed = 7;

struct ForwardCase {
    const char* name;
    const char* ownTag;    // tag of the collider's object
    bool ownVoxel;         // a voxel object above the collider's object
    const char* otherTag;  // tag of the object touched
    Place otherVoxel;      // where the touched object's voxel object is
    Body otherBody;
    bool onlyDetectRb;
    float scale;
    float expectOther;     // strength reaching the touched object's voxel object; 0 for none
    float expectOwn;       // strength reaching the own voxel object; 0 for none
};

const ForwardCase kForwardCases[] = {
    {"PlainAbove", "Untagged", false, "Untagged", Place::OnObject, Body::None, false, 1, kSpeed, 0},
    {"AboveOnAParent", "Untagged", false, "Untagged", Place::OnParent, Body::None, false, 1, kSpeed, 0},
    {"BelowWhenNoneAbove", "Untagged", false, "Untagged", Place::OnChild, Body::None, false, 1, kSpeed, 0},
    {"ScaleMultiplies", "Untagged", false, "Untagged", Place::OnObject, Body::Dynamic, false, 0.5f, kSpeed * 0.5f, 0},
    {"ScaleZeroStartsNothing", "Untagged", false, "Untagged", Place::OnObject, Body::None, false, 0, 0, 0},
    {"NoVoxelObject", "Untagged", true, "Untagged", Place::None, Body::Dynamic, false, 1, 0, 0},
    {"OnlyRbWithoutBody", "Untagged", false, "Untagged", Place::OnObject, Body::None, true, 1, 0, 0},
    {"OnlyRbDynamic", "Untagged", false, "Untagged", Place::OnObject, Body::Dynamic, true, 1, kSpeed, 0},
    {"OnlyRbKinematicBelow", "Untagged", false, "Untagged", Place::OnChild, Body::Kinematic, true, 1, kSpeed, 0},
    {"OnlyRbIgnoresTheBlockRule", "car_block", true, "small building", Place::OnObject, Body::Dynamic, true, 1, kSpeed, 0},
    {"BlockHitsSmallBuilding", "car_block", true, "small building", Place::OnObject, Body::None, false, 1, 15, 15},
    {"BlockHitsBlockScaled", "car_block", true, "block", Place::OnParent, Body::None, false, 0.5f, 7.5f, 7.5f},
    {"BlockWithoutOwnVoxels", "car_block", false, "small building", Place::OnObject, Body::None, false, 1, 15, 0},
    {"BlockRuleNeedsVoxelsAbove", "car_block", true, "small building", Place::OnChild, Body::None, false, 1, kSpeed, 0},
    {"BlockHitsOtherTag", "car_block", true, "Untagged", Place::OnObject, Body::None, false, 1, kSpeed, 0},
    {"OtherObjectHitsBuilding", "Untagged", true, "small building", Place::OnObject, Body::None, false, 1, kSpeed, 0},
    {"HeldObjectHitsBlock", "car_block", true, "grabbable", Place::None, Body::Kinematic, false, 2, 0, 10},
    {"DynamicGrabbableIsNotHeld", "car_block", true, "grabbable", Place::None, Body::Dynamic, false, 1, 0, 0},
    {"HeldObjectWithVoxelsAbove", "car_block", true, "grabbable", Place::OnObject, Body::Kinematic, false, 1, kSpeed, 0},
    {"HeldObjectWithVoxelsBelow", "car_block", true, "grabbable", Place::OnChild, Body::Kinematic, false, 1, kSpeed, 0},
    {"HeldObjectHitsOtherTag", "Untagged", true, "grabbable", Place::None, Body::Kinematic, false, 1, 0, 0},
    {"KinematicOtherTagHitsBlock", "car_block", true, "Untagged", Place::None, Body::Kinematic, false, 1, 0, 0},
};

void PrintTo(const ForwardCase& c, std::ostream* os) { *os << c.name; }

class VoxelColliderForwarding : public vs::test::EffectsTest, public ::testing::WithParamInterface<ForwardCase> {
protected:
    /// A small destructible object named `name` under `parent` that records the strength of every removal.
    VoxelObject* Target(const std::string& name, engine::Transform* parent = nullptr) {
        VoxelObject* v = Load(
            name, "cube.vox", [](VoxelObject& o) { o.createCollider = false; }, parent);
        v->onDestruction.Add([this, name](Vector3, float strength) { hits[name] += strength; });
        return v;
    }
    float Hit(const std::string& name) const { return hits.contains(name) ? hits.at(name) : 0.0f; }
    std::map<std::string, float> hits;
};

TEST_P(VoxelColliderForwarding, StrengthReachesTheRightVoxelObject) {
    const ForwardCase& c = GetParam();
    WriteVox("cube.vox", {Box(2, 2, 2)});

    // The vehicle block: its voxel object on the root, the forwarder on a child, as on a mesh child.
    SceneObject* block = c.ownVoxel ? &Target("Own")->Owner() : SceneObject::Create("Block");
    SceneObject* self = SceneObject::Create("Self", &block->transform);
    self->tag = c.ownTag;
    auto* forwarder = self->AddComponent<VoxelCollider>();
    forwarder->collisionScale = c.scale;
    forwarder->onlyDetectRb = c.onlyDetectRb;

    // The object touched, with its voxel object on itself, on its parent or on its child.
    SceneObject* other = nullptr;
    switch (c.otherVoxel) {
        case Place::OnObject: other = &Target("Touched")->Owner(); break;
        case Place::OnParent: other = SceneObject::Create("Other", &Target("Touched")->Owner().transform); break;
        case Place::OnChild:
            other = SceneObject::Create("Other");
            Target("Touched", &other->transform);
            break;
        case Place::None: other = SceneObject::Create("Other"); break;
    }
    other->tag = c.otherTag;
    engine::Rigidbody* body = nullptr;
    if (c.otherBody != Body::None) {
        body = other->AddComponent<engine::Rigidbody>();
        body->SetUseGravity(false);
        body->SetKinematic(c.otherBody == Body::Kinematic);
    }

    const engine::ContactPoint contact{Vector3(1, 2, 3), Vector3(0, 1, 0)};
    engine::Collision collision;
    collision.gameObject = other;
    collision.transform = &other->transform;
    collision.rigidbody = body;
    collision.relativeVelocity = kRelative;
    collision.contacts = std::span<const engine::ContactPoint>(&contact, 1);
    forwarder->OnCollisionEnter(collision);

    EXPECT_NEAR(Hit("Touched"), c.expectOther, 1e-4f);
    EXPECT_NEAR(Hit("Own"), c.expectOwn, 1e-4f);
    EXPECT_EQ(hits.size(), static_cast<size_t>((c.expectOther > 0) + (c.expectOwn > 0))) << "one removal each";
}

INSTANTIATE_TEST_SUITE_P(Table, VoxelColliderForwarding, ::testing::ValuesIn(kForwardCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace

namespace {

class VoxelColliderContact : public vs::test::EffectsTest {};

// The contact line names the voxel object's file, the forwarder's object, the contact and the scale; it is
// written for every contact forwarded to a voxel object above the other object, whether or not that object
// takes removals, and not for one forwarded below.
TEST_F(VoxelColliderContact, ContactLineIsAlwaysWrittenForTheObjectAbove) {
    WriteVox("tower.vox", {Box(2, 2, 2)});
    VoxelObject* tower = Load("Tower", "tower.vox", [](VoxelObject& o) { o.createCollider = false; });
    SceneObject* self = SceneObject::Create("Bumper");
    auto* forwarder = self->AddComponent<VoxelCollider>();
    forwarder->collisionScale = 0.5f;

    const engine::ContactPoint contact{Vector3(0.5f, 1, 0), Vector3(-1, 0, 0)};
    engine::Collision collision;
    collision.relativeVelocity = Vector3(0, 0, 4);
    collision.contacts = std::span<const engine::ContactPoint>(&contact, 1);
    for (bool destructible : {true, false}) {
        SCOPED_TRACE(destructible);
        tower->destructible = destructible;
        collision.gameObject = &tower->Owner();
        engine::Log::Capture log;
        forwarder->OnCollisionEnter(collision);
        EXPECT_EQ(log.Count("tower.vox Bumper " + engine::ToString(collision) + " 0.5"), 1);
    }

    SceneObject* holder = SceneObject::Create("Holder");
    tower->Owner().transform.SetParent(&holder->transform);
    tower->destructible = true;
    int removals = 0;
    tower->onDestruction.Add([&](Vector3, float) { ++removals; });
    collision.gameObject = holder;
    engine::Log::Capture log;
    forwarder->OnCollisionEnter(collision);
    EXPECT_EQ(removals, 1) << "the voxel object below the holder is hit";
    EXPECT_FALSE(log.ContainsPart("Bumper")) << "no contact line for an object below";
}

// A rigid crate thrown at a building: a forwarder passes on contacts to the voxel object of what its object
// touches. The crate's forwarder, through the real contact message, removes voxels around the contact point with
// the relative speed as strength, and the removal plays its destruction sound there through the sound manager.
// The building's own forwarder (addVoxelCollider) looks at the crate, which has no voxel object: a crate without
// a forwarder removes nothing.
struct ThrowCase {
    const char* name;
    bool crateForwarder;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class VoxelColliderThrow : public vs::test::EffectsTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(VoxelColliderThrow, ThrownCrateRemovesVoxelsNearTheContact) {
    constexpr int X = 24, Y = 8, Z = 8;
    WriteVox("building.vox", {Box(X, Y, Z)});
    Shardel::SoundManager* sounds = Manager({MakeSound("Destruction1", 0.3f, 0.8f)});
    VoxelObject* building = Load("Building", "building.vox", [](VoxelObject& o) { o.addVoxelCollider = true; });
    building->Owner().tag = "small building";
    SceneObject& meshChild = building->MeshSpace().Owner();
    ASSERT_NE(meshChild.GetComponent<VoxelCollider>(), nullptr) << "added with addVoxelCollider";
    EXPECT_FLOAT_EQ(meshChild.GetComponent<VoxelCollider>()->collisionScale, 1.0f);

    struct Hit {
        Vector3 point;
        float strength;
    };
    std::vector<Hit> hits;
    building->onDestruction.Add([&](Vector3 p, float s) { hits.push_back({p, s}); });

    // The building's world box, from its mesh; the crate flies at its low-x face, centred on it.
    const engine::Bounds local = building->meshFiler->mesh->GetBounds();
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 c(corner & 1 ? local.Max().x : local.Min().x, corner & 2 ? local.Max().y : local.Min().y,
                        corner & 4 ? local.Max().z : local.Min().z);
        const Vector3 w = building->MeshSpace().TransformPoint(c);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
    }
    ASSERT_NEAR(hi.x - lo.x, X, 1e-3f);
    const float speed = 10;
    SceneObject* crate = SceneObject::Create("Crate");
    crate->transform.SetPosition(Vector3(lo.x - 1.5f, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2));
    crate->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1, 1, 1));
    if (GetParam().crateForwarder) crate->AddComponent<VoxelCollider>();
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->SetMass(5);
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(speed, 0, 0));

    const int before = building->GetVoxelCount();
    bool touched = false;
    for (int i = 0; i < 30 && !touched; ++i) {
        Step();
        touched = body->Velocity().x < speed / 2;
    }
    ASSERT_TRUE(touched) << "the crate reaches the building and is stopped";
    Step(3);
    if (!GetParam().crateForwarder) {
        EXPECT_TRUE(hits.empty());
        EXPECT_EQ(building->GetVoxelCount(), before);
        return;
    }
    ASSERT_FALSE(hits.empty());

    // Strength: the crate's speed at the start of the contact step, times the forwarder's scale of 1.
    EXPECT_NEAR(hits[0].strength, speed, 0.05f);
    EXPECT_NEAR(hits[0].point.x, lo.x, 0.1f) << "the contact lies on the face hit";
    const Vector3 first = building->MeshSpace().InverseTransformPoint(hits[0].point);
    const float reach = building->destructionGS->maxVoxelDistance;
    int inReach = 0;
    for (int i = 0; i < building->data.Length(); ++i) {
        const Vector3 cell(building->data.Cell(i));
        if ((cell - first).Magnitude() <= reach) ++inReach;
        if (building->data[i].active) continue;
        bool nearSomeHit = false;
        for (const Hit& h : hits)
            nearSomeHit |= (cell - building->MeshSpace().InverseTransformPoint(h.point)).Magnitude() <= reach + 1e-3f;
        EXPECT_TRUE(nearSomeHit) << "voxel " << engine::ToString(cell) << " removed far from every contact";
    }
    const int firstHit = std::min(inReach, static_cast<int>(hits[0].strength * building->destructionGS->collisionStrength));
    EXPECT_GT(firstHit, 0);
    EXPECT_LE(building->GetVoxelCount(), before - firstHit);
    for (int z = 0; z < Z; ++z)
        for (int y = 0; y < Y; ++y)
            EXPECT_TRUE(building->data[building->data.Index(X - 1, y, z)].active) << "the far face stays";

    // The first removal's sound: a source under the manager at the hit point, volume scaled by strength / 100.
    ASSERT_GE(sounds->sounds[0].source.size(), 1u);
    engine::AudioSource* source = sounds->sounds[0].source[0].Get();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Owner().name, "Destruction1 source");
    EXPECT_EQ(source->GetTransform().Parent(), &sounds->GetTransform());
    EXPECT_LT((source->GetTransform().Position() - hits[0].point).Magnitude(), 1e-4f);
    EXPECT_NEAR(source->Volume(), 0.8f * hits[0].strength / 100, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Contacts, VoxelColliderThrow,
                         ::testing::Values(ThrowCase{"CrateWithForwarder", true}, ThrowCase{"PlainCrate", false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
