/*
 * Assembles the gravity gun inside an existing player rig and registers the services that
 * injection draws on. BuildGravityGun wires the visible parts into one GravityGun component,
 * appends the gun to the rig's weapon list and builds its HUD pieces. The gun and its HUD group
 * both start inactive. BindMapServices is separate because injection reaches objects that already
 * exist, so it has to follow the building of the gun and the rest of the map.
 */
#include "content/GravityGunContent.h"

#include <memory>

#include "content/Shapes.h"
#include "content/UiKit.h"
#include "creatures/EntetyFactory.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/services/Container.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/DistributedLoader.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/GravityGun.h"
#include "weapons/lineBetweenObjects.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerRig.h"
#include "world/ui/GravityMoveButtonScript.h"
#include "world/vehicles/VehicleDriving.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

const Color kBeam(0.35f, 0.9f, 1, 0.9f);
const Color kHudButton(0.22f, 0.3f, 0.5f, 0.85f);

/// The carry icon: "lightOn" grows it, "lightOff" shrinks it back.
std::shared_ptr<AnimatorController> IconController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "GravityMoveIcon";
    c->AddParameter("lightOn", AnimatorParameterType::Trigger);
    c->AddParameter("lightOff", AnimatorParameterType::Trigger);
    auto& base = c->AddLayer("Base");
    auto dark = std::make_shared<AnimationClip>("Dark", 0.1f);
    // The single key holds the scale at one, so entering Dark cancels the size Lit left, while Lit
    // runs from 1 to 1.6 in x and y over 0.1 seconds and leaves z alone.
    dark->AddCurve("", CurveProperty::LocalScale, {{0, Vector3::one}});
    auto lit = std::make_shared<AnimationClip>("Lit", 0.1f);
    lit->AddCurve("", CurveProperty::LocalScale, {{0, Vector3::one}, {0.1f, Vector3(1.6f, 1.6f, 1)}});
    base.AddState("Dark", dark).AddTransition("Lit", {{"lightOn", ConditionMode::If}});
    base.AddState("Lit", lit).AddTransition("Dark", {{"lightOff", ConditionMode::If}});
    return c;
}

}  // namespace

GravityGunParts BuildGravityGun(const PlayerRig& rig, MobsController* registry, SceneObject* onFootHud) {
    GravityGunParts parts;
    ChoosingWeapon* weapons = rig.weapons;
    SceneObject* basic = weapons->basic_weapon.Get();
    Transform* tools = basic ? basic->transform.Parent() : nullptr;
    // The gun is made a sibling of the basic weapon, so without that weapon or its parent nothing
    // is built and both returned pointers stay null.
    if (!tools) return parts;

    SceneObject* gunObject = SceneObject::Create("GravityGun", tools);
    BoxShape(gunObject, "Body", {0, 0, 0.1f}, {0.12f, 0.12f, 0.45f}, Color(0.25f, 0.27f, 0.3f));
    SceneObject* muzzle = BoxShape(gunObject, "Muzzle", {0, 0, 0.36f}, {0.08f, 0.08f, 0.08f}, kBeam);
    // Centred 2.4 ahead with a length of 4, the trail runs from 0.4 to 4.4 and so begins at the
    // muzzle's front face: 0.36 plus half of 0.08 is 0.4.
    SceneObject* trail = BoxShape(gunObject, "LaserTrail", {0, 0, 2.4f}, {0.03f, 0.03f, 4}, kBeam);
    trail->SetActive(false);
    auto* gun = gunObject->AddComponent<GravityGun>();
    parts.gun = gun;
    gun->cam = rig.renderCamera;
    gun->_mobs_controller = registry;
    gun->_laser_trail = trail;
    auto* sound = gunObject->AddComponent<AudioSource>();
    sound->clip = AudioClip::FromAssets("Click");
    sound->playOnAwake = false;
    gun->laserSound = sound;
    gun->_transparent_for_template = Material::Create(ShaderKind::Transparent, Color(0.4f, 0.9f, 1, 0.35f));
    // The carry point hangs from the camera and not from the gun, so it follows the player's view
    // and is not switched off with the gun object.
    SceneObject* holder = SceneObject::Create("ObjectHolder", &rig.camera->transform);
    holder->transform.SetLocalPosition({0, 0, 4});
    gun->objectHolder = &holder->transform;

    auto* line = gunObject->AddComponent<LineRenderer>();
    line->startWidth = 0.05f;
    line->endWidth = 0.15f;
    line->startColor = kBeam;
    line->endColor = Color(kBeam.r, kBeam.g, kBeam.b, 0.3f);
    auto* beam = gunObject->AddComponent<lineBetweenObjects>();
    beam->lineRendererComponent = line;
    beam->startedPoint = &muzzle->transform;
    gunObject->SetActive(false);
    weapons->weapons.emplace_back(gunObject);

    SceneObject* hud = onFootHud ? onFootHud : rig.hud;
    // The crosshair hangs from the HUD itself and not from the gun's group below, so hiding that
    // group leaves it on screen.
    Image* crosshair = ui::MakeImage(hud, "Crosshair", Place::Centred({0.5f, 0.5f}, {8, 8}), Color(1, 1, 1, 0.8f));
    crosshair->raycastTarget = false;
    // The gun's own HUD, shown while it is in hand: the carry icon over the crosshair and the take/put button.
    SceneObject* gunHud = ui::MakeElement(hud, "GravityGunHud", Place::Fill());
    Image* icon = ui::MakeImage(gunHud, "GravityMoveIcon", Place::Centred({0.5f, 0.5f}, {20, 20}, {0, 30}),
                                Color(kBeam.r, kBeam.g, kBeam.b, 0.5f));
    icon->raycastTarget = false;
    icon->Owner().AddComponent<Animator>()->controller = IconController();
    gun->gravity_move_icon = &icon->Owner();

    Button* take = ui::MakeButton(gunHud, "GravityMoveButton", Place::Centred({1, 0}, {120, 120}, {-450, 320}), "GRAB",
                                  kHudButton, 24);
    auto* grab = take->Owner().AddComponent<GravityMoveButtonScript>();
    grab->gravity_gun_script = gun;
    // Press passes true and release passes false, so the script learns how long the button is held
    // instead of getting one click.
    take->onPress.Add(Bind(grab, &GravityMoveButtonScript::TakeMode, true));
    take->onRelease.Add(Bind(grab, &GravityMoveButtonScript::TakeMode, false));
    gunHud->SetActive(false);
    gun->_gravity_drag_button = gunHud;
    // A player without VehicleDriving is accepted; the hook is then skipped.
    if (auto* driving = rig.player->GetComponent<VehicleDriving>()) driving->gravity_move_but_script = grab;
    parts.takeButton = &take->Owner();
    return parts;
}

// Binding precedes InjectScene, since injection can resolve just what the container holds by then.
// The factory is given the container itself.
void BindMapServices(Scene& scene) {
    Container& container = Container::Of(scene);
    container.Bind(std::make_shared<EntetyFactory>(container));
    container.Bind(std::make_shared<DistributedLoader>());
    container.InjectScene();
}

}  // namespace content
