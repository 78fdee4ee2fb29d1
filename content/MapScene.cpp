/*
 * Turns a description of a map into a playable scene. The two public builders fill a MapOptions,
 * and BuildMap runs the same sequence for either. The static surroundings come first, then the
 * shared registry, which the save controller, rig, weapon roster, cars, gravity gun and catalogue
 * are handed, then the services, the player rig and the HUD built on it. The vehicle HUD comes
 * before the tools because its on-foot panel is where their controls go. Injection closes the
 * sequence so that it reaches what was built before it.
 */
#include "content/MapScene.h"

#include <optional>
#include <string>
#include <vector>

#include "content/CatalogueContent.h"
#include "content/GravityGunContent.h"
#include "content/Props.h"
#include "content/SceneNames.h"
#include "content/TestHurtZone.h"
#include "content/UiKit.h"
#include "content/WeaponRoster.h"
#include "content/Vehicles.h"
#include "content/VoxModelMesh.h"
#include "engine/core/Mesh.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/io/VoxFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "monetization/MapAdsManager.h"
#include "monetization/PlayTimeReporter.h"
#include "persistence/JsonSaveLoadController.h"
#include "voxel/shardel/VoxelObject.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerRig.h"
#include "world/ui/RestartButton.h"
#include "world/ui/SceneSwitcher.h"
#include "world/ui/UImanagerScript.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

/// A destructible building of the package's model, its corner at `corner`, turned `yaw` degrees.
struct BuildingSpot {
    Vector3 corner;
    float yaw;
};

/// A door standing at `position`, facing `yaw` degrees.
struct DoorSpot {
    Vector3 position;
    float yaw;
};

/// A static prop of the package's small models.
struct PropSpot {
    const char* file;
    Vector3 position;
    float yaw;
};

/// What differs between the maps.
struct MapOptions {
    // Reported as the map name by the play-time reporter; the switcher gets its scene names
    // separately, from MapSceneNames.
    std::string displayName;
    Color groundColor;
    float groundSize;  ///< metres along each side
    std::vector<BuildingSpot> buildings;
    std::vector<PropSpot> props;
    Vector3 hurtZone;  ///< centre of the test hazard
    std::vector<CarOptions> cars;         ///< placed and registered vehicles
    std::vector<PropOptions> voxelProps;  ///< placeable voxel props standing in the map
    std::vector<DoorSpot> doors;
};

constexpr float kBuildingScale = 0.5f;  // metres per voxel of the buildings
const Color kHudButton(0.22f, 0.3f, 0.5f, 0.85f);

// Makes a lit cube that is purely visual: it has no collider until the caller adds one. The mesh
// is a unit cube, so the scale is also the size in metres.
SceneObject* Box(Scene& scene, const std::string& name, Vector3 position, Vector3 scale, Color color) {
    SceneObject* o = scene.CreateObject(name);
    o->transform.SetLocalPosition(position);
    o->transform.SetLocalScale(scale);
    o->AddComponent<MeshFilter>(Mesh::Cube());
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    return o;
}

void BuildGround(Scene& scene, const MapOptions& options) {
    // With a thickness of 1 and its centre at -0.5, the slab's top lies at y = 0, the level from
    // which the heights in the map options are measured.
    SceneObject* ground =
        Box(scene, "Ground", {0, -0.5f, 0}, {options.groundSize, 1, options.groundSize}, options.groundColor);
    ground->tag = "ground";
    // The size is in local units and grows with the object's scale, so one in each direction
    // covers the whole slab, 160 by 1 by 160 in the city.
    ground->AddComponent<BoxCollider>()->SetSize(Vector3::one);
}

void BuildBuildings(Scene& scene, const MapOptions& options) {
    int n = 0;
    for (const BuildingSpot& spot : options.buildings) {
        SceneObject* o = scene.CreateObject("Building " + std::to_string(++n));
        o->tag = "small building";
        o->transform.SetPosition(spot.corner);
        o->transform.SetEulerAngles({0, spot.yaw, 0});
        auto* voxels = o->AddComponent<Shardel::VoxelObject>();
        voxels->path = "building.vox";
        voxels->objectScale = kBuildingScale;
        voxels->destructible = true;
        voxels->collapse = true;
    }
}

void BuildProps(Scene& scene, const MapOptions& options) {
    for (const PropSpot& spot : options.props) {
        const std::optional<VoxFile> vox = ReadVoxFile(Paths::Asset(std::string("models/") + spot.file));
        std::shared_ptr<Mesh> mesh = vox ? VoxModelMesh(*vox, 0, 0.25f) : nullptr;
        // A file that cannot be read or yields no mesh drops that prop and leaves the rest of the
        // map intact. The object is created after this check, so no empty one is left behind.
        if (!mesh) continue;
        SceneObject* o = scene.CreateObject(spot.file);
        o->transform.SetLocalPosition(spot.position);
        o->transform.SetLocalEulerAngles({0, spot.yaw, 0});
        o->AddComponent<MeshFilter>(std::move(mesh));
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit));
        o->AddComponent<BoxCollider>();
    }
}

/// The scene's services: the scene switcher with the play-time report, the ad facade and the save controller.
struct Services {
    // Plain pointers to components that live on scene objects; the struct does not own them.
    SceneSwitcher* switcher;
    MapAdsManager* ads;
    JsonSaveLoadController* saves;
};

Services BuildServices(Scene& scene, const MapOptions& options, MobsController* registry) {
    Services s{};
    s.ads = scene.CreateObject("MapAdsManager")->AddComponent<MapAdsManager>();
    SceneObject* switcherObject = scene.CreateObject("SceneSwitcher");
    auto* reporter = switcherObject->AddComponent<PlayTimeReporter>();
    reporter->_map_name = options.displayName;
    s.switcher = switcherObject->AddComponent<SceneSwitcher>();
    s.switcher->play_time_reporter = reporter;
    s.switcher->map_scenes = MapSceneNames();
    s.saves = scene.CreateObject("JsonSaveLoadController")->AddComponent<JsonSaveLoadController>();
    s.saves->mob_contr = registry;
    return s;
}

/// The map's own HUD buttons beside the rig's: restart, and settings with the way back to the menu.
void BuildHudButtons(const PlayerRig& rig, const Services& services) {
    SceneObject* group = rig.utilsButtons;
    Button* restart = ui::MakeButton(group, "RestartButton", Place::Centred({1, 1}, {120, 70}, {-80, -140}), "RESTART",
                                     kHudButton, 20);
    auto* restartScript = restart->Owner().AddComponent<RestartButton>();
    restartScript->_UImanagerScript = rig.ui;
    restartScript->_mapAdsManager = services.ads;
    restart->onClick.Add(Bind(restartScript, &RestartButton::Restart));

    Image* panelImage = ui::MakeImage(group, "SettingsPanel", Place::Centred({0.5f, 0.5f}, {420, 300}),
                                      Color(0.08f, 0.1f, 0.16f, 0.92f));
    SceneObject* panel = &panelImage->Owner();
    ui::MakeLabel(panel, "Title", Place::Centred({0.5f, 1}, {380, 60}, {0, -45}), "SETTINGS", 34);
    Button* menu = ui::MakeButton(panel, "MenuButton", Place::Centred({0.5f, 0.5f}, {300, 70}, {0, 0}), "MAIN MENU",
                                  Color(0.95f, 0.55f, 0.15f, 1), 28);
    menu->onClick.Add(Bind(services.switcher, &SceneSwitcher::BackToMenu));
    Button* close = ui::MakeButton(panel, "CloseSettingsButton", Place::Centred({0.5f, 0}, {200, 56}, {0, 50}), "Close",
                                   kHudButton, 24);
    panel->SetActive(false);

    // Both buttons hang from the top right corner; their centres lie 140 and 220 below it, 80
    // apart for a height of 70, which leaves a gap of 10.
    Button* settings = ui::MakeButton(group, "SettingsButton", Place::Centred({1, 1}, {120, 70}, {-80, -220}),
                                      "SETTINGS", kHudButton, 20);
    // One handler serves both buttons: it flips the panel's own active flag, so SETTINGS also
    // closes an open panel. It keeps a Ref instead of a raw pointer and checks it at each press,
    // so a panel that no longer resolves turns the press into a no-op.
    const auto toggle = [target = Ref<SceneObject>(panel)] {
        if (SceneObject* p = target.Get()) p->SetActive(!p->ActiveSelf());
    };
    settings->onClick.Add(toggle);
    close->onClick.Add(toggle);
}

// The order follows the dependencies: the registry before the services and rig that store it, the
// rig before the HUD pieces placed on it, and the vehicle HUD before the cars, tools and doors
// that take it.
void BuildMap(Scene& scene, const MapOptions& options) {
    BuildGround(scene, options);
    BuildBuildings(scene, options);
    BuildProps(scene, options);

    SceneObject* sun = scene.CreateObject("Directional Light");
    sun->transform.SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    // Centred at y = 0.05 and 0.1 thick, the plate spans 0 to 0.1, flat on the ground. It gets no
    // collider here.
    Box(scene, "TestHurtZone", options.hurtZone, {3, 0.1f, 3}, Color(0.85f, 0.15f, 0.1f))
        ->AddComponent<TestHurtZone>();

    auto* registry = scene.CreateObject("MobsController")->AddComponent<MobsController>();
    const Services services = BuildServices(scene, options, registry);

    PlayerRigOptions rigOptions;
    rigOptions.position = {0, 0, 0};
    rigOptions.startFuel = 1;
    rigOptions.registry = registry;
    rigOptions.saves = services.saves;
    const PlayerRig rig = BuildPlayerRig(scene, rigOptions);
    BuildHudButtons(rig, services);

    const VehicleHud vehicleHud = BuildVehicleHud(rig);
    BuildWeaponRoster(rig, registry, vehicleHud.onFootPanel);
    for (const CarOptions& car : options.cars) PlaceCar(scene, vehicleHud, *registry, car);
    for (const PropOptions& prop : options.voxelProps) BuildVoxelProp(scene, prop);
    // One button serves the doors of the map, and a map without doors, such as the sandbox, gets
    // no button.
    if (!options.doors.empty()) {
        BuildDoorButton(scene, rig, vehicleHud.onFootPanel);
        for (const DoorSpot& door : options.doors) BuildDoor(scene, door.position, door.yaw);
    }

    const GravityGunParts gravityGun = BuildGravityGun(rig, registry, vehicleHud.onFootPanel);
    // The catalogue's buttons hand their templates to the gun, so the gun comes first. The driving
    // HUD is passed for either map, which gives the sandbox a catalogue car although it places
    // none of its own.
    BuildCatalogue(rig, gravityGun.gun, BuildCatalogueTemplates(scene, registry, &vehicleHud));
    BindMapServices(scene);
}

}  // namespace

void BuildCityScene(Scene& scene) {
    MapOptions city;
    city.displayName = "Big City";
    city.groundColor = Color(0.32f, 0.34f, 0.36f);
    city.groundSize = 160;
    // Makes two rows of three, with corners at x = 6 and x = -18. Numbering alternates between the
    // rows: Building 1 is at z = 12 on the right, Building 2 at z = 12 on the left, Building 3 at
    // z = 26 on the right.
    for (float z : {12.0f, 26.0f, 40.0f}) {
        city.buildings.push_back({{6, 0, z}, 0});
        city.buildings.push_back({{-18, 0, z}, 0});
    }
    city.hurtZone = {0, 0.05f, -8};
    // Map fixtures: both cars survive the clean-up; the blue one opens for a rewarded ad.
    CarOptions car;
    car.name = "Car";
    // The height of 0.9 is 0.05 above kCarRestHeight, so the car starts slightly over its resting
    // height instead of in the ground.
    car.position = {-3.5f, 0.9f, 3};
    car.constant = true;
    CarOptions rewardCar;
    rewardCar.name = "RewardCar";
    rewardCar.position = {-8, 0.9f, 3};
    rewardCar.paint = Color(0.15f, 0.3f, 0.85f);
    rewardCar.constant = true;
    rewardCar.locked = true;
    city.cars = {car, rewardCar};
    PropOptions rock;
    rock.name = "Rock";
    rock.model = "models/rock.vox";
    rock.position = {3, 0, -3};
    PropOptions tree;
    tree.name = "Tree";
    tree.model = "models/tree.vox";
    tree.position = {-6, 0, -5};
    tree.gravity = false;
    city.voxelProps = {rock, tree};
    city.doors = {{{6, 0, -2}, -90}};
    BuildMap(scene, city);
}

// Cars, voxel props and doors stay empty, so their steps in BuildMap do nothing. The scenery goes
// through BuildProps instead, as plain meshes with box colliders, and the ground reaches 120
// metres from the origin each way.
void BuildSandboxScene(Scene& scene) {
    MapOptions sandbox;
    sandbox.displayName = "Sandbox";
    sandbox.groundColor = Color(0.86f, 0.78f, 0.55f);
    sandbox.groundSize = 240;
    sandbox.buildings = {{{8, 0, 20}, 0}, {{-20, 0, 30}, 30}};
    sandbox.props = {{"hut.vox", {-6, 0, 10}, -20}, {"tree.vox", {4, 0, 8}, 0},
                     {"tree.vox", {-3, 0, 16}, 40}, {"rock.vox", {2, 0, 4}, 15}};
    sandbox.hurtZone = {0, 0.05f, -8};
    BuildMap(scene, sandbox);
}

}  // namespace content
