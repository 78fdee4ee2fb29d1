// The door button and the doors: which door the button acts on (the last registered within reach), its label,
// doors that go away, opening and closing through the animator, and a placed door that switches to its voxel
// version and goes with it.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mesh.h"
#include "engine/core/Objects.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "tests/world/RigScene.h"
#include "world/props/PropScript.h"
#include "world/props/WoodDoorController.h"
#include "world/props/WoodDoorScript.h"

using namespace engine;

namespace {

// Two states joined by triggers: "open" leads only out of Closed and "close" only out of Open. A
// door found in "Open" after a step has therefore received the "open" trigger, which lets the
// tests check the animator by state name alone.
std::shared_ptr<AnimatorController> DoorController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("open", AnimatorParameterType::Trigger);
    c->AddParameter("close", AnimatorParameterType::Trigger);
    auto& base = c->AddLayer("Base");
    base.AddState("Closed").AddTransition("Open", {{"open", ConditionMode::If}});
    base.AddState("Open").AddTransition("Closed", {{"close", ConditionMode::If}});
    return c;
}

class DoorsTest : public vs::test::RigScene {
protected:
    // Gives the controller its player, button and label by hand. The button hangs under the rig's
    // HUD and starts visible, so a hidden button in a test is the controller's doing.
    void BuildExtras(Scene& scene) override {
        SceneObject* o = scene.CreateObject("WoodDoorController");
        controller = o->AddComponent<WoodDoorController>();
        controller->_player = rig.player;
        button = SceneObject::Create("DoorButton", &rig.hud->transform);
        controller->openCloseButton = button;
        controller->buttonText = SceneObject::Create("Label", &button->transform)->AddComponent<Text>();
    }

    /// A door `distance` metres from the player along +x, registered when it wakes.
    SceneObject* Door(float distance, const std::string& name) {
        SceneObject* door = SceneObject::Create(name);
        // Kept inactive while the components are added, so that the door script wakes with its
        // animator and sound already beside it. Waking also registers the door, so the order of
        // Door() calls is the order of the controller's list.
        door->SetActive(false);
        door->transform.SetPosition(rig.player->transform.Position() + Vector3(distance, 0, 0));
        door->AddComponent<Animator>()->controller = DoorController();
        auto* sound = door->AddComponent<AudioSource>();
        // 4000 samples at 8000 per second give half a second of sound, long enough to be still
        // playing when a test looks right after opening.
        sound->clip = std::make_shared<AudioClip>("creak", std::vector<float>(4000), 1, 8000);
        // Without this the sound could start with the door itself, and IsPlaying would say nothing
        // about the opening.
        sound->playOnAwake = false;
        door->AddComponent<WoodDoorScript>();
        door->SetActive(true);
        return door;
    }
    std::string Label() const { return controller->buttonText->text; }

    WoodDoorController* controller = nullptr;
    SceneObject* button = nullptr;
};

TEST_F(DoorsTest, ButtonActsOnTheLastRegisteredDoorInReachNotTheNearest) {
    SceneObject* near = Door(2, "NearDoor");
    // Both doors are within the 5 m reach, at 2 m and 4.5 m. A nearest-door rule would pick the
    // first one, so the expected choice of the second shows that registration order decides.
    SceneObject* later = Door(4.5f, "LaterDoor");
    ASSERT_EQ(controller->doors.size(), 2u);
    Step();
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(controller->closestDoorToPlayer.Get(), later);
    EXPECT_EQ(Label(), "OPEN");

    controller->OpenClose();
    auto* script = later->GetComponent<WoodDoorScript>();
    // The script's flag and the sound change inside the call, before a frame has run; the animator
    // state and the label need the step below.
    EXPECT_TRUE(script->CheckIsDoorOpened());
    EXPECT_FALSE(near->GetComponent<WoodDoorScript>()->CheckIsDoorOpened());
    EXPECT_TRUE(later->GetComponent<AudioSource>()->IsPlaying());
    Step();
    EXPECT_TRUE(later->GetComponent<Animator>()->IsInState("Open"));
    EXPECT_EQ(Label(), "CLOSE");

    // The same call now closes, because the bound door reports itself open.
    controller->OpenClose();
    Step();
    EXPECT_FALSE(script->isDoorOpened);
    EXPECT_TRUE(later->GetComponent<Animator>()->IsInState("Closed"));
    EXPECT_EQ(Label(), "OPEN");
}

TEST_F(DoorsTest, DoorsOutOfReachHideTheButtonAndAStaleBindingDoesNothing) {
    SceneObject* door = Door(3, "Door");
    Step();
    ASSERT_TRUE(button->ActiveSelf());
    // The reach excludes its own limit: a door at 3 m is bound, one at exactly 5 m is not.
    door->transform.SetPosition(rig.player->transform.Position() + Vector3(5, 0, 0));  // exactly at the reach
    Step();
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(controller->closestDoorToPlayer.IsNone());
    // The button can still be pressed through code after the door has left. With no door bound,
    // the call has to return without opening the one that was bound before.
    controller->OpenClose();
    EXPECT_FALSE(door->GetComponent<WoodDoorScript>()->isDoorOpened);
}

TEST_F(DoorsTest, DestroyedDoorsLeaveTheListAndTheLastOneTakesTheButton) {
    SceneObject* first = Door(1, "First");
    SceneObject* second = Door(2, "Second");
    Step();
    Destroy(second);
    Step();  // destruction takes effect at the end of this frame
    Step();
    // The destroyed door was the last registered, so the binding falls back to the one before it
    // in the list.
    ASSERT_EQ(controller->doors.size(), 1u);
    EXPECT_EQ(controller->closestDoorToPlayer.Get(), first);
    EXPECT_TRUE(button->ActiveSelf());
    Destroy(first);
    // One step for the destruction at the end of its frame, one for the controller to drop the
    // entry.
    Step(2);
    EXPECT_TRUE(controller->doors.empty());
    EXPECT_FALSE(button->ActiveSelf());
    Step();  // an empty list keeps it hidden
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(controller->closestDoorToPlayer.IsNone());
}

TEST_F(DoorsTest, PlacedDoorShowsItsVoxelVersionAndGoesWithIt) {
    SceneObject* door = SceneObject::Create("PlacedDoor");
    // Inactive until voxelDoor is set further down, so the script does not wake without it.
    door->SetActive(false);
    door->transform.SetPosition({30, 0, 30});
    door->AddComponent<MeshFilter>(Mesh::Cube());
    auto* look = door->AddComponent<MeshRenderer>();
    look->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color::white));
    SceneObject* voxels = SceneObject::Create("VoxelDoor", &door->transform);
    voxels->SetActive(false);
    SceneObject* model = SceneObject::Create("VoxelModel", &voxels->transform);
    model->AddComponent<Rigidbody>();
    auto* script = door->AddComponent<WoodDoorScript>();
    script->voxelDoor = voxels;
    door->SetActive(true);
    // A Ref turns empty when its object is destroyed, so it can still be asked after the door is
    // gone, unlike the plain pointer.
    Ref<SceneObject> doorRef = door;

    Step(3);  // a door without a settled prop component keeps its plain look
    EXPECT_TRUE(look->Enabled());
    EXPECT_FALSE(voxels->ActiveSelf());

    // The door is already active, so the component would wake as soon as it is attached. It is
    // built apart so that its flag is set first.
    auto prop = std::make_unique<PropScript>();
    prop->isItVoxelProps = false;  // settled on its final object: enforces its flags
    door->AddComponent(std::move(prop));
    Step();
    EXPECT_FALSE(look->Enabled());
    EXPECT_TRUE(voxels->ActiveSelf());
    // The switch also strips the rigidbody from the voxel model, which then stays in place as part
    // of the door.
    EXPECT_EQ(model->GetComponent<Rigidbody>(), nullptr);

    Destroy(voxels);
    // Leaves frames for the voxel version to go, for the script to notice and for the door's own
    // destruction to take effect.
    Step(3);
    EXPECT_TRUE(doorRef.IsNone());
}

TEST_F(DoorsTest, DoorWithoutAVoxelVersionStays) {
    // Door() leaves voxelDoor unset. The script must tell a version that was never there from one
    // that was destroyed, or every plain door would vanish.
    Ref<SceneObject> door = Door(20, "PlainDoor");
    Step(3);
    EXPECT_FALSE(door.IsNone());
}

}  // namespace
