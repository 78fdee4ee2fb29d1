#pragma once
// The gravity gun: places the catalogue's chosen template on the surface under the crosshair and registers it by
// kind, hands the point of a shot to the asset library in deferred-creation mode, and carries physical bodies
// towards a carry point (released bodies keep their speed, so a swing throws them).
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/services/Injectable.h"

namespace engine {
class AudioSource;
class Camera;
class Material;
class Rigidbody;
struct RaycastHit;
}  // namespace engine
class DistributedLoader;
class EntetyFactory;
class MobsController;
class PartOfBodyScript;
class lineBetweenObjects;

/// On the gun object of the weapon roster ("GravityGun") and on the bots' guns.
class GravityGun : public engine::Behaviour<GravityGun>, public engine::Injectable {
public:
    // Kinds of the chosen template (`type_of_mob`); empty is no kind.
    static constexpr std::string_view kNextbot = "nextbot";
    static constexpr std::string_view kEnemy = "enemy";
    static constexpr std::string_view kAlly = "ally";
    static constexpr std::string_view kVehicle = "vehicle";
    static constexpr std::string_view kBuilding = "building";
    static constexpr std::string_view kProp = "prop";
    static constexpr std::string_view kDeferred = "deferred";

    engine::Event<engine::Vector3> OnDeferredCreation;  ///< a shot in deferred-creation mode, with its world point
    engine::Event<> OnNoDeferredCreation;               ///< `SetNewObjForSpawn` ended deferred-creation mode
    engine::Ref<engine::Camera> cam;                    ///< its viewport centre is the crosshair
    float maxGrabDistance = 10;                         ///< metres, length of every ray of the gun
    engine::Ref<engine::Transform> objectHolder;        ///< carry point a carried body is pulled towards
    std::shared_ptr<DistributedLoader> distributedLoader;   ///< receives spawned objects carrying `ISaveable`
    engine::Ref<engine::SceneObject> _gravity_drag_button;  ///< the HUD's take/put button
    uint32_t _layer_mask = engine::Physics::kDefaultRaycastLayers;  ///< layers the spawn ray hits
    engine::Ref<engine::Rigidbody> grabbedRB;           ///< the carried body
    engine::Ref<engine::SceneObject> objectIntouch;     ///< marker at the grab point under the carried body
    std::string grabbable_tag = "grabbable";            ///< tag of carryable objects
    float move_speed = 4;                               ///< 1/s: velocity = gain x (carry point - body)
    engine::Ref<engine::SceneObject> gravity_move_icon;  ///< icon with an animator ("lightOn", "lightOff")
    bool isIconLightened = false;                        ///< the icon is lit
    engine::Ref<engine::SceneObject> _laser_trail;       ///< the spawn beam, shown for 0.3 s per shot
    engine::Ref<engine::AudioSource> laserSound;         ///< sound of a shot
    std::string ground_tag = "ground";                   ///< surfaces on which everything can be placed
    engine::Ref<engine::SceneObject> _object_for_spawn;  ///< what the next shot creates
    std::string type_of_mob;                             ///< kind of `_object_for_spawn` (see the k* names)
    engine::Ref<MobsController> _mobs_controller;        ///< the scene registry
    double nextTimeToSpawn = 0;                          ///< game time, s; no catalogue spawn until later
    float spawnCycle = 1.5f;                             ///< seconds between two catalogue spawns
    engine::Ref<engine::SceneObject> _template_Object_to_move;   ///< the ghost of the chosen prop
    std::shared_ptr<engine::Material> _transparent_for_template;  ///< painted over the ghost
    engine::Vector3 position_of_hitPoint;                ///< where the ghost glides to
    float _tempMass = 0;                                 ///< kg, the carried body's mass before the grab
    float _tempDrag = 0;                                 ///< the carried body's drag before the grab
    bool _deferredCreation = false;                      ///< shots go to `OnDeferredCreation`
    engine::Event<> OnVehSpawn;                          ///< a vehicle spawns while "wasVehicleSpawnedAlready" is 0
    std::shared_ptr<EntetyFactory> _entetyFactory;       ///< creates creatures from their templates

    /// Seconds the spawn beam stays visible.
    static constexpr float kTrailSeconds = 0.3f;
    /// Metres above the hit point per kind (a car uses its own `height_from_ground`).
    static constexpr float kVehicleHeight = 0.7f;
    static constexpr float kBuildingHeight = 0.4f;
    static constexpr float kPropHeight = 0.1f;

    /// The fire of the gun: places the chosen template, or raises `OnDeferredCreation` in deferred mode.
    void SpawnObj();
    /// Starts carrying the takable body under the crosshair; nothing while carrying.
    void Take();
    /// Lets the carried body go; nothing while idle.
    void Put();
    /// Chooses the template for the next shots and ends deferred-creation mode.
    void SetNewObjForSpawn(engine::SceneObject* template_object);
    /// Next shots raise `OnDeferredCreation` instead of placing a template.
    void SetDeferredCreationObject();
    /// Forgets the chosen template (its kind stays).
    void SetNullObjForSpawn() { _object_for_spawn.Reset(); }
    /// Destroys the ghost, if any.
    void DeleteTemplateOfProp();
    /// Shows the take/put button.
    void TurnOnGravity() { ShowDragButton(true); }
    /// Hides the take/put button.
    void TurnOffGravity() { ShowDragButton(false); }
    /// Hides the spawn beam.
    void TurnOffLine();

    /// The hit object can be carried: its own or its parent's tag is `grabbable_tag`, it is a creature's body
    /// part, or it or an ancestor is a vehicle block.
    bool CheckIsItTakable(const engine::RaycastHit& hit) const;
    /// The hit surface takes the chosen kind: ground (or a child of it), and for props also blocks and buildings.
    bool CheckisAbleToSpawn(const engine::RaycastHit& hit) const;
    /// The yaw of the look rotation from `object` to `aim`, pitch and roll 0.
    static engine::Quaternion CalculateOnlyYrotForSpawn(const engine::SceneObject& object,
                                                        const engine::SceneObject& aim);
    /// Raises `OnVehSpawn` while the preference "wasVehicleSpawnedAlready" is 0.
    void CheckIsThisFirstTimeVehSpawnForTutor();

    /// Takes the asset library's loader and the creature factory from the scene's container.
    void Inject(const engine::Container& container) override;
    /// Stamps `nextTimeToSpawn`, so the first spawn needs a later frame.
    void Start() override;
    /// Carrying, then the crosshair icon, then the prop's ghost.
    void Update() override;

private:
    bool CrosshairRay(engine::RaycastHit& hit, uint32_t layers) const;
    void ShowDragButton(bool on);
    void Carry();
    void UpdateIcon(const engine::RaycastHit* hit);
    void UpdateGhost(const engine::RaycastHit* hit);
    engine::SceneObject* MakeGhost(const engine::SceneObject& original, const engine::Vector3& at) const;
    engine::SceneObject* ChooseBody(engine::SceneObject& hitObject, const PartOfBodyScript* part) const;
    void Grab(engine::Rigidbody& body, const engine::RaycastHit& hit);
    static void FlagGrabbed(engine::SceneObject& body, bool throughBodyPart);
    float SpawnHeight(const engine::SceneObject& original);
    engine::SceneObject* Create(const engine::SceneObject& original, const engine::Vector3& position) const;
    void Register(engine::SceneObject& created) const;
    void ShotEffect();
    lineBetweenObjects* Beam() const;
};

// Kinds: `SetNewObjForSpawn` reads the template's components. A template that matches no kind gets no kind and
// is placed but registered nowhere; keeping the previous kind put plain objects into the creature or vehicle
// lists, which saving and the creatures then read as what they are not.
//
// Carrying: each frame the body's velocity is set towards the carry point and its spin damped by the physics
// step's share; its mass is 1 and its drag 0 while carried, and both come back at the release. The grab-point
// marker goes with the release, so repeated grabs leave nothing under the body.
