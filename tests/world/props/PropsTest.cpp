// Prop components: the prop flags handed to the built model and the kinematic rule, placement previews, timed
// removal of debris, attachments that wait for the built model, colliders kept apart and the joint copy.
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/shardel/VoxelObject.h"
#include "world/props/CandleLightScript.h"
#include "world/props/DestroyAfterTime.h"
#include "world/props/FakeGroundDeleteScript.h"
#include "world/props/IgnoreColissions.h"
#include "world/props/PhysicalBodyCopyScript.h"
#include "world/props/PropScript.h"
#include "world/props/PropTemplateScript.h"
#include "world/props/slotMachineScreenManager.h"

using namespace engine;

namespace {

class PropsTest : public vs::test::EngineTest {
protected:
    // Ignored pairs and other physics settings are global, so they are put back before the base
    // class takes the engine down.
    void TearDown() override {
        Physics::ResetSettings();
        EngineTest::TearDown();
    }
    /// A prop whose voxel model is built as its first child right after it appears (within the 0.01 s).
    static SceneObject* Prop(bool gravity, bool withModel) {
        SceneObject* root = SceneObject::Create("Prop");
        // Inactive while the gravity flag is set, so that the component wakes with the right
        // value.
        root->SetActive(false);
        auto* prop = root->AddComponent<PropScript>();
        prop->isGrivityObj = gravity;
        root->SetActive(true);
        // The model arrives only after the prop has woken, so the component cannot find it at once
        // and has to look again after its short wait.
        if (withModel) SceneObject::Create("VoxelModel 0", &root->transform)->AddComponent<Rigidbody>();
        return root;
    }
};

// ---- PropScript -----------------------------------------------------------------------------------------------

TEST_F(PropsTest, NonGravityPropSettlesOnItsModelAndFreezesExceptWhileCarried) {
    SceneObject* root = Prop(false, true);
    SceneObject* model = &root->transform.GetChild(0)->Owner();
    auto* body = model->GetComponent<Rigidbody>();
    Step();  // 0.02 s: the component has moved
    EXPECT_EQ(root->GetComponent<PropScript>(), nullptr);
    // Looked up again on the model, since the root no longer has the component. The gravity flag
    // came along, while isItVoxelProps is now false: this marks a settled prop, which will not try
    // to move a second time.
    auto* prop = model->GetComponent<PropScript>();
    ASSERT_NE(prop, nullptr);
    EXPECT_FALSE(prop->isGrivityObj);
    EXPECT_FALSE(prop->isItVoxelProps);
    EXPECT_TRUE(prop->isItAbleToCheckPhysics);
    EXPECT_FALSE(body->IsKinematic());  // moved after this frame's update
    Step();
    EXPECT_TRUE(body->IsKinematic());

    // While the prop is carried the kinematic rule is suspended. Without this call the next update
    // would freeze the body that the line below sets free.
    prop->Grabbed(true);  // the gravity gun carries it and frees the body
    body->SetKinematic(false);
    Step(3);
    EXPECT_FALSE(body->IsKinematic());
    // Letting go brings the rule back, and one update is enough to freeze the body again.
    prop->Grabbed(false);
    Step();
    EXPECT_TRUE(body->IsKinematic());
}

TEST_F(PropsTest, GravityPropStaysFreeOnItsModel) {
    SceneObject* root = Prop(true, true);
    SceneObject* model = &root->transform.GetChild(0)->Owner();
    // The first step moves the component and the second is where a non-gravity prop would freeze,
    // so three steps show that the gravity flag is what keeps this body free.
    Step(3);
    ASSERT_NE(model->GetComponent<PropScript>(), nullptr);
    EXPECT_TRUE(model->GetComponent<PropScript>()->isGrivityObj);
    EXPECT_FALSE(model->GetComponent<Rigidbody>()->IsKinematic());
}

TEST_F(PropsTest, VoxelPropWithoutAModelKeepsItsComponentAndNeverFreezes) {
    SceneObject* root = Prop(false, false);
    // The body sits on the root, so a rule applied too early would have something to freeze. The
    // gravity flag is off, and only the missing permission to check physics keeps the body free.
    auto* body = root->AddComponent<Rigidbody>();
    Step(5);
    auto* prop = root->GetComponent<PropScript>();
    ASSERT_NE(prop, nullptr);
    EXPECT_FALSE(prop->isItAbleToCheckPhysics);
    EXPECT_FALSE(body->IsKinematic());
    SceneObject::Create("VoxelModel 0", &root->transform);  // built too late: the move was tried once
    Step(5);
    EXPECT_NE(root->GetComponent<PropScript>(), nullptr);
}

TEST_F(PropsTest, PropThatIsNotVoxelEnforcesOnItsOwnObject) {
    SceneObject* o = SceneObject::Create("Crate");
    o->SetActive(false);
    auto* prop = o->AddComponent<PropScript>();
    // Turns off the wait for a model: the component stays where it is and may check physics from
    // the moment it wakes, as the check before the first step shows.
    prop->isItVoxelProps = false;
    prop->isGrivityObj = false;
    auto* body = o->AddComponent<Rigidbody>();
    o->SetActive(true);
    EXPECT_TRUE(prop->isItAbleToCheckPhysics);
    Step();
    EXPECT_TRUE(body->IsKinematic());
}

// ---- Placement previews ---------------------------------------------------------------------------------------

TEST_F(PropsTest, PreviewDropsItsVoxelBehaviourAndThePlacedCopyDropsThePreview) {
    // Each pass builds its own bed, because the two calls take opposite parts away: a preview
    // loses its voxel behaviour, a placed copy loses the preview.
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "placed");
        SceneObject* o = SceneObject::Create("Bed");
        o->SetActive(false);
        SceneObject* look = SceneObject::Create("BedTemplate", &o->transform);
        look->SetActive(false);
        o->AddComponent<Shardel::VoxelObject>();
        auto* quarrix = o->AddComponent<Quarrix::DynamicVoxelObj>();
        auto* bed = o->AddComponent<PropTemplateScript>();
        bed->BedTemplate = look;
        Ref<SceneObject> lookRef = look;
        if (preview) {
            bed->TurnOnTemplateMode();
            EXPECT_TRUE(look->ActiveSelf());
            // No frame has run yet, so this component is removed within the call. The other voxel
            // component stays on the object and is only disabled.
            EXPECT_EQ(o->GetComponent<Shardel::VoxelObject>(), nullptr);
            EXPECT_FALSE(quarrix->Enabled());
            EXPECT_NE(o->GetComponent<PropTemplateScript>(), nullptr);
        } else {
            bed->SetThatItIsntTemplate();
            // The template script is gone at once, while the look it pointed to lives until the
            // frame ends.
            EXPECT_EQ(o->GetComponent<PropTemplateScript>(), nullptr);
            EXPECT_FALSE(lookRef.IsNone());  // the preview look goes at the end of the frame
            EXPECT_NE(o->GetComponent<Shardel::VoxelObject>(), nullptr);
            EXPECT_TRUE(quarrix->Enabled());
            Step();
            EXPECT_TRUE(lookRef.IsNone());
        }
        // Removes the bed at once, so the next pass does not run beside it.
        DestroyImmediate(o);
    }
}

// ---- Timed removal --------------------------------------------------------------------------------------------

TEST_F(PropsTest, DebrisGoesAtItsDrawnTimeBetweenFiveAndTenSeconds) {
    for (uint32_t seed : {1u, 7u, 12345u, 0xdeadbeefu}) {
        SCOPED_TRACE(seed);
        // The seed is set twice. The first draw tells the test the lifetime, and the second
        // seeding makes the component draw the same number, so nothing else may draw in between.
        Random::InitState(seed);
        const float expected = Random::Range(5.0f, 10.0f);
        ASSERT_GE(expected, 5);
        ASSERT_LE(expected, 10);
        Random::InitState(seed);
        SceneObject* debris = SceneObject::Create("Debris");
        debris->AddComponent<DestroyAfterTime>();  // added at run time: the default range
        Ref<SceneObject> ref = debris;
        // The lifetime in frames of 0.02 s, rounded up: 6.01 s is 300.5 frames, so the debris is
        // still there after 300 and gone after 301. The small subtraction absorbs float error, so
        // that a quotient of 300.0001 gives 300 and not 301.
        const int frames = static_cast<int>(std::ceil(expected / 0.02f - 1e-3f));
        Step(frames - 1);
        EXPECT_FALSE(ref.IsNone());
        Step();
        EXPECT_TRUE(ref.IsNone());
    }
}

TEST_F(PropsTest, RemovalRangeIsTheComponentsOwn) {
    SceneObject* o = SceneObject::Create("Shard");
    o->SetActive(false);
    auto* timer = o->AddComponent<DestroyAfterTime>();
    // Equal limits leave nothing to chance: 0.5 s is 25 frames, so the object outlives 24 (0.48 s)
    // and goes with the next. The limits are set before waking, when the object is still inactive.
    timer->minTime = timer->maxTime = 0.5f;
    o->SetActive(true);
    Ref<SceneObject> ref = o;
    Step(24);
    EXPECT_FALSE(ref.IsNone());
    Step();
    EXPECT_TRUE(ref.IsNone());
}

TEST_F(PropsTest, TemporaryGroundGoesAfterAFifthOfASecond) {
    SceneObject* fake = SceneObject::Create("FakeGround");
    Ref<SceneObject> ref = fake;
    SceneObject* o = SceneObject::Create("Spawner");
    o->SetActive(false);
    o->AddComponent<FakeGroundDeleteScript>()->fake_ground = fake;
    o->SetActive(true);
    // 0.2 s is ten frames of 0.02 s: after nine (0.18 s) the ground is still there.
    Step(9);
    EXPECT_FALSE(ref.IsNone());
    Step();
    EXPECT_TRUE(ref.IsNone());
}

// ---- Attachments waiting for the built model ------------------------------------------------------------------

TEST_F(PropsTest, CandleLightMovesUnderTheModelBuiltAfterIt) {
    // The light is tried at both places among the candle's children. With the wick in front, child
    // 0 is an ordinary child that was there from the start and must not be taken for the model.
    for (bool behind : {false, true}) {
        SCOPED_TRACE(behind ? "light is child 1" : "light is child 0");
        SceneObject* candle = SceneObject::Create("Candle");
        if (behind) SceneObject::Create("Wick", &candle->transform);
        SceneObject* light = SceneObject::Create("Light", &candle->transform);
        light->transform.SetPosition({1, 2, 3});
        auto* script = light->AddComponent<CandleLightScript>();
        // Without a model the script has to keep waiting and leave the light where it is.
        Step(2);
        EXPECT_EQ(light->transform.Parent(), &candle->transform);
        SceneObject* model = SceneObject::Create("VoxelModel 0", &candle->transform);
        Step();
        EXPECT_EQ(light->transform.Parent(), &model->transform);
        // The light keeps its place in the world across the change of parent.
        EXPECT_EQ(light->transform.Position(), Vector3(1, 2, 3));
        // The script switches itself off after the move, so it does not go on searching.
        EXPECT_FALSE(script->Enabled());
        DestroyImmediate(candle);
    }
}

TEST_F(PropsTest, SlotMachineScreenMovesUnderTheModelOnce) {
    SceneObject* machine = SceneObject::Create("SlotMachine");
    SceneObject* screen = SceneObject::Create("Screen", &machine->transform);
    auto* script = machine->AddComponent<slotMachineScreenManager>();
    script->screen_obj = screen;
    // The screen itself is the only child so far, and the script must not count it as the model.
    Step(2);
    EXPECT_FALSE(script->is_screen_moved);
    SceneObject* model = SceneObject::Create("VoxelModel 0", &machine->transform);
    Step();
    EXPECT_TRUE(script->is_screen_moved);
    EXPECT_EQ(screen->transform.Parent(), &model->transform);
    // Puts a new object where the model stood, at the front of the children. A script that looked
    // again would move the screen there; is_screen_moved prevents it.
    SceneObject::Create("Another", &machine->transform)->transform.SetAsFirstSibling();
    Step();
    EXPECT_EQ(screen->transform.Parent(), &model->transform);
}

// ---- Collisions and joints ------------------------------------------------------------------------------------

TEST_F(PropsTest, IgnoreColissionsPairsEachColliderWithTheFirstOnly) {
    SceneObject* o = SceneObject::Create("Excavator");
    o->SetActive(false);
    Collider* parts[3];
    for (int i = 0; i < 3; ++i) {
        SceneObject* part = SceneObject::Create("Part" + std::to_string(i), &o->transform);
        parts[i] = part->AddComponent<BoxCollider>();
    }
    // The list is filled before the object wakes, since the pairs are set at that moment: the
    // checks below run without a step.
    o->AddComponent<IgnoreColissions>()->_allColliders = {parts[0], parts[1], parts[2]};
    o->SetActive(true);
    EXPECT_TRUE(Physics::GetIgnoreCollision(*parts[1], *parts[0]));
    EXPECT_TRUE(Physics::GetIgnoreCollision(*parts[2], *parts[0]));
    // Parts 1 and 2 are each paired with part 0 but not with each other, so these two still
    // collide.
    EXPECT_FALSE(Physics::GetIgnoreCollision(*parts[1], *parts[2]));
}

TEST_F(PropsTest, JointTargetFollowsTheTargetsTurnFromTheStart) {
    SceneObject* target = SceneObject::Create("Target");
    SceneObject* o = SceneObject::Create("Copy");
    o->SetActive(false);
    // The copy starts with a turn of its own, 10 degrees about y, which the script must remember.
    // From a zero start the test could not tell whether it is used.
    o->transform.SetLocalRotation(Quaternion::Euler(0, 10, 0));
    o->AddComponent<Rigidbody>();
    auto* joint = o->AddComponent<ConfigurableJoint>();
    auto* copy = o->AddComponent<PhysicalBodyCopyScript>();
    copy->_target = target;
    o->SetActive(true);
    // Nobody assigned _joint: the script finds the joint on its own object when it wakes.
    EXPECT_EQ(copy->_joint.Get(), joint);
    target->transform.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    Step();
    // The inverse of the target's present turn, times the copy's starting turn. Turns about one
    // axis add up, so -30 and 10 give the -20 degrees of the next check.
    EXPECT_EQ(joint->TargetRotation(), Quaternion::Inverse(Quaternion::Euler(0, 30, 0)) * Quaternion::Euler(0, 10, 0));
    EXPECT_EQ(joint->TargetRotation(), Quaternion::Euler(0, -20, 0));
}

}  // namespace
