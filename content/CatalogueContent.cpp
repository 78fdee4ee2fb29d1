/*
 * Builds the box of spawnable objects in two steps: hidden originals in the scene, then the panel
 * of tabs and buttons that offers them. BuildCatalogueTemplates makes the originals, parks them
 * under one inactive root and returns pages of pointers to them. BuildCatalogue takes those pages,
 * so it runs second, and lays out a tab and a scroll per page and a button per entry. Clicking an
 * entry hands its original to ObjectsContainerScript for spawning, then toggles the panel through
 * UImanagerScript.
 */
#include "content/CatalogueContent.h"

#include <memory>

#include "content/Shapes.h"
#include "content/Vehicles.h"
#include "content/UiKit.h"
#include "creatures/AllyScript.h"
#include "creatures/BuildingScript.h"
#include "creatures/EnemyScript.h"
#include "creatures/MobBasicBehavior.h"
#include "creatures/MobInitialSizeScript.h"
#include "creatures/NextbotScript.h"
#include "creatures/PartOfBodyScript.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "monetization/BoxPageName.h"
#include "monetization/ObjectButtonRewardManager.h"
#include "voxel/shardel/VoxelObject.h"
#include "weapons/GravityGun.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerRig.h"
#include "world/props/PropScript.h"
#include "world/props/PropTemplateScript.h"
#include "world/ui/BoxButtonNotificationIconManager.h"
#include "world/ui/NotificationControllerForCategoryButton.h"
#include "world/ui/ObjButtonActivationScript.h"
#include "world/ui/ObjectsContainerScript.h"
#include "world/ui/UImanagerScript.h"
#include "world/vehicles/CarController.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

const Color kPanel(0.08f, 0.1f, 0.16f, 0.94f);
const Color kTab(0.22f, 0.3f, 0.5f, 1);
const Color kChosenTab(0.95f, 0.6f, 0.15f, 1);
const Color kObjectButton(0.16f, 0.2f, 0.3f, 1);
const Color kBadge(0.95f, 0.15f, 0.15f, 1);

constexpr float kButtonWidth = 150;
constexpr float kButtonGap = 20;

/// A box mesh under `parent` whose bottom sits at the parent's origin.
SceneObject* Look(SceneObject* parent, const char* name, Vector3 size, Color color) {
    // Half the height lifts the centred cube onto the origin: a body 1.8 high is centred at y =
    // 0.9 and spans 0 to 1.8.
    return BoxShape(parent, name, {0, size.y / 2, 0}, size, color);
}

// The original is inactive itself as well as under an inactive root, so moving it out from under
// that root does not switch it on.
SceneObject* Template(Scene& scene, const char* name) {
    SceneObject* t = SceneObject::Create(name, &TemplatesRoot(scene)->transform);
    t->SetActive(false);
    return t;
}

/// A creature: a body part carrying the collider under a root with the brain, its side marker and a kinematic body
/// (the gravity gun makes it dynamic when it grabs it).
SceneObject* Creature(Scene& scene, MobsController* registry, const char* name, Color color, Vector3 size) {
    SceneObject* t = Template(scene, name);
    t->AddComponent<Rigidbody>()->SetKinematic(true);
    auto* mob = t->AddComponent<MobBasicBehavior>();
    mob->_mobs_controller_obj = registry;
    t->AddComponent<MobInitialSizeScript>();
    SceneObject* body = Look(t, "Body", size, color);
    body->AddComponent<BoxCollider>();
    auto* part = body->AddComponent<PartOfBodyScript>();
    part->BodyHolderObj = t;
    part->_body_part_health = 100;
    return t;
}

/// A prop: body and collider on the root, the visible mesh under its first child, carryable.
SceneObject* Prop(Scene& scene, const char* name, Vector3 size, Color color, float mass) {
    SceneObject* t = Template(scene, name);
    t->tag = "grabbable";
    Look(t, "Look", size, color);
    auto* box = t->AddComponent<BoxCollider>();
    // The root has no scale of its own, so the collider repeats the mesh's size and half-height
    // offset: a crate 0.8 high gets its centre at y = 0.4.
    box->SetSize(size);
    box->SetCenter({0, size.y / 2, 0});
    t->AddComponent<Rigidbody>()->SetMass(mass);
    t->AddComponent<PropScript>()->isItVoxelProps = false;
    return t;
}

}  // namespace

SceneObject* TemplatesRoot(Scene& scene) {
    // The lookup is by name, so repeated calls share one root, and any root object called
    // "Templates" would be taken for it.
    for (SceneObject* root : scene.RootObjects())
        if (root->name == "Templates") return root;
    SceneObject* root = scene.CreateObject("Templates");
    root->SetActive(false);
    return root;
}

// The pages hold plain pointers, so they are good only while the templates live. Creatures must
// stay the first page, since BuildCatalogue treats page 0 as the nextbots page. A null hud leaves
// out the vehicles page.
std::vector<CataloguePage> BuildCatalogueTemplates(Scene& scene, MobsController* registry, const VehicleHud* hud) {
    SceneObject* nextbot = Creature(scene, registry, "Nextbot", Color(0.85f, 0.85f, 0.2f), {0.9f, 0.9f, 0.2f});
    // Creature has already added the brain, so GetComponent finds it. The three creatures differ
    // only in looks, one flag and one extra script.
    nextbot->GetComponent<MobBasicBehavior>()->isItNextbot = true;
    nextbot->AddComponent<NextbotScript>();
    SceneObject* enemy = Creature(scene, registry, "Enemy", Color(0.75f, 0.2f, 0.2f), {0.7f, 1.8f, 0.5f});
    enemy->GetComponent<MobBasicBehavior>()->isItEnemy = true;
    enemy->AddComponent<EnemyScript>();
    SceneObject* ally = Creature(scene, registry, "Ally", Color(0.25f, 0.7f, 0.3f), {0.7f, 1.8f, 0.5f});
    ally->GetComponent<MobBasicBehavior>()->isItAlly = true;
    ally->AddComponent<AllyScript>();

    SceneObject* house = Template(scene, "House");
    house->tag = "small building";
    house->AddComponent<BuildingScript>();
    // The house gets no Look box: its shape comes from the model file named in path. With collapse
    // on, parts cut loose from the building are split off.
    auto* voxels = house->AddComponent<Shardel::VoxelObject>();
    voxels->path = "building.vox";
    voxels->objectScale = 0.25f;
    voxels->destructible = true;
    voxels->collapse = true;

    SceneObject* bench = Prop(scene, "Bench", {1.6f, 0.5f, 0.5f}, Color(0.55f, 0.35f, 0.2f), 20);
    SceneObject* crate = Prop(scene, "Crate", {0.8f, 0.8f, 0.8f}, Color(0.7f, 0.55f, 0.3f), 10);
    // This thin plate is 0.9 wide under a crate of 0.8, so it shows 0.05 past each side at ground
    // level. Adding it after Prop keeps Look the first child.
    SceneObject* preview = Look(crate, "Preview", {0.9f, 0.05f, 0.9f}, Color(0.4f, 0.9f, 1, 1));
    preview->SetActive(false);
    crate->AddComponent<PropTemplateScript>()->BedTemplate = preview;

    // The house is the one entry with both flags set, so it alone is marked new and gets the ad
    // lock.
    std::vector<CataloguePage> pages = {
        {"NextBotsPage", "CREATURES",
         {{"NextbotButton", nextbot, false, false}, {"EnemyButton", enemy, false, false},
          {"AllyButton", ally, false, false}}},
        {"BuildingsPage", "BUILDINGS",
         {{"HouseButton", house, true, true}, {"BenchButton", bench, false, false},
          {"CrateButton", crate, false, false}}},
    };
    if (hud) {
        CarOptions options;
        options.name = "Car";
        options.paint = Color(0.15f, 0.35f, 0.8f);
        SceneObject* car = BuildCar(scene, *hud, options);
        // BuildCar does not go through Template, so the car is hidden and moved under the
        // templates root here.
        car->SetActive(false);
        car->transform.SetParent(&TemplatesRoot(scene)->transform);
        car->GetComponent<CarController>()->height_from_ground = kCarRestHeight;
        pages.push_back({"VehiclesPage", "VEHICLES", {{"CarButton", car, false, false}}});
    }
    return pages;
}

ObjectsContainerScript* BuildCatalogue(const PlayerRig& rig, GravityGun* gun, const std::vector<CataloguePage>& pages) {
    SceneObject* panel = &ui::MakeImage(rig.hud, "ObjectsContainer", Place::Centred({0.5f, 0.5f}, {1000, 440}), kPanel)
                              ->Owner();
    auto* catalogue = panel->AddComponent<ObjectsContainerScript>();
    catalogue->_gravity_gun = gun;
    catalogue->_colorEnableCategoryButtons = kChosenTab;
    catalogue->_colorDisableCategoryButtons = kTab;
    // Page 0 holds the nextbots, so the page after them is 1; change this together with the page
    // order.
    catalogue->_index_of_next_page_after_nextbots = 1;
    const Ref<ObjectsContainerScript> catalogueRef = catalogue;
    const Ref<UImanagerScript> hub = rig.ui;
    // One handler serves the BOX button, the X and the entries. It holds a Ref by value because it
    // runs after this function has returned, and does nothing once the hub is gone.
    const auto toggle = [hub] {
        if (UImanagerScript* ui = hub.Get()) ui->OpenCloseObjContainer();
    };

    for (size_t i = 0; i < pages.size(); ++i) {
        const CataloguePage& page = pages[i];
        SceneObject* scroll = ui::MakeElement(panel, page.page_name, Place::Centred({0.5f, 0.5f}, {960, 300}, {0, -40}));
        scroll->AddComponent<BoxPageName>()->page_name = page.page_name;
        scroll->SetActive(false);
        // scrolls and categoryButtons each grow once per page, so index i means the same page in
        // both and in the tab's handler.
        catalogue->scrolls.emplace_back(scroll);
        if (i == 0) catalogue->_nextbots_scroll = scroll;

        // Steps of 190 leave 20 between tabs 170 wide: centres at -360, -170, 20. The fifth ends
        // at 485, inside the panel's half width of 500; a sixth would fall outside.
        const float tabX = -360 + 190 * static_cast<float>(i);
        Button* tab = ui::MakeButton(panel, page.title + "Tab", Place::Centred({0.5f, 1}, {170, 56}, {tabX, -40}),
                                     page.title, i == 0 ? kChosenTab : kTab, 22);
        catalogue->categoryButtons.emplace_back(&tab->Owner());
        auto* tabBadge = tab->Owner().AddComponent<NotificationControllerForCategoryButton>();
        tabBadge->buttons_parent_obj = scroll;
        tabBadge->notification_icon =
            &ui::MakeImage(&tab->Owner(), "Badge", Place::Centred({1, 1}, {18, 18}, {-6, -6}), kBadge)->Owner();
        // The captures are copies and Refs, with nothing referring to page or i, so the page list
        // may be gone by the time of a click.
        tab->onClick.Add([catalogueRef, tabRef = Ref<SceneObject>(&tab->Owner()), index = static_cast<int>(i)] {
            if (ObjectsContainerScript* c = catalogueRef.Get()) {
                c->TurnOnExactPage(index);
                c->HighlightCategoryButton(tabRef.Get());
            }
        });

        for (size_t j = 0; j < page.entries.size(); ++j) {
            const CatalogueEntry& entry = page.entries[j];
            // Centres run -340, -170, 0. Five buttons fit, the fifth ending at 415 of the scroll's
            // half width of 480; a sixth would reach 585.
            const float x = -340 + (kButtonWidth + kButtonGap) * static_cast<float>(j);
            Button* button = ui::MakeButton(scroll, entry.button, Place::Centred({0.5f, 0.5f}, {kButtonWidth, 110}, {x, 0}),
                                            entry.original ? entry.original->name : entry.button, kObjectButton, 20);
            SceneObject* b = &button->Owner();
            catalogue->allObjButtons.emplace_back(b);
            auto* activation = b->AddComponent<ObjButtonActivationScript>();
            activation->isNew = entry.isNew;
            Image* frame = ui::MakeImage(b, "Frame", Place::Fill(), Color(1, 0.8f, 0.2f, 0.35f));
            // The frame fills the whole button, so if it took raycasts it would swallow the clicks
            // meant for the button.
            frame->raycastTarget = false;
            frame->Owner().SetActive(false);
            activation->_highlightFrame = &frame->Owner();
            Image* badge = ui::MakeImage(b, "Badge", Place::Centred({1, 1}, {18, 18}, {-8, -8}), kBadge);
            badge->raycastTarget = false;
            badge->Owner().SetActive(false);
            activation->notification_icon = &badge->Owner();
            // An entry is clicked while the panel is open, so the toggle closes it, after the
            // choice and highlight are set. Without a catalogue the handler returns before
            // toggling.
            button->onClick.Add([catalogueRef, toggle, original = Ref<SceneObject>(entry.original), self = Ref<SceneObject>(b)] {
                ObjectsContainerScript* c = catalogueRef.Get();
                if (!c) return;
                c->SetObjectForSpawn(original.Get());
                c->TurnOnHighlight(self.Get());
                toggle();
            });
            if (entry.rewarded) {
                // The lock fills the button and has its own click handler, so pressing it asks for
                // the ad instead of choosing the object.
                Button* lock = ui::MakeButton(b, "RewardIcon", Place::Fill(), "AD", Color(0.1f, 0.1f, 0.1f, 0.8f), 28);
                auto* reward = b->AddComponent<ObjectButtonRewardManager>();
                reward->isItRewardedObj = true;
                reward->reward_icon = &lock->Owner();
                lock->onClick.Add(Bind(reward, &ObjectButtonRewardManager::WatchRewardedAd));
            }
        }
    }
    Button* close = ui::MakeButton(panel, "CloseObjectsContainer", Place::Centred({1, 1}, {56, 56}, {-40, -40}), "X",
                                   Color(0.6f, 0.2f, 0.2f, 1), 26);
    close->onClick.Add(toggle);
    // The panel starts hidden, so the first toggle is the one that opens it.
    panel->SetActive(false);
    rig.ui->ObjectsContainer = panel;

    // Its parent is utilsButtons, not the panel, so it stays reachable while the panel is hidden.
    Button* open = ui::MakeButton(rig.utilsButtons, "BoxButton", Place::Centred({0, 1}, {120, 70}, {80, -220}), "BOX",
                                  kChosenTab, 22);
    open->onClick.Add(toggle);
    auto* boxBadge = open->Owner().AddComponent<BoxButtonNotificationIconManager>();
    boxBadge->object_container = panel;
    boxBadge->notification_icon =
        &ui::MakeImage(&open->Owner(), "Badge", Place::Centred({1, 1}, {18, 18}, {-6, -6}), kBadge)->Owner();
    return catalogue;
}

}  // namespace content
