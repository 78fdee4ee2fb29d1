/*
 * Spawns the chosen template where the crosshair points and carries physics bodies by steering
 * their velocity. SetNewObjForSpawn sorts the template into `type_of_mob`, which later decides the
 * allowed surface, height, rotation and registry list, so it must run before SpawnObj. Take, Carry
 * and Put form a cycle around `grabbedRB`: Take saves the body's mass and drag, Update runs Carry
 * while it is held, and Put restores them. Update also casts the crosshair ray that drives the
 * grab icon and the see-through preview of a prop.
 */
#include "weapons/GravityGun.h"

#include "creatures/BuildingScript.h"
#include "creatures/EntetyFactory.h"
#include "creatures/MobBasicBehavior.h"
#include "creatures/PartOfBodyScript.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/Container.h"
#include "persistence/DistributedLoader.h"
#include "persistence/ISaveable.h"
#include "weapons/builders/CarBlockScript.h"
#include "weapons/lineBetweenObjects.h"
#include "world/player/MobsController.h"
#include "world/props/PropScript.h"
#include "world/props/PropTemplateScript.h"
#include "world/vehicles/CarController.h"
#include "world/vehicles/CarEvilnessController.h"
#include "world/vehicles/HelicopterController.h"
#include "world/vehicles/airbaloonflightscript.h"

using engine::Quaternion;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SceneObject;
using engine::Vector3;

namespace {

/// The object's parent's tag, or its own when it has no parent.
const std::string& ParentOrOwnTag(const SceneObject& o) {
    const engine::Transform* parent = o.transform.Parent();
    return parent ? parent->Owner().tag : o.tag;
}

template <class T>
void Remove(SceneObject& o) {
    if (T* c = o.GetComponent<T>()) engine::Destroy(c);
}

}  // namespace

// A service that the container can't resolve leaves the old pointer in place. Both may stay null:
// Create then falls back to plain instantiation and SpawnObj skips the save registration.
void GravityGun::Inject(const engine::Container& container) {
    if (auto loader = container.Resolve<DistributedLoader>()) distributedLoader = std::move(loader);
    if (auto factory = container.Resolve<EntetyFactory>()) _entetyFactory = std::move(factory);
}

void GravityGun::Start() { nextTimeToSpawn = engine::Time::GameTime(); }

// Casts through the centre of the view, (0.5, 0.5) in viewport terms. A true result guarantees
// that the hit has an object, which SpawnObj and Take rely on when they dereference it.
bool GravityGun::CrosshairRay(RaycastHit& hit, uint32_t layers) const {
    const engine::Camera* camera = cam.Get();
    if (!camera) return false;
    const engine::Ray ray = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
    return engine::Physics::Raycast(ray, hit, maxGrabDistance, layers) && hit.GetObject();
}

void GravityGun::ShowDragButton(bool on) {
    if (SceneObject* button = _gravity_drag_button.Get()) button->SetActive(on);
}

lineBetweenObjects* GravityGun::Beam() const { return GetComponent<lineBetweenObjects>(); }

// ---- Spawning ----

void GravityGun::SetNewObjForSpawn(SceneObject* template_object) {
    // Choosing a template ends deferred mode, and listeners hear of it before the new template is
    // stored.
    if (_deferredCreation) {
        _deferredCreation = false;
        OnNoDeferredCreation.Invoke();
    }
    _object_for_spawn = template_object;
    // A null template clears the selection but leaves `type_of_mob` as it was; SpawnObj then stops
    // at its own null check.
    if (!template_object) return;
    const SceneObject& t = *template_object;
    if (const auto* mob = t.GetComponent<MobBasicBehavior>()) {
        // The first matching flag wins, so a mob that is both nextbot and enemy counts as a
        // nextbot. A mob with no flag gets an empty type: it still spawns on ground, but Register
        // adds it to no list.
        type_of_mob = mob->isItNextbot ? kNextbot : mob->isItEnemy ? kEnemy : mob->isItAlly ? kAlly : "";
    } else if (t.GetComponent<CarController>() || t.GetComponent<HelicopterController>() ||
               t.GetComponent<airbaloonflightscript>()) {
        type_of_mob = kVehicle;
    } else if (t.GetComponent<BuildingScript>()) {
        type_of_mob = kBuilding;
    } else if (t.GetComponent<PropScript>()) {
        type_of_mob = kProp;
    } else {
        type_of_mob.clear();
    }
}

// The stored template is kept, but SpawnObj doesn't reach it while the flag is set: the shot only
// reports its hit point to the listeners.
void GravityGun::SetDeferredCreationObject() {
    _deferredCreation = true;
    type_of_mob = kDeferred;
}

// Ground counts when the hit object or its direct parent bears the tag; higher ancestors are not
// looked at. Props may also be stacked on blocks and small buildings.
bool GravityGun::CheckisAbleToSpawn(const RaycastHit& hit) const {
    const SceneObject* o = hit.GetObject();
    if (!o) return false;
    if (o->tag == ground_tag) return true;
    if ((o->tag == "block" || o->tag == "small building") && type_of_mob == kProp) return true;
    const engine::Transform* parent = o->transform.Parent();
    return parent && parent->Owner().tag == ground_tag;
}

void GravityGun::CheckIsThisFirstTimeVehSpawnForTutor() {
    // The key is only read here, so the event is raised for each vehicle spawn as long as the
    // stored value is 0.
    if (engine::Prefs::GetInt("wasVehicleSpawnedAlready") == 0) OnVehSpawn.Invoke();
}

float GravityGun::SpawnHeight(const SceneObject& original) {
    if (type_of_mob == kVehicle) {
        const auto* car = original.GetComponent<CarController>();
        const float height = car ? car->height_from_ground : kVehicleHeight;
        CheckIsThisFirstTimeVehSpawnForTutor();
        return height;
    }
    if (type_of_mob == kBuilding) return kBuildingHeight;
    if (type_of_mob == kProp) return kPropHeight;
    return 0;
}

// Mobs go through the factory when there is one, everything else is instantiated directly. The
// factory's result may be null, and the caller has to check it. Rotation is left neutral because
// SpawnObj turns the object afterwards.
SceneObject* GravityGun::Create(const SceneObject& original, const Vector3& position) const {
    const Quaternion none = Quaternion::identity;
    if (const auto* mob = original.GetComponent<MobBasicBehavior>(); mob && _entetyFactory) {
        MobBasicBehavior* created = _entetyFactory->Create(*mob, position, none);
        return created ? &created->Owner() : nullptr;
    }
    return engine::Instantiate(original, position, none);
}

// The list follows from `type_of_mob`, not from the object's components, so the type must still be
// that of the template just spawned. Buildings and props share one list, the same one Demo_Bomb
// searches for its chain reaction.
void GravityGun::Register(SceneObject& created) const {
    MobsController* registry = _mobs_controller.Get();
    MobsController::List* list = nullptr;
    if (registry) {
        if (type_of_mob == kNextbot) list = &registry->nextbots;
        else if (type_of_mob == kEnemy) list = &registry->enemies;
        else if (type_of_mob == kAlly) list = &registry->allies;
        else if (type_of_mob == kVehicle) list = &registry->vehicles;
        else if (type_of_mob == kBuilding || type_of_mob == kProp) list = &registry->buildings;
    }
    if (list) list->emplace_back(&created);
    if (type_of_mob == kProp)
        if (auto* prop = created.GetComponent<PropTemplateScript>()) prop->SetThatItIsntTemplate();
}

// Keeps only the turn about the vertical axis, so an object placed above or below the aim stays
// upright instead of tilting towards it.
Quaternion GravityGun::CalculateOnlyYrotForSpawn(const SceneObject& object, const SceneObject& aim) {
    const Quaternion look =
        Quaternion::LookRotation(aim.transform.Position() - object.transform.Position(), Vector3::up);
    return Quaternion::Euler(0, look.EulerAngles().y, 0);
}

// Runs through ray, deferred mode, surface and cooldown before it creates anything, and plays the
// shot effect only when something came of the shot. A refused shot therefore doesn't restart the
// cooldown.
void GravityGun::SpawnObj() {
    RaycastHit hit;
    if (!CrosshairRay(hit, _layer_mask)) return;
    engine::Log::Info("{0}", hit.GetObject()->tag);
    // Deferred shots skip the surface and cooldown checks and need no template; what happens at
    // the point is up to the listeners.
    if (_deferredCreation) {
        if (!OnDeferredCreation.Empty()) OnDeferredCreation.Invoke(hit.point);
        ShotEffect();
        return;
    }
    if (!CheckisAbleToSpawn(hit)) return;
    const SceneObject* original = _object_for_spawn.Get();
    // The comparison is strict: after a shot at 10 with a `spawnCycle` of 0.5, a spawn at exactly
    // 10.5 is still refused.
    if (!original || engine::Time::GameTime() <= nextTimeToSpawn) return;

    const Vector3 position = hit.point + Vector3::up * SpawnHeight(*original);
    SceneObject* created = Create(*original, position);
    if (!created) return;
    if (created->GetComponent<ISaveable>() && distributedLoader) distributedLoader->RegisterSaveable(*created);

    // LookAt also tilts the object towards the gun. Mobs keep that rotation, while vehicles, props
    // and buildings have it replaced by the level turn below.
    created->transform.LookAt(GetTransform().Position());
    if (type_of_mob == kVehicle || type_of_mob == kProp || type_of_mob == kBuilding)
        created->transform.SetRotation(CalculateOnlyYrotForSpawn(*created, Owner()));
    created->SetActive(true);
    Register(*created);
    ShotEffect();
}

void GravityGun::ShotEffect() {
    // The cooldown starts here, so whatever plays the effect also delays the next spawn.
    nextTimeToSpawn = engine::Time::GameTime() + spawnCycle;
    if (SceneObject* trail = _laser_trail.Get()) trail->SetActive(true);
    if (engine::AudioSource* sound = laserSound.Get()) sound->Play();
    Invoke("TurnOffLine", kTrailSeconds, [this] { TurnOffLine(); });
}

void GravityGun::TurnOffLine() {
    if (SceneObject* trail = _laser_trail.Get()) trail->SetActive(false);
}

// ---- Carrying ----

bool GravityGun::CheckIsItTakable(const RaycastHit& hit) const {
    const SceneObject* o = hit.GetObject();
    if (!o) return false;
    // Besides the tag, any body part and anything under a car block can be taken. Passing `true`
    // lets the parent search find inactive objects too.
    return o->tag == grabbable_tag || ParentOrOwnTag(*o) == grabbable_tag || o->GetComponent<PartOfBodyScript>() ||
           o->GetComponentInParent<CarBlockScript>(true);
}

// Picks the object whose Rigidbody will be carried, which need not be the one hit. A body part
// with its own Rigidbody or joint is taken by itself; otherwise its holder is. A car block leads
// to the car it was added to. The result may be null.
SceneObject* GravityGun::ChooseBody(SceneObject& hitObject, const PartOfBodyScript* part) const {
    if (part) {
        if (hitObject.GetComponent<Rigidbody>() || hitObject.GetComponent<engine::ConfigurableJoint>())
            return &hitObject;
        return part->BodyHolderObj.Get();
    }
    if (const auto* block = hitObject.GetComponentInParent<CarBlockScript>(true)) return block->car_block_added_to.Get();
    return &hitObject;
}

void GravityGun::Take() {
    if (grabbedRB) return;
    RaycastHit hit;
    if (!CrosshairRay(hit, engine::Physics::kDefaultRaycastLayers) || !CheckIsItTakable(hit)) return;
    SceneObject& hitObject = *hit.GetObject();
    const auto* part = hitObject.GetComponent<PartOfBodyScript>();
    SceneObject* chosen = ChooseBody(hitObject, part);
    Rigidbody* body = chosen ? chosen->GetComponent<Rigidbody>() : nullptr;
    // Nothing has been changed up to this point, so a target without a Rigidbody is left as it
    // was.
    if (!body) return;
    Grab(*body, hit);
    FlagGrabbed(*chosen, part != nullptr);
}

// Mass and drag have to be read before they are overwritten, since Put restores them from these
// fields. The body is made non-kinematic because a kinematic one would not follow the velocity
// that Carry sets.
void GravityGun::Grab(Rigidbody& body, const RaycastHit& hit) {
    grabbedRB = &body;
    body.SetKinematic(false);
    _tempMass = body.Mass();
    _tempDrag = body.Drag();
    body.SetMass(1);
    body.SetDrag(0);
    // The holder starts at the hit object's position, so an object that is itself the carried body
    // isn't jerked away on the first frame.
    if (engine::Transform* holder = objectHolder.Get()) holder->SetPosition(hit.GetObject()->transform.Position());
    SceneObject* marker = SceneObject::Create("GrabPoint");
    marker->transform.SetPosition(hit.point);
    // Parenting with the world position kept pins the marker to the spot that was hit, so the
    // beam's end follows the body as it moves and turns.
    marker->transform.SetParent(&body.GetTransform(), true);
    objectIntouch = marker;
    body.SetUseGravity(false);
}

void GravityGun::FlagGrabbed(SceneObject& body, bool throughBodyPart) {
    auto* agent = body.GetComponent<engine::NavMeshAgent>();
    auto* car = body.GetComponent<CarController>();
    // When a body part was hit, only the agent or the wheels of the chosen body are stopped, and
    // the grabbed flags below are not set.
    if (throughBodyPart) {
        if (agent)
            agent->SetEnabled(false);
        else if (car)
            car->TurnOffTheWheels(false);
        return;
    }
    if (auto* mob = body.GetComponent<MobBasicBehavior>()) mob->isGrabbedWithGravityGun = true;
    if (agent) {
        // An enabled agent moves the object itself and would compete with the velocity set by
        // Carry.
        agent->SetEnabled(false);
        if (auto* evil = body.GetComponent<CarEvilnessController>()) evil->isGrabbedWithGravityGun = true;
    }
    if (car)
        car->TurnOffTheWheels(false);
    else if (auto* prop = body.GetComponent<PropScript>())
        prop->Grabbed(true);
    else if (auto* balloon = body.GetComponent<airbaloonflightscript>())
        balloon->GrabWithGravityGun(true);
}

// Does nothing when no body is held or the held one no longer exists. The branches go from mob to
// balloon and only the first match is told of the release.
void GravityGun::Put() {
    Rigidbody* body = grabbedRB.Get();
    if (!body) return;
    SceneObject& o = body->Owner();
    auto* evil = o.GetComponent<CarEvilnessController>();
    if (auto* mob = o.GetComponent<MobBasicBehavior>())
        mob->isGrabbedWithGravityGun = false;
    else if (auto* car = o.GetComponent<CarController>())
        car->isGrabbedWithGravityGun = false;
    else if (evil && evil->isAlreadyEvil)
        evil->isGrabbedWithGravityGun = false;
    else if (auto* prop = o.GetComponent<PropScript>())
        prop->Grabbed(false);
    else if (auto* balloon = o.GetComponent<airbaloonflightscript>())
        balloon->GrabWithGravityGun(false);
    body->SetUseGravity(true);
    // Without these two the body would keep the mass of 1 and zero drag it was carried with.
    body->SetMass(_tempMass);
    body->SetDrag(_tempDrag);
    grabbedRB.Reset();
    if (lineBetweenObjects* beam = Beam()) beam->ResetLine();
    // The marker is a child of the released body and would stay on it; each grab creates a new
    // one.
    engine::Destroy(objectIntouch.Get());
    objectIntouch.Reset();
}

void GravityGun::Carry() {
    lineBetweenObjects* beam = Beam();
    Rigidbody* body = grabbedRB.Get();
    if (!body) {
        if (beam) beam->ResetLine();
        return;
    }
    const Vector3 spin = body->AngularVelocity();
    // Removes a share of the spin on each call: with a fixed step of 0.02, a spin of 5 drops to
    // 4.9. The clamp keeps the share at 1 or less, so the spin can't reverse.
    body->SetAngularVelocity(spin + (Vector3::zero - spin) * engine::Mathf::Clamp01(engine::Time::FixedDeltaTime()));
    if (const engine::Transform* holder = objectHolder.Get())
        body->SetVelocity((holder->Position() - body->GetTransform().Position()) * move_speed);
    if (beam) beam->DrawTrajectory(objectIntouch.Get());
}

// ---- Per frame ----

void GravityGun::Update() {
    // Carrying comes before the ray, whose single result then serves both the icon and the
    // preview.
    Carry();
    RaycastHit hit;
    const bool hitSomething = CrosshairRay(hit, engine::Physics::kDefaultRaycastLayers);
    UpdateIcon(hitSomething ? &hit : nullptr);
    UpdateGhost(hitSomething ? &hit : nullptr);
}

void GravityGun::UpdateIcon(const RaycastHit* hit) {
    const SceneObject* o = hit ? hit->GetObject() : nullptr;
    const bool over = o && (o->tag == grabbable_tag || ParentOrOwnTag(*o) == grabbable_tag);
    // The trigger is sent only when the state changes; otherwise the animation would be triggered
    // anew every frame.
    if (over == isIconLightened) return;
    isIconLightened = over;
    if (SceneObject* icon = gravity_move_icon.Get())
        if (auto* animator = icon->GetComponent<engine::Animator>())
            animator->SetTrigger(over ? "lightOn" : "lightOff");
}

// Keeps at most one preview, shown only while a prop is selected and the crosshair is on a surface
// that would accept it. In any other case the preview is removed.
void GravityGun::UpdateGhost(const RaycastHit* hit) {
    const SceneObject* original = _object_for_spawn.Get();
    if (type_of_mob != kProp || !original || !hit || !CheckisAbleToSpawn(*hit)) {
        DeleteTemplateOfProp();
        return;
    }
    position_of_hitPoint = hit->point;
    SceneObject* ghost = _template_Object_to_move.Get();
    // The name tells whether the preview still belongs to the selected prop. This relies on
    // MakeGhost copying the template's name; with a differing name the preview would be rebuilt
    // every frame.
    if (!ghost || ghost->name != original->name) {
        DeleteTemplateOfProp();
        ghost = MakeGhost(*original, hit->point);
        _template_Object_to_move = ghost;
    }
    ghost->transform.SetRotation(CalculateOnlyYrotForSpawn(*ghost, Owner()));
    // With a fixed step of 0.02 the share is 0.4, so a preview 1 m away is 0.6 m away after one
    // call and 0.36 m after two. The clamp stops it from passing the target.
    const float share = engine::Mathf::Clamp01(engine::Time::FixedDeltaTime() * 20);
    ghost->transform.SetPosition(Vector3::Lerp(ghost->transform.Position(), position_of_hitPoint, share));
}

// Turns a copy of the prop into a mere picture: physics, prop behaviour and colliders are removed
// while it is inactive, and only then is it shown. A collider left on it could catch the crosshair
// ray that positions it.
SceneObject* GravityGun::MakeGhost(const SceneObject& original, const Vector3& at) const {
    SceneObject* ghost = engine::Instantiate(original, at, Quaternion::identity);
    ghost->name = original.name;
    ghost->SetActive(false);
    // Removed components are inert until they go at the end of the frame: nothing wakes them.
    Remove<Rigidbody>(*ghost);
    Remove<PropScript>(*ghost);
    if (auto* preview = ghost->GetComponent<PropTemplateScript>()) preview->TurnOnTemplateMode();
    if (ghost->GetComponent<engine::BoxCollider>())
        Remove<engine::BoxCollider>(*ghost);
    else
        Remove<engine::MeshCollider>(*ghost);
    // Only the first child is stripped of its colliders; deeper or later ones keep theirs.
    if (!ghost->transform.Children().empty()) {
        SceneObject& child = ghost->transform.Children().front()->Owner();
        Remove<engine::MeshCollider>(child);
        Remove<engine::BoxCollider>(child);
    }
    // The copy is still inactive here, so the search must include inactive objects. Every material
    // slot of the first renderer found is replaced, keeping the number of slots.
    if (auto* look = ghost->GetComponentInChildren<engine::MeshRenderer>(true))
        for (auto& material : look->materials) material = _transparent_for_template;
    ghost->SetActive(true);
    return ghost;
}

void GravityGun::DeleteTemplateOfProp() {
    engine::Destroy(_template_Object_to_move.Get());
    // Destruction waits until the end of the frame, so the reference is cleared at once to make
    // UpdateGhost build a new preview rather than move the old one.
    _template_Object_to_move.Reset();
}
