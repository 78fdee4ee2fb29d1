/*
 * Builds the complete player in code: body, camera, tools, HUD and the links between their
 * components. The helpers make single objects and animator controllers, and BuildPlayerRig calls
 * them from the player outward to the HUD. Components find each other through references assigned
 * here, so a part must exist before it is linked, and the UI manager, which refers to many of the
 * others, comes last. The returned rig holds pointers to the parts a caller may need.
 */
#include "world/player/PlayerRig.h"

#include <memory>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/JsonSaveLoadController.h"
#include "weapons/ChoosingWeapon.h"
#include "world/player/CameraCollision_1.h"
#include "world/player/JumpingAndJetpack.h"
#include "world/player/LookAroundScript.h"
#include "world/player/MobsController.h"
#include "world/player/MovingScript.h"
#include "world/player/PlayerBodyMovementController.h"
#include "world/player/PlayerCamViewController.h"
#include "world/player/PlayerControlFieldScript.h"
#include "world/player/PlayerManager.h"
#include "world/player/PlayersCamSoothMove.h"
#include "world/player/PlayersWeaponsSmoothMoveScript.h"
#include "world/player/ThirdPlayerViewWeapons.h"
#include "world/ui/HealthBarScript.h"
#include "world/ui/UImanagerScript.h"
#include "world/vehicles/VehicleDriving.h"

using namespace engine;

namespace {

using Controller = std::shared_ptr<AnimatorController>;

SceneObject* Child(SceneObject* parent, const char* name, Vector3 localPosition = Vector3::zero) {
    SceneObject* o = SceneObject::Create(name, &parent->transform);
    // Set after parenting, so the position is an offset from the parent and not a place in the
    // world.
    o->transform.SetLocalPosition(localPosition);
    return o;
}

void AddBox(SceneObject* o, Vector3 scale, Color color) {
    // The scale sits on the object itself and would stretch anything parented below it, so boxes
    // are used as leaves.
    o->transform.SetLocalScale(scale);
    o->AddComponent<MeshFilter>(Mesh::Cube());
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
}

AudioSource* Sound(SceneObject* parent, const char* name, const char* clip, bool loop) {
    auto* source = Child(parent, name)->AddComponent<AudioSource>();
    source->clip = AudioClip::FromAssets(clip);
    source->loop = loop;
    // Stays silent until a component such as MovingScript or PlayerManager plays it.
    source->playOnAwake = false;
    return source;
}

/// A HUD element: a rectangle under `parent` with an image that takes pointer hits.
SceneObject* Widget(SceneObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                    Vector2 position, Color color) {
    SceneObject* o = SceneObject::Create(name, &parent->transform);
    // Callers use it in two ways: equal anchors with a fixed size, or anchors spread apart with
    // size {0, 0} to fill the area between them.
    o->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, size, position);
    o->AddComponent<Image>()->color = color;
    return o;
}

Text* Label(SceneObject* parent, const char* text, int size) {
    SceneObject* o = SceneObject::Create("Text", &parent->transform);
    o->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Text* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color::white;
    // The text covers its whole parent; without this it would take the pointer hits meant for the
    // button under it.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(SceneObject* o) {
    Button* b = o->AddComponent<Button>();
    // The object needs its Image first, which Widget adds.
    b->targetGraphic = o->GetComponent<Image>();
    return b;
}

/// The body: "run", "runSpeed", "shooting", "knifehitting", "shots", "Jump", "dead" and the trigger "death".
Controller BodyController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "SteveBody";
    c->AddParameter("run", AnimatorParameterType::Bool);
    c->AddParameter("runSpeed", AnimatorParameterType::Float);
    c->AddParameter("shooting", AnimatorParameterType::Bool);
    c->AddParameter("knifehitting", AnimatorParameterType::Bool);
    c->AddParameter("shots", AnimatorParameterType::Bool);
    c->AddParameter("Jump", AnimatorParameterType::Bool);
    c->AddParameter("dead", AnimatorParameterType::Bool);
    c->AddParameter("death", AnimatorParameterType::Trigger);
    // Standing clips hold the torso upright; the death lays it on its back on the ground.
    auto standing = [](const char* name, float seconds) {
        auto clip = std::make_shared<AnimationClip>(name, seconds, true);
        // A single key holds the torso at zero for the whole clip. This also brings it back after
        // a death, whose clip leaves it lowered and tilted.
        clip->AddCurve("Torso", CurveProperty::LocalPosition, {{0, Vector3::zero}});
        clip->AddCurve("Torso", CurveProperty::LocalEulerAngles, {{0, Vector3::zero}});
        return clip;
    };
    auto dead = std::make_shared<AnimationClip>("Dead", kDeathDarkenSeconds);
    // The fall takes the first half of the clip and the body lies still for the rest: were the
    // constant 2 s, it would be down after 1 s.
    const float fall = 0.5f * kDeathDarkenSeconds;
    dead->AddCurve("Torso", CurveProperty::LocalPosition, {{0, Vector3::zero}, {fall, {0, -0.7f, 0}}});
    dead->AddCurve("Torso", CurveProperty::LocalEulerAngles, {{0, Vector3::zero}, {fall, {-90, 0, 0}}});
    auto& base = c->AddLayer("Base");
    // Starting from any state lets a death interrupt both standing and running.
    base.AddAnyStateTransition("Dead", {{"death", ConditionMode::If}});
    base.AddState("Idle", standing("Idle", 1.0f)).AddTransition("Run", {{"run", ConditionMode::If}});
    base.AddState("Run", standing("Run", 0.6f)).AddTransition("Idle", {{"run", ConditionMode::IfNot}});
    // Whoever fires "death" must also hold "dead" true, because the state leaves for Idle as soon
    // as the flag is false. Clearing the flag is what stands the body up again.
    base.AddState("Dead", dead).AddTransition("Idle", {{"dead", ConditionMode::IfNot}});
    return c;
}

/// The player's own first-person fall: the trigger "fall" lays it down, "wakeup" stands it up.
Controller FallController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "PlayerFall";
    c->AddParameter("fall", AnimatorParameterType::Trigger);
    c->AddParameter("wakeup", AnimatorParameterType::Trigger);
    auto& base = c->AddLayer("Base");
    base.AddState("Standing").AddTransition("Fallen", {{"fall", ConditionMode::If}});
    base.AddState("Fallen").AddTransition("Standing", {{"wakeup", ConditionMode::If}});
    return c;
}

/// The death panel darkens on "turndarkScreen"; the end of the darkening calls "StopTime".
Controller DeathPanelController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "DeathPanel";
    c->AddParameter("turndarkScreen", AnimatorParameterType::Trigger);
    auto& base = c->AddLayer("Base");
    // Dark has no way out, so a second trigger finds the panel still in it. Allowing the
    // transition to itself restarts the clip, and its closing event is raised again.
    base.AddAnyStateTransition("Dark", {{"turndarkScreen", ConditionMode::If}}).canTransitionToSelf = true;
    base.AddState("Clear");
    auto dark = std::make_shared<AnimationClip>("Dark", kDeathDarkenSeconds);
    // The name must match the one registered on the panel's AnimationEventReceiver in
    // BuildPlayerRig.
    dark->AddEvent(kDeathDarkenSeconds, "StopTime");
    base.AddState("Dark", dark);
    return c;
}

// One state without a clip: the animator has a controller to run but moves nothing.
Controller IdleController(const char* name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->AddLayer("Base").AddState("Idle");
    return c;
}

}  // namespace

PlayerRig BuildPlayerRig(Scene& scene, const PlayerRigOptions& options) {
    PlayerRig rig;

    // The player.
    SceneObject* player = scene.CreateObject("Player");
    rig.player = player;
    player->tag = "Player";
    // The player's origin is the capsule's centre, as the camera line cast and the upright body expect.
    player->transform.SetPosition(options.position + Vector3(0, kPlayerHalfHeight, 0));
    player->transform.SetEulerAngles({options.pitch, options.yaw, 0});
    auto* body = player->AddComponent<CharacterController>();
    // The full height is twice the offset added above, so the capsule's lower end rests at
    // options.position.
    body->SetHeight(2 * kPlayerHalfHeight);
    body->SetRadius(0.4f);
    player->AddComponent<Animator>()->controller = FallController();
    rig.manager = player->AddComponent<PlayerManager>();
    rig.jumps = player->AddComponent<JumpingAndJetpack>();
    rig.jumps->characterController = body;
    rig.jumps->player_manager = rig.manager;
    player->AddComponent<VehicleDriving>();
    rig.weapons = player->AddComponent<ChoosingWeapon>();
    rig.manager->_choosing_weapons_script = rig.weapons;
    rig.manager->hitted_sound = Sound(player, "HitSound", "Beep", false);
    rig.manager->death_sound = Sound(player, "DeathSound", "Explosion", false);
    rig.jumps->jetpackAudio = Sound(player, "JetpackSound", "Jetpack", true);
    SceneObject* pack = Child(player, "Jetpack", {0, 0.2f, -0.35f});
    AddBox(pack, {0.4f, 0.6f, 0.25f}, Color(0.3f, 0.3f, 0.35f));
    // The pack and the HUD gauge use the same test, so they start shown or hidden together.
    pack->SetActive(options.startFuel > 0);
    rig.jumps->jetpackObj = pack;
    // The registry is optional. With this link its erase can find the player and take him out of a
    // vehicle before destroying it.
    if (options.registry) options.registry->_player = player;

    // Camera pivot, body and tool placements.
    // The pivot starts at the third-person place: the camera pull-in takes its direction from there.
    SceneObject* pivot = Child(player, "CameraPivot", options.TPSpos);
    rig.cameraPivot = pivot;
    pivot->AddComponent<CameraCollision_1>()->dis_ray = 0.9f;
    auto* camAnim = pivot->AddComponent<Animator>();
    camAnim->controller = IdleController("PlayerCam");
    SceneObject* steve = Child(player, "SteveBody");
    rig.body = steve;
    SceneObject* torso = Child(steve, "Torso");
    AddBox(torso, {0.6f, 1.8f, 0.35f}, Color(0.2f, 0.45f, 0.8f));
    auto* steveAnim = steve->AddComponent<Animator>();
    steveAnim->controller = BodyController();
    // Hidden as in first person; PlayerCamViewController::Apply shows it when third person is on.
    steve->SetActive(false);

    // Each view has its own set of placements, empty objects that carry only a pose. This set
    // hangs from the camera pivot and the other from the body, and a placement has the same name
    // as its tool.
    SceneObject* weaponsFps = Child(pivot, "WeaponsFPS", {0.35f, -0.3f, 0.6f});
    Child(weaponsFps, "hammer");
    SceneObject* weaponsTps = Child(steve, "WeaponsTPS", {0.45f, 0.2f, 0.4f});
    Child(weaponsTps, "hammer");
    SceneObject* tools = Child(weaponsFps, "Weapons");
    // A tool's own transform takes its placement's local pose, scale included, when the view changes: the
    // visible parts hang below it so that they keep their size.
    SceneObject* hammer = Child(tools, "hammer");
    AddBox(Child(hammer, "Handle", {0, 0, 0.05f}), {0.05f, 0.05f, 0.45f}, Color(0.55f, 0.4f, 0.25f));
    AddBox(Child(hammer, "Head", {0, 0, 0.27f}), {0.24f, 0.11f, 0.11f}, Color(0.45f, 0.45f, 0.5f));
    SceneObject* builderTool = Child(tools, "builder_mode_weapon");
    // Only the hammer starts active, in agreement with cur_Weapon below.
    builderTool->SetActive(false);
    rig.weapons->weapons = {hammer, builderTool};
    rig.weapons->basic_weapon = hammer;
    rig.weapons->cur_Weapon = hammer;

    // The rendering camera lives outside the player so that it can hide while the pivot is hidden.
    SceneObject* cameraRig = scene.CreateObject("CameraRig");
    SceneObject* camera = Child(cameraRig, "PlayerCamera");
    camera->tag = "MainCamera";
    rig.camera = camera;
    rig.renderCamera = camera->AddComponent<Camera>();
    rig.renderCamera->clearFlags = CameraClearFlags::SolidColor;
    rig.renderCamera->backgroundColor = Color(0.55f, 0.75f, 0.95f);
    camera->AddComponent<AudioListener>();
    auto* follow = cameraRig->AddComponent<PlayersCamSoothMove>();
    // The rig is no child of the player, so this reference is what ties it to the pivot.
    follow->obj_to_copy = pivot;
    follow->cam_transform = camera;

    auto* placement = player->AddComponent<ThirdPlayerViewWeapons>();
    placement->player_cam = rig.renderCamera;
    placement->original_weapons = tools;
    placement->WeaponsFPS = weaponsFps;
    placement->WeaponsTPS = weaponsTps;
    // Lists the hammer alone, the one tool that was given placements above.
    placement->weapons_to_switch_rot = {hammer};
    rig.views = player->AddComponent<PlayerCamViewController>();
    rig.views->player_cam = pivot;
    rig.views->FPSpos = options.FPSpos;
    rig.views->TPSpos = options.TPSpos;
    rig.views->steve_body = steve;
    rig.views->weapons_view_controller = placement;
    rig.views->PlayerCamAnimator = camAnim;
    rig.views->SteveAnimator = steveAnim;

    // The HUD.
    SceneObject* hud = scene.CreateObject("HUD");
    rig.hud = hud;
    hud->AddComponent<RectTransform>();
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Alpha 0 draws nothing, yet the image still takes pointer hits; the touch areas and the block
    // panel depend on that.
    const Color clear(1, 1, 1, 0);
    const Color dim(0, 0, 0, 0.35f);

    SceneObject* input = SceneObject::Create("PlayerInputField", &hud->transform);
    input->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The look area covers the right 60 percent of the width and the move area the left 40. On a
    // canvas 1000 wide they meet at 400 without overlapping.
    SceneObject* lookArea = Widget(input, "LookArea", {0.4f, 0}, {1, 1}, {0, 0}, {0, 0}, clear);
    rig.lookArea = lookArea;
    rig.look = lookArea->AddComponent<LookAroundScript>();
    rig.look->isItPlayer = true;
    // The whole player is turned, not just the camera, so pitch tilts him too;
    // PlayerBodyMovementController straightens the visible body afterwards.
    rig.look->Camera = player;
    SceneObject* moveArea = Widget(input, "MoveArea", {0, 0}, {0.4f, 1}, {0, 0}, {0, 0}, clear);
    rig.moveArea = moveArea;
    rig.joystick = moveArea->AddComponent<FloatingJoystick>();
    SceneObject* stickBack = Widget(moveArea, "Background", {0.5f, 0.5f}, {0.5f, 0.5f}, {220, 220}, {0, 0}, dim);
    // Neither stick image takes hits, so a finger landing on them still presses the move area
    // underneath.
    stickBack->GetComponent<Image>()->raycastTarget = false;
    // A child of the background, so it travels along wherever the stick is placed.
    SceneObject* stickHandle = Widget(stickBack, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {90, 90}, {0, 0},
                                      Color(1, 1, 1, 0.6f));
    stickHandle->GetComponent<Image>()->raycastTarget = false;
    rig.joystick->background = stickBack->GetComponent<RectTransform>();
    rig.joystick->handle = stickHandle->GetComponent<RectTransform>();
    rig.moving = moveArea->AddComponent<MovingScript>();
    rig.moving->joystick = rig.joystick;
    rig.moving->controller = body;
    rig.moving->realSpeed = options.walkSpeed;
    // Looped, because MovingScript starts it once when walking begins and stops it when the stick
    // rests or the player is airborne.
    rig.moving->stepSound = Sound(player, "StepSound", "Step1", true);
    // Needed for looking around at all: isItPlayer leaves the turning to UpdateRot, which
    // MovingScript::Update calls each frame.
    rig.moving->look_around_script = rig.look;
    auto* fields = input->AddComponent<PlayerControlFieldScript>();
    fields->LookAroundControllerObj = lookArea;
    fields->MovingControllerObj = moveArea;

    auto* bodyMotion = player->AddComponent<PlayerBodyMovementController>();
    bodyMotion->anim = steveAnim;
    bodyMotion->_moving_script = rig.moving;
    bodyMotion->steve_body = steve;
    bodyMotion->chose_weapon_script = rig.weapons;
    bodyMotion->jump_script = rig.jumps;
    auto* toolMotion = player->AddComponent<PlayersWeaponsSmoothMoveScript>();
    toolMotion->steve_rig = steve;
    toolMotion->fps_weapons = weaponsFps;
    toolMotion->tps_weapons = weaponsTps;
    toolMotion->weapons = tools;

    SceneObject* jump = Widget(hud, "JumpButton", {1, 0}, {1, 0}, {150, 150}, {-130, 150}, dim);
    rig.jumpButton = jump;
    Label(jump, "JUMP", 26);
    Button* jumpB = MakeButton(jump);
    // Press and release are bound separately instead of a click, so the jump starts on touch and
    // the component learns when the finger lifts.
    jumpB->onPress.Add(Bind(rig.jumps, &JumpingAndJetpack::Jump));
    jumpB->onRelease.Add(Bind(rig.jumps, &JumpingAndJetpack::JumpButtonUp));

    SceneObject* utils = SceneObject::Create("UtilsButtons", &hud->transform);
    utils->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rig.utilsButtons = utils;
    // Placed under the utilities group, so hiding that group hides this button as well.
    SceneObject* view = Widget(utils, "ViewButton", {1, 1}, {1, 1}, {120, 70}, {-80, -60}, dim);
    rig.viewButton = view;
    Label(view, "VIEW", 22);
    MakeButton(view)->onClick.Add(Bind(rig.views, &PlayerCamViewController::SwitchViewMode));

    SceneObject* gauge = Widget(hud, "JetpackGauge", {1, 0}, {1, 0}, {170, 170}, {-130, 150}, Color(1, 0.6f, 0.1f));
    auto* gaugeImage = gauge->GetComponent<Image>();
    gaugeImage->type = ImageType::Filled;
    gaugeImage->fillMethod = FillMethod::Radial360;
    // The starting fuel is used directly as the fill, so 0.5 draws half the ring.
    gaugeImage->fillAmount = options.startFuel;
    gaugeImage->raycastTarget = false;
    // The gauge shares the jump button's anchor and position. Drawn first, it lies behind the
    // button, and being 170 wide against 150 it shows as a rim of 10 on each side.
    gauge->transform.SetAsFirstSibling();
    gauge->SetActive(options.startFuel > 0);
    rig.manager->jetpack_radial_image = gaugeImage;

    SceneObject* health = Widget(hud, "HealthBar", {0, 1}, {0, 1}, {200, 60}, {120, -50}, dim);
    health->GetComponent<Image>()->raycastTarget = false;
    // Sits on the HUD root and not on the bar, and only the text is handed to it.
    rig.healthBar = hud->AddComponent<HealthBarScript>();
    rig.healthBar->player = player;
    rig.healthBar->_health_text = Label(health, "100", 30);

    // Created after the controls, so while active it lies over them and catches their touches
    // without being seen.
    SceneObject* blocker = Widget(hud, "BlockPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0}, clear);
    blocker->SetActive(false);
    SceneObject* loading = Widget(hud, "LoadingPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color(0, 0, 0, 0.8f));
    Label(loading, "Loading", 40);
    loading->SetActive(false);

    SceneObject* death = Widget(hud, "DeathPanel", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color(0, 0, 0, 0.7f));
    rig.deathPanel = death;
    death->AddComponent<Animator>()->controller = DeathPanelController();
    auto* events = death->AddComponent<AnimationEventReceiver>();
    // The handler keeps a Ref and not a plain pointer, so an event arriving after the health bar
    // is gone does nothing.
    events->On("StopTime", [bar = Ref<HealthBarScript>(rig.healthBar)] {
        if (HealthBarScript* b = bar.Get()) b->StopTime();
    });
    SceneObject* cont = Widget(death, "ContinueButton", {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 90}, {0, -60},
                               Color(0.2f, 0.6f, 0.25f));
    rig.continueButton = cont;
    Label(cont, "CONTINUE", 32);
    // Switched off only after its animator, receiver and button are in place; the UI manager gets
    // it below as DeathPanel.
    death->SetActive(false);

    rig.ui = hud->AddComponent<UImanagerScript>();
    rig.ui->DeathPanel = death;
    rig.ui->Player = player;
    rig.ui->block_panel = blocker;
    rig.ui->PlayerInputField = input;
    rig.ui->_player_manager = rig.manager;
    rig.ui->utils_Buttons = utils;
    rig.ui->LoadingPanel = loading;
    rig.ui->jump_button = jump;
    // May be null, as the guard on options.saves below allows for.
    rig.ui->json_save_load_contr = options.saves;
    // Closes the loop: the UI manager already points to the player manager, and neither could be
    // linked before both existed.
    rig.manager->_uimanager = rig.ui;
    // The button was made with the death panel, but its click can be bound only now that the UI
    // manager exists.
    MakeButton(cont)->onClick.Add(Bind(rig.ui, &UImanagerScript::ContinueButtonMethod));
    // Gives the save controller the transform of the player just built.
    if (options.saves) options.saves->_player = &player->transform;
    return rig;
}
