/*
 * Assembles destructible voxel props, doors and the button that works them out of engine
 * components. A door is a fixed frame with a hinge object that carries the leaf, and an animator
 * controller shared by the doors turns that hinge in answer to the triggers "open" and "close".
 * The button's clicks go to a controller object that belongs to no single door. The builders set
 * up fields and wiring, and the attached components act on them once the scene runs.
 */
#include "content/Props.h"

#include <memory>

#include "content/Shapes.h"
#include "content/UiKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "voxel/shardel/VoxelObject.h"
#include "world/player/PlayerRig.h"
#include "world/props/PropScript.h"
#include "world/props/WoodDoorController.h"
#include "world/props/WoodDoorScript.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

const Color kWood(0.55f, 0.36f, 0.2f);
const Color kFrame(0.35f, 0.24f, 0.14f);
constexpr float kOpenAngle = -100;  // degrees about the hinge; the leaf swings away from the door's front

/// "open" swings the leaf open from wherever it is shut, "close" swings it back.
std::shared_ptr<AnimatorController> DoorAnimation() {
    // Built on the first call and kept for the rest of the run, so a change to it reaches each
    // door that uses it.
    static const std::shared_ptr<AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "WoodDoor";
        c->AddParameter("open", AnimatorParameterType::Trigger);
        c->AddParameter("close", AnimatorParameterType::Trigger);
        auto swing = [](const char* name, float from, float to) {
            auto clip = std::make_shared<AnimationClip>(name, kDoorSwingSeconds);
            // The curve finds its target by name, so the object created as "Hinge" in BuildDoor
            // has to keep that name.
            clip->AddCurve("Hinge", CurveProperty::LocalEulerAngles,
                           {{0, {0, from, 0}}, {kDoorSwingSeconds, {0, to, 0}}});
            return clip;
        };
        auto& base = c->AddLayer("Base");
        // Shut has no clip, so an unused door rests in its built pose and plays no closing swing
        // at the start. After that the states alternate between Open and Closed, and Shut isn't
        // entered again.
        base.AddState("Shut").AddTransition("Open", {{"open", ConditionMode::If}});
        base.AddState("Open", swing("DoorOpen", 0, kOpenAngle)).AddTransition("Closed", {{"close", ConditionMode::If}});
        base.AddState("Closed", swing("DoorClose", kOpenAngle, 0)).AddTransition("Open", {{"open", ConditionMode::If}});
        return c;
    }();
    return controller;
}

}  // namespace

SceneObject* BuildVoxelProp(Scene& scene, const PropOptions& options) {
    SceneObject* prop = scene.CreateObject(options.name);
    prop->transform.SetPosition(options.position);
    prop->transform.SetEulerAngles({0, options.yaw, 0});
    auto* voxels = prop->AddComponent<Shardel::VoxelObject>();
    // These fields have to be filled before the object starts, because the model is built from
    // them then.
    voxels->path = options.model;
    voxels->objectScale = options.scale;
    voxels->startWithPhysics = true;
    voxels->useConvexCollider = true;
    voxels->totalMass = options.mass;
    voxels->destructible = true;
    voxels->destructionType = Shardel::VoxelObject::DestructionType::FragmentationRemoval;
    // Physics is requested for fixed props too; this flag is what tells the two kinds apart.
    prop->AddComponent<PropScript>()->isGrivityObj = options.gravity;
    return prop;
}

WoodDoorController* BuildDoorButton(Scene& scene, const PlayerRig& rig, SceneObject* parent) {
    // The controller gets its own object, so switching the button off below doesn't switch it off
    // as well.
    auto* controller = scene.CreateObject("WoodDoorController")->AddComponent<WoodDoorController>();
    controller->_player = rig.player;
    Button* button = ui::MakeButton(parent, "DoorButton", Place::Centred({1, 0}, {150, 80}, {-310, 205}), "OPEN",
                                    Color(0.55f, 0.36f, 0.2f, 0.95f), 26);
    button->onClick.Add(Bind(controller, &WoodDoorController::OpenClose));
    controller->openCloseButton = &button->Owner();
    // This lookup relies on the caption above not being empty, since MakeButton creates no Text
    // for an empty one.
    controller->buttonText = button->Owner().GetComponentInChildren<Text>(true);
    button->Owner().SetActive(false);
    return controller;
}

SceneObject* BuildDoor(Scene& scene, Vector3 position, float yaw) {
    SceneObject* door = scene.CreateObject("WoodDoor");
    door->transform.SetPosition(position);
    door->transform.SetEulerAngles({0, yaw, 0});
    // Posts centred at -0.7 and 0.7 and 0.2 wide leave an opening from -0.6 to 0.6, which the 1.2
    // wide leaf fills.
    for (float x : {-0.7f, 0.7f}) {
        SceneObject* post = BoxShape(door, x < 0 ? "LeftPost" : "RightPost", {x, 1.2f, 0}, {0.2f, 2.4f, 0.3f}, kFrame);
        post->AddComponent<BoxCollider>();
    }
    BoxShape(door, "Lintel", {0, 2.5f, 0}, {1.6f, 0.2f, 0.3f}, kFrame)->AddComponent<BoxCollider>();
    SceneObject* hinge = SceneObject::Create("Hinge", &door->transform);
    // The hinge lies on the left post's inner edge and the leaf's centre is half its width away,
    // so the leaf turns about its edge and not its middle.
    hinge->transform.SetLocalPosition({-0.6f, 0, 0});
    SceneObject* leaf = BoxShape(hinge, "Leaf", {0.6f, 1.1f, 0}, {1.2f, 2.2f, 0.1f}, kWood);
    leaf->AddComponent<BoxCollider>();
    leaf->AddComponent<Rigidbody>()->SetKinematic(true);  // follows the animation and pushes what it meets
    // These numbers are in the leaf's scaled space: with the leaf 0.1 thick, z = 0.8 is 0.08 m and
    // a depth of 0.6 is 0.06 m, so the knob starts right at the leaf's face, 0.05 m from its
    // middle.
    BoxShape(leaf, "Knob", {0.4f, 0, 0.8f}, {0.08f, 0.05f, 0.6f}, Color(0.8f, 0.7f, 0.3f));
    door->AddComponent<Animator>()->controller = DoorAnimation();
    auto* creak = door->AddComponent<AudioSource>();
    creak->clip = AudioClip::FromAssets("Click");
    creak->playOnAwake = false;
    creak->spatialBlend = 1;
    door->AddComponent<WoodDoorScript>();
    return door;
}

}  // namespace content
