/*
 * Builds the driving side of a map: the touch controls on the player's HUD and the cars that use
 * them. BuildVehicleHud has to run first; it moves the on-foot controls into a panel of their own,
 * adds the vehicle panel next to it and returns both in a VehicleHud. BuildCar takes that
 * VehicleHud and points the car at the shared panel and look area, while camera, sounds, wheels
 * and wreck belong to the car itself. The driving buttons call the player's VehicleDriving
 * component, and parts not wanted at the start are created and then switched off.
 */
#include "content/Vehicles.h"

#include <string>
#include <utility>

#include "content/Shapes.h"
#include "content/UiKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/player/LookAroundScript.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerManager.h"
#include "world/player/PlayerRig.h"
#include "world/vehicles/CarController.h"
#include "world/vehicles/IsThisCarDeletableScript.h"
#include "world/vehicles/PlayerVehicleControllerPanelManagerScript.h"
#include "world/vehicles/SaveRotationForCam.h"
#include "world/vehicles/SteeringWheel.h"
#include "world/vehicles/SwitchVehicleControllers.h"
#include "world/vehicles/VehicleDriving.h"
#include "world/vehicles/VehicleHealthManager.h"
#include "world/vehicles/VehicleRewardManager.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

const Color kPanelButton(0.22f, 0.3f, 0.5f, 0.85f);
const Color kPedal(0.2f, 0.55f, 0.25f, 0.9f);
const Color kStop(0.7f, 0.2f, 0.15f, 0.9f);
const Color kTyre(0.08f, 0.08f, 0.09f);

/// A button that holds `direction` while pressed.
void DriveButton(SceneObject* parent, const char* name, const Place& place, const char* caption, Color face,
                 VehicleDriving* driving, const char* direction) {
    Button* b = ui::MakeButton(parent, name, place, caption, face, 26);
    // A string_view doesn't own its characters, so `direction` has to point to text that outlives
    // the button, as the string literals passed in this file do. Press and release pass the same
    // key, so the release names the direction it ends.
    b->onPress.Add(Bind(driving, &VehicleDriving::Go, std::string_view(direction)));
    b->onRelease.Add(Bind(driving, &VehicleDriving::ForceToZero, std::string_view(direction)));
}

/// The on-foot panel: the rig's touch areas, jetpack gauge and jump button move into it, at the place the touch
/// areas had.
SceneObject* OnFootPanel(const PlayerRig& rig) {
    // Moving the parent of moveArea carries its other children along in one step; moveArea must
    // therefore have a parent.
    Transform& input = *rig.moveArea->transform.Parent();
    // Read before the move, because afterwards the index would describe the place inside the new
    // panel and not the one in the HUD.
    const int index = input.GetSiblingIndex();
    SceneObject* panel = ui::MakeElement(rig.hud, "OnFootPanel", Place::Fill());
    panel->transform.SetSiblingIndex(index);
    input.SetParent(&panel->transform, false);
    if (Image* gauge = rig.manager->jetpack_radial_image.Get()) {
        gauge->GetTransform().SetParent(&panel->transform, false);
        // As first child, the gauge comes before the touch areas in sibling order. A rig without a
        // gauge skips this block.
        gauge->GetTransform().SetAsFirstSibling();
    }
    rig.jumpButton->transform.SetParent(&panel->transform, false);
    // This panel's script gets the joystick; the script of the same type on the vehicle panel is
    // left without one.
    panel->AddComponent<PlayerVehicleControllerPanelManagerScript>()->float_joyst = rig.joystick;
    return panel;
}

SceneObject* BalloonButtons(SceneObject* parent, VehicleDriving* driving) {
    SceneObject* group = ui::MakeElement(parent, "BalloonButtons", Place::Fill());
    const std::pair<const char*, int> burners[] = {{"BalloonUpButton", 1}, {"BalloonDownButton", -1}};
    // UP is centred at 195 and DOWN at 195 - 85 = 110; with a height of 70, that leaves 15 units
    // between them.
    float y = 195;
    for (const auto& [name, direction] : burners) {
        Button* b = ui::MakeButton(group, name, Place::Centred({1, 0}, {130, 70}, {-460, y}),
                                   direction > 0 ? "UP" : "DOWN", kPanelButton, 24);
        b->onPress.Add(Bind(driving, &VehicleDriving::AirbaloonGoUp, direction));
        // Letting go sends 0 whichever button it was, while holding sends 1 or -1.
        b->onRelease.Add(Bind(driving, &VehicleDriving::AirbaloonGoUp, 0));
        y -= 85;
    }
    group->SetActive(false);
    return group;
}

SceneObject* VehiclePanel(const PlayerRig& rig, VehicleHud& hud) {
    VehicleDriving* driving = hud.driving;
    SceneObject* panel = ui::MakeElement(rig.hud, "VehiclePanel", Place::Fill());
    // Placed directly after the on-foot panel, so the rest of the HUD keeps its order around the
    // pair. This is why `hud.onFootPanel` must be set before this function is called.
    panel->transform.SetSiblingIndex(hud.onFootPanel->transform.GetSiblingIndex() + 1);
    // Fully transparent, as it is there to be dragged on and not to be seen. It covers the right
    // 70 percent and the upper 65 percent of the panel, and it is created before the buttons so
    // that they come after it in sibling order.
    Image* lookArea = ui::MakeImage(panel, "VehicleLookArea", {{0.3f, 0.35f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                                    Color(1, 1, 1, 0));
    hud.look = lookArea->Owner().AddComponent<LookAroundScript>();
    panel->AddComponent<PlayerVehicleControllerPanelManagerScript>();

    // Scheme 0: steering buttons. Scheme 1: the steering wheel.
    SceneObject* buttons = ui::MakeElement(panel, "DriveButtons", Place::Fill());
    DriveButton(buttons, "LeftButton", Place::Centred({0, 0}, {120, 120}, {100, 110}), "<", kPanelButton, driving, "l");
    DriveButton(buttons, "RightButton", Place::Centred({0, 0}, {120, 120}, {250, 110}), ">", kPanelButton, driving,
                "r");
    SceneObject* wheelScheme = ui::MakeElement(panel, "WheelControls", Place::Fill());
    Image* wheelImage = ui::MakeImage(wheelScheme, "SteeringWheel", Place::Centred({0, 0}, {220, 220}, {170, 140}),
                                      Color(0.15f, 0.15f, 0.18f, 0.9f));
    // The spoke makes the wheel's turning visible but takes no pointer hits, leaving them to the
    // wheel image behind it.
    ui::MakeImage(&wheelImage->Owner(), "Spoke", Place::Centred({0.5f, 0.5f}, {30, 200}), Color(0.8f, 0.8f, 0.8f, 1))
        ->raycastTarget = false;
    auto* wheel = wheelScheme->AddComponent<SteeringWheel>();
    wheel->UI_Element = wheelImage;
    wheel->_vehicle_driving = driving;
    // Scheme 0 is the one shown first, so the wheel starts hidden, and so does its icon further
    // down.
    wheelScheme->SetActive(false);

    DriveButton(panel, "ForwardButton", Place::Centred({1, 0}, {130, 150}, {-100, 120}), "GAS", kPedal, driving, "f");
    DriveButton(panel, "BackButton", Place::Centred({1, 0}, {130, 110}, {-250, 100}), "REV", kPanelButton, driving,
                "b");
    Button* brake = ui::MakeButton(panel, "HandBrakeButton", Place::Centred({1, 0}, {130, 80}, {-400, 80}), "BRAKE",
                                   kStop, 22);
    brake->onPress.Add(Bind(driving, &VehicleDriving::HandBrake, true));
    brake->onRelease.Add(Bind(driving, &VehicleDriving::HandBrake, false));
    Button* out = ui::MakeButton(panel, "GetOutButton", Place::Centred({1, 1}, {150, 70}, {-240, -60}), "GET OUT",
                                 kStop, 22);
    out->onClick.Add(Bind(driving, &VehicleDriving::GetOutCar));

    auto* schemes = panel->AddComponent<SwitchVehicleControllers>();
    schemes->_vehicle_driving = driving;
    // The position in this list is the scheme's number. The icons in v_controllers_icons have to
    // be listed in the same order, buttons first and wheel second.
    schemes->v_controllers = {buttons, wheelScheme};
    // The caption is empty because the button gets two labels of its own below, one for each
    // scheme.
    Button* schemeButton = ui::MakeButton(panel, "SchemeButton", Place::Centred({0, 1}, {120, 70}, {90, -140}), "",
                                          kPanelButton);
    schemeButton->onClick.Add(Bind(schemes, &SwitchVehicleControllers::SwitchVehicleControllersMethod));
    SceneObject* buttonsIcon = &ui::MakeLabel(&schemeButton->Owner(), "ButtonsIcon", Place::Fill(), "< >", 26)->Owner();
    SceneObject* wheelIcon = &ui::MakeLabel(&schemeButton->Owner(), "WheelIcon", Place::Fill(), "WHEEL", 22)->Owner();
    wheelIcon->SetActive(false);
    schemes->v_controllers_icons = {buttonsIcon, wheelIcon};
    panel->SetActive(false);
    return panel;
}

/// The wheels, their meshes and the static copies shown while the simulated wheels are off.
void Wheels(SceneObject* car, CarController* controller) {
    // Each slot holds the addresses of two of the controller's own Ref members, so that one loop
    // can create the wheels and fill all eight references.
    struct Slot {
        const char* name;
        float x, z;
        Ref<WheelCollider>* wheel;
        Ref<SceneObject>* mesh;
    };
    const Slot slots[] = {
        {"FrontLeft", -0.9f, 1.4f, &controller->frontLeftWheelCollider, &controller->frontLeftWheelTransform},
        {"FrontRight", 0.9f, 1.4f, &controller->frontRightWheelCollider, &controller->frontRightWheelTransform},
        {"RearLeft", -0.9f, -1.4f, &controller->rearLeftWheelCollider, &controller->rearLeftWheelTransform},
        {"RearRight", 0.9f, -1.4f, &controller->rearRightWheelCollider, &controller->rearRightWheelTransform},
    };
    // The width of 0.3 runs along x, the axle, and the 0.8 across is twice the collider radius of
    // 0.4 set below; change the two together.
    const Vector3 tyre(0.3f, 0.8f, 0.8f);
    SceneObject* copies = SceneObject::Create("WheelsCopy", &car->transform);
    for (const Slot& s : slots) {
        SceneObject* w = SceneObject::Create(std::string(s.name) + "Wheel", &car->transform);
        w->transform.SetLocalPosition({s.x, -0.3f, s.z});
        auto* collider = w->AddComponent<WheelCollider>();
        collider->radius = 0.4f;
        // The -0.45 used below for meshes and copies follows from this travel and the mount
        // height: -0.3 - 0.3 / 2. A new travel or mount height needs a new value there.
        collider->suspensionDistance = 0.3f;
        *s.wheel = collider;
        *s.mesh = BoxShape(car, std::string(s.name) + "WheelMesh", {s.x, -0.45f, s.z}, tyre, kTyre);
        // At rest each wheel sits 0.15 m below its mount, half way along its travel.
        BoxShape(copies, std::string(s.name) + "Copy", {s.x, -0.45f, s.z}, tyre, kTyre);
    }
    // Hidden at first, because the copies stand exactly where the wheel meshes do.
    copies->SetActive(false);
    controller->wheelsCopy = copies;
}

// Each sound sits on a child object of its own at the car's origin, stays silent until it is
// started, and is fully positional through a spatial blend of 1.
AudioSource* Sound(SceneObject* car, const char* name, const char* clip, bool loop) {
    auto* source = SceneObject::Create(name, &car->transform)->AddComponent<AudioSource>();
    source->clip = AudioClip::FromAssets(clip);
    source->loop = loop;
    source->playOnAwake = false;
    source->spatialBlend = 1;
    return source;
}

}  // namespace

VehicleHud BuildVehicleHud(const PlayerRig& rig) {
    VehicleHud hud;
    // The player must already carry a VehicleDriving, because the button bindings and the
    // assignments at the end rely on it.
    hud.driving = rig.player->GetComponent<VehicleDriving>();
    hud.playerCamera = rig.renderCamera;
    // The on-foot panel comes first: the get-in button and the balloon buttons are placed inside
    // it, and the vehicle panel takes its sibling index from it.
    hud.onFootPanel = OnFootPanel(rig);
    Button* getIn = ui::MakeButton(hud.onFootPanel, "GetInButton", Place::Centred({1, 0}, {150, 80}, {-310, 110}),
                                   "GET IN", Color(0.95f, 0.6f, 0.1f, 0.95f), 26);
    getIn->onClick.Add(Bind(hud.driving, &VehicleDriving::GetInCar));
    hud.getInButton = &getIn->Owner();
    hud.getInButton->SetActive(false);
    // As children of the on-foot panel, these buttons disappear with it whenever it is switched
    // off.
    hud.balloonButtons = BalloonButtons(hud.onFootPanel, hud.driving);
    hud.panel = VehiclePanel(rig, hud);

    VehicleDriving* driving = hud.driving;
    // Hands the finished parts to the driving component, which until here has only been the target
    // of the buttons.
    driving->getInButton = hud.getInButton;
    driving->airbaloons_buttons = hud.balloonButtons;
    driving->playerControllerPanel = hud.onFootPanel;
    driving->veh_panel_contr = hud.panel->GetComponent<PlayerVehicleControllerPanelManagerScript>();
    return hud;
}

SceneObject* BuildCar(Scene& scene, const VehicleHud& hud, const CarOptions& options) {
    SceneObject* car = scene.CreateObject(options.name);
    car->transform.SetPosition(options.position);
    car->transform.SetEulerAngles({0, options.yaw, 0});
    auto* hull = car->AddComponent<BoxCollider>();
    // Same size and centre as the "Body" box below, so keep them equal. The cabin and windshield
    // have no colliders, so the car's solid part ends at y = 0.1 + 0.3 = 0.4.
    hull->SetSize({2, 0.6f, 4});
    hull->SetCenter({0, 0.1f, 0});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    body->SetAngularDrag(0.5f);
    BoxShape(car, "Body", {0, 0.1f, 0}, {2, 0.6f, 4}, options.paint);
    // The cabin takes the paint at 60 percent brightness. Its underside at 0.65 - 0.275 = 0.375
    // dips slightly into the body, whose top is at 0.4, so no gap shows.
    BoxShape(car, "Cabin", {0, 0.65f, -0.3f}, {1.7f, 0.55f, 2}, Color(options.paint.r * 0.6f, options.paint.g * 0.6f, options.paint.b * 0.6f));
    // The cabin's front lies at z = -0.3 + 1 = 0.7 and the glass spans 0.69 to 0.73, so it stands
    // out a little instead of sharing a plane with the cabin.
    BoxShape(car, "Windshield", {0, 0.65f, 0.71f}, {1.6f, 0.45f, 0.04f}, Color(0.6f, 0.8f, 0.95f));

    // A trigger below the hull that reaches the ground: the wheels come back when a dropped car touches it.
    auto* sensor = SceneObject::Create("GroundSensor", &car->transform)->AddComponent<BoxCollider>();
    // Centred at -0.6 and 1 high, the sensor reaches down to -1.1. The tyres at rest end at -0.45
    // - 0.4 = -0.85, so it extends 0.25 m below them.
    sensor->SetSize({2, 1, 4});
    sensor->SetCenter({0, -0.6f, 0});
    sensor->SetTrigger(true);

    auto* controller = car->AddComponent<CarController>();
    controller->motorForce = kCarMotorTorque;
    controller->breakForce = kCarBrakeTorque;
    controller->maxSteerAngle = kCarSteerAngle;
    Wheels(car, controller);

    SceneObject* seat = SceneObject::Create("SeatPivot", &car->transform);
    seat->transform.SetLocalPosition({0, 0.6f, 0});
    auto* pivot = car->AddComponent<SaveRotationForCam>();
    pivot->ground = car;
    pivot->ob_for_spin = seat;

    // The camera orbits the seat: the panel's look area turns its pivot.
    SceneObject* cameraPivot = SceneObject::Create("CarCameraPivot", &seat->transform);
    cameraPivot->transform.SetLocalPosition({0, 1, 0});
    cameraPivot->transform.SetLocalEulerAngles({0, options.yaw, 0});
    SceneObject* cameraObject = SceneObject::Create("CarCamera", &cameraPivot->transform);
    cameraObject->tag = "MainCamera";
    // Two metres above and seven behind the pivot, so turning the pivot swings the camera around
    // the car on a circle.
    cameraObject->transform.SetLocalPosition({0, 2, -7});
    cameraObject->transform.SetLocalEulerAngles({12, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    // Taking over the player camera's colour keeps the sky the same when the view changes; without
    // a player camera, the new camera's own default stays.
    if (hud.playerCamera) camera->backgroundColor = hud.playerCamera->backgroundColor;
    // Switching the pivot off takes the camera below it along, so a parked car's camera doesn't
    // render beside the player's.
    cameraPivot->SetActive(false);
    controller->_vehicle_contr_panel = hud.panel;
    controller->_car_camera = cameraPivot;
    controller->panel_of_car_cam_rotation = hud.look;

    controller->engineStart = Sound(car, "EngineStart", "Click", false);
    controller->engineWorking = Sound(car, "EngineLoop", "Engine", true);
    SceneObject* exhaust = SceneObject::Create("Exhaust", &car->transform);
    // The body ends at z = -2, which puts the exhaust just behind it, and the half turn makes it
    // face backwards.
    exhaust->transform.SetLocalPosition({0.6f, -0.1f, -2.05f});
    exhaust->transform.SetLocalEulerAngles({0, 180, 0});
    auto* smoke = exhaust->AddComponent<ParticleSystem>();
    smoke->playOnAwake = false;
    smoke->startLifetime = 1;
    smoke->startSpeed = 1.5f;
    smoke->startSize = 0.25f;
    smoke->startColor = Color(0.55f, 0.55f, 0.55f, 0.6f);
    // At 12 particles a second that live one second each, about 12 are in the air at a time, and
    // at a speed of 1.5 each gets about 1.5 m away.
    smoke->rateOverTime = 12;
    smoke->SetSharedMaterial(Material::Create(ShaderKind::Transparent));
    controller->engine_smoke = smoke;

    SceneObject* wreck = SceneObject::Create("Wreck", &car->transform);
    BoxShape(wreck, "BurntBody", {0, -0.2f, 0}, {2, 0.5f, 4}, Color(0.12f, 0.1f, 0.09f));
    BoxShape(wreck, "BurntCabin", {0.1f, 0.25f, -0.4f}, {1.5f, 0.4f, 1.6f}, Color(0.08f, 0.07f, 0.07f));
    wreck->AddComponent<BoxCollider>()->SetSize({2, 0.9f, 4});
    // Inactive together with its collider, which covers the space of the hull's and would
    // otherwise count as part of the intact car.
    wreck->SetActive(false);
    auto* health = car->AddComponent<VehicleHealthManager>();
    // This is the seat that `pivot->ob_for_spin` refers to as well; a different object would have
    // to be given to both.
    health->rotation_keeper = seat;
    health->bursted_vehicle = wreck;

    // Made for unlocked cars too, so the reward manager's reference is set whatever `locked` says.
    SceneObject* marker = SceneObject::Create("RewardMarker", &car->transform);
    BoxShape(marker, "AdSign", {0, 2.6f, 0}, {1.2f, 0.7f, 0.1f}, Color(1, 0.85f, 0.1f));
    // The red block spans z = -0.12 to -0.04 and the sign's back face is at -0.05, so the block
    // sticks out on that side and can't be seen from the front.
    BoxShape(marker, "AdPlay", {0, 2.6f, -0.08f}, {0.3f, 0.3f, 0.08f}, Color(0.9f, 0.15f, 0.1f));
    marker->SetActive(false);
    auto* reward = car->AddComponent<VehicleRewardManager>();
    reward->isVehicleForReward = options.locked;
    reward->reward_video_cam = marker;

    car->AddComponent<IsThisCarDeletableScript>()->isThisConstantCar = options.constant;
    return car;
}

SceneObject* PlaceCar(Scene& scene, const VehicleHud& hud, MobsController& registry, const CarOptions& options) {
    SceneObject* car = BuildCar(scene, hud, options);
    // Registration is all this adds to BuildCar; a car made by BuildCar alone isn't entered in the
    // registry.
    registry.vehicles.emplace_back(car);
    return car;
}

}  // namespace content
