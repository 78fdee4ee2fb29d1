// First and third person: the saved key, switching there and back, the forced third person, tool placements,
// aiming in third person only, and the camera pulled in front of a wall.
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/world/RigScene.h"
#include "world/player/CameraCollision_1.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/PlayerBodyMovementController.h"
#include "world/player/PlayerCamViewController.h"
#include "weapons/ChoosingWeapon.h"
#include "world/player/ThirdPlayerViewWeapons.h"
#include "world/props/ToThirdCamSwitcher.h"

using namespace engine;

namespace {

// Checks on a complete player rig that view, camera and tools change together. RigScene clears the
// saved keys, calls PrepareOptions, and calls BuildExtras while the scene is built, all before a
// test body runs; the derived fixtures use those hooks to set the isTPS key or add a switcher in
// time for the rig's start. Test bodies then drive rig.views, advance frames of 0.02 s with Step,
// and read the result from the rig's parts. A separate fixture further down checks the rendering
// camera and the body's animation.
class PlayerViewsTest : public vs::test::RigScene {
protected:
    // Looks through the direct children of the tool set and gives null for an unknown name;
    // callers use the result unchecked, so names must match the rig's tools.
    SceneObject* Tool(const char* name) const {
        for (Transform* t : ToolSet()->transform.Children())
            if (t->Owner().name == name) return &t->Owner();
        return nullptr;
    }
    SceneObject* ToolSet() const {
        return rig.player->GetComponent<ThirdPlayerViewWeapons>()->original_weapons.Get();
    }
    // A switch has to change several parts together, and a half-done one fails here. The body and
    // the camera collision go with third person, the camera animator and isFPS with first person.
    void ExpectThirdPerson(bool tps) const {
        EXPECT_EQ(rig.views->isTPS, tps);
        EXPECT_EQ(rig.body->ActiveSelf(), tps);
        EXPECT_EQ(rig.cameraPivot->GetComponent<CameraCollision_1>()->Enabled(), tps);
        EXPECT_EQ(rig.views->PlayerCamAnimator->Enabled(), !tps);
        EXPECT_EQ(rig.player->GetComponent<ThirdPlayerViewWeapons>()->isFPS, !tps);
        const SceneObject* placement = tps ? rig.player->GetComponent<ThirdPlayerViewWeapons>()->WeaponsTPS.Get()
                                           : rig.player->GetComponent<ThirdPlayerViewWeapons>()->WeaponsFPS.Get();
        // The tool set becomes a sibling of the placement in use, not its child, hence parent
        // against parent.
        EXPECT_EQ(ToolSet()->transform.Parent(), placement->transform.Parent());
    }
};

TEST_F(PlayerViewsTest, SwitchingTwiceRestoresTheViewAndTheKey) {
    Step();
    ExpectThirdPerson(false);
    EXPECT_EQ(rig.cameraPivot->transform.LocalPosition(), options.FPSpos);

    rig.views->SwitchViewMode();
    ExpectThirdPerson(true);
    EXPECT_EQ(Prefs::GetInt("isTPS"), 1);
    EXPECT_EQ(rig.cameraPivot->transform.LocalPosition(), options.TPSpos);

    rig.views->SwitchViewMode();
    ExpectThirdPerson(false);
    EXPECT_EQ(Prefs::GetInt("isTPS"), 0);
    EXPECT_EQ(rig.cameraPivot->transform.LocalPosition(), options.FPSpos);
}

// RigScene wiped the saved keys and TurnOnTPS, unlike SwitchViewMode, writes none, so the key
// stays absent. The second call shows that it sets the view rather than toggling it.
TEST_F(PlayerViewsTest, ForcedThirdPersonLeavesTheKeyAlone) {
    Step();
    rig.views->TurnOnTPS();
    ExpectThirdPerson(true);
    EXPECT_FALSE(Prefs::HasKey("isTPS"));
    rig.views->TurnOnTPS();  // already on: nothing changes
    ExpectThirdPerson(true);
}

TEST_F(PlayerViewsTest, ToolsTakeTheirPlacementByNameAndOthersKeepTheirPose) {
    SceneObject* builder = Tool("builder_mode_weapon");
    builder->transform.SetLocalPosition({0.1f, 0.2f, 0.3f});
    Step();
    rig.views->SwitchViewMode();
    const auto* views = rig.player->GetComponent<ThirdPlayerViewWeapons>();
    const SceneObject* hammerPlace = &views->WeaponsTPS->transform.Find("hammer")->Owner();
    EXPECT_EQ(Tool("hammer")->transform.LocalPosition(), hammerPlace->transform.LocalPosition());
    EXPECT_EQ(builder->transform.LocalPosition(), Vector3(0.1f, 0.2f, 0.3f));
}

TEST_F(PlayerViewsTest, OnlyThirdPersonAimsTheToolsAtTheScreenCentre) {
    Step();
    SceneObject* hammer = Tool("hammer");
    const Quaternion before = hammer->transform.Rotation();
    Step(3);
    EXPECT_EQ(hammer->transform.Rotation(), before);

    rig.views->SwitchViewMode();
    Step(3);
    const Ray centre = rig.renderCamera->ViewportPointToRay({0.5f, 0.5f, 0});
    // The expected aim runs from the hammer's own position to the point 100 units along the centre
    // ray, not parallel to that ray; a dot above 0.9999 allows about 0.8 degrees.
    const Vector3 toAim = (centre.GetPoint(100) - hammer->transform.Position()).Normalized();
    EXPECT_GT(Vector3::Dot(hammer->transform.Forward(), toAim), 0.9999f);
}

TEST_F(PlayerViewsTest, HeldToolKeepsItsSizeAndShowsInFrontOfTheCameraInBothViews) {
    // Placements carry a tool's whole local pose, scale included; a tool drawn at the wrong size was a 1 m
    // block in third person and vanished around the camera in first person.
    const std::vector<MeshRenderer*> parts = Tool("hammer")->GetComponentsInChildren<MeshRenderer>();
    // With no parts the loops below would check nothing and pass.
    ASSERT_FALSE(parts.empty());
    for (bool thirdPerson : {false, true}) {
        SCOPED_TRACE(thirdPerson ? "third person" : "first person");
        if (thirdPerson) rig.views->SwitchViewMode();
        Step(2);
        for (const MeshRenderer* part : parts) {
            const Bounds box = part->WorldBounds();
            // The diagonal of the world box; a 1 m cube would give about 1.73.
            EXPECT_LT(box.Size().Magnitude(), 0.6f);
            const Vector3 seen = rig.renderCamera->WorldToViewportPoint(box.center);
            // Takes the box's half diagonal off the depth of its centre, so the whole box must lie
            // beyond the near plane.
            EXPECT_GT(seen.z - box.extents.Magnitude(), rig.renderCamera->nearClipPlane);
            EXPECT_GT(seen.x, 0);
            EXPECT_LT(seen.x, 1);
            EXPECT_GT(seen.y, 0);
            EXPECT_LT(seen.y, 1);
        }
    }
}

class SavedThirdPersonTest : public PlayerViewsTest {
protected:
    // Runs after the saved keys are wiped and before the rig is built; set in a test body, the key
    // would come too late for the start.
    void PrepareOptions() override {
        PlayerViewsTest::PrepareOptions();
        Prefs::SetInt("isTPS", 1);
    }
};

TEST_F(SavedThirdPersonTest, SavedKeyChoosesTheViewAtTheStart) {
    Step();
    ExpectThirdPerson(true);
}

class ThirdPersonMapTest : public SavedThirdPersonTest {
protected:
    void BuildExtras(Scene& scene) override { scene.CreateObject("ThirdOnly")->AddComponent<ToThirdCamSwitcher>(); }
};

// The inherited fixture has saved the key as 1, yet with the switcher in the map isTPS is still
// false after the first frame, and the key is not rewritten.
TEST_F(ThirdPersonMapTest, MapThatForcesThirdPersonIgnoresTheSavedKey) {
    Step();
    EXPECT_FALSE(rig.views->isTPS);  // the map's switcher decides, not the key
    EXPECT_EQ(Prefs::GetInt("isTPS"), 1);
}

TEST_F(PlayerViewsTest, WallPullsTheThirdPersonCameraInAndOpenSpaceLetsItOut) {
    Step();
    rig.views->SwitchViewMode();
    auto* pull = rig.cameraPivot->GetComponent<CameraCollision_1>();
    const Vector3 dir = options.TPSpos.Normalized();
    EXPECT_EQ(pull->dollyDir, dir);
    Step(100);  // nothing in the way: eases to the far end
    EXPECT_FLOAT_EQ(pull->distance, pull->maxDistance);
    EXPECT_NEAR((rig.cameraPivot->transform.LocalPosition() - dir * 4).Magnitude(), 0, 1e-3);

    // A wall across the line behind the player; its near face at z = 1.1.
    SceneObject* wall = SceneObject::Create("Wall");
    wall->transform.SetPosition({2, 5, 1});
    wall->AddComponent<BoxCollider>()->SetSize({20, 10, 0.2f});
    Step(100);
    const Vector3 worldDir = rig.player->transform.TransformDirection(dir);  // the start pitch tilts it
    // The player stands at z = 3, so the wall's face is 1.9 away along z; dividing by the ray's z
    // share turns that into length along the slanted ray. With worldDir.z = -0.95 it would be 2.0.
    const float hitDistance = (options.position.z - 1.1f) / -worldDir.z;
    EXPECT_NEAR(pull->distance, pull->dis_ray * hitDistance, 0.02);
    EXPECT_NEAR((rig.cameraPivot->transform.LocalPosition() - dir * pull->distance).Magnitude(), 0, 1e-2);

    wall->transform.SetPosition({2, 5, 2.8f});  // so close that the pull-in stops at the minimum
    Step(100);
    // The face is now at 2.8 + 0.1 = 2.9, which leaves 0.1 along z between it and the player.
    EXPECT_FLOAT_EQ(pull->distance, pull->minDistance);
}

}  // namespace

namespace {

class CameraFollowTest : public vs::test::RigScene {};

TEST_F(CameraFollowTest, CameraFollowsThePivotAndHidesWithIt) {
    Step(2);
    EXPECT_TRUE(rig.camera->ActiveSelf());
    EXPECT_EQ(rig.camera->transform.Position(), rig.cameraPivot->transform.Position());
    EXPECT_EQ(rig.camera->transform.Rotation(), rig.cameraPivot->transform.Rotation());  // factor 5 copies it
    rig.player->SetActive(false);  // seated in a vehicle
    Step();
    EXPECT_FALSE(rig.camera->ActiveSelf());
    rig.player->SetActive(true);
    // Moved while the camera is still hidden: one frame must bring it to the pivot, with no easing
    // from the old place.
    rig.player->transform.SetPosition({-4, 2, 1});
    Step();
    EXPECT_TRUE(rig.camera->ActiveSelf());
    EXPECT_EQ(rig.camera->transform.Position(), rig.cameraPivot->transform.Position());
}

TEST_F(CameraFollowTest, BodyStaysUprightUnderThePlayersYawAndShowsJumps) {
    Step();
    // The body is shown in third person only, so the switch comes before its pose and animation
    // are checked.
    rig.views->SwitchViewMode();
    // The body must take the yaw of 120 and drop the pitch of 30.
    rig.player->transform.SetEulerAngles({30, 120, 0});
    Step();
    const Vector3 e = rig.body->transform.EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 120, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_EQ(rig.body->transform.LocalPosition(), Vector3::zero);

    auto* body = rig.player->GetComponent<PlayerBodyMovementController>();
    auto* anim = rig.views->SteveAnimator.Get();
    rig.jumps->SetEnabled(false);  // the test decides the ground contact
    // One grounded frame first, so that the airborne time below starts from zero.
    rig.jumps->groundedPlayer = true;
    Step();
    EXPECT_FALSE(body->isJumping);
    rig.jumps->groundedPlayer = false;
    Step(15);  // 0.3 s airborne is not yet a jump
    EXPECT_FALSE(body->isJumping);
    // The sixteenth airborne frame makes 0.32 s, past the 0.3 s that did not yet count.
    Step();
    EXPECT_TRUE(body->isJumping);
    EXPECT_TRUE(anim->GetBool("Jump"));
    rig.weapons->Switch_Cur_Weapon("hammer");
    rig.weapons->isHitting = true;
    Step();
    EXPECT_TRUE(anim->GetBool("knifehitting"));  // the hammer is a melee tool
    EXPECT_FALSE(anim->GetBool("shots"));
    EXPECT_FALSE(anim->GetBool("shooting"));
}

}  // namespace
