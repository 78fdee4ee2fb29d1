/*
 * Builds the start menu as one canvas of stacked full-screen layers: the main panel, the map
 * panel, the story and the loading cover. Later children draw over earlier ones, so the order of
 * creation decides what covers what. PLAY and Back go to the controller on the canvas. A map
 * button's script is given the selected-map panel, START on that panel goes through the story
 * script, and SANDBOX uses a loader of its own. References to panels made late are filled in near
 * the end of BuildMenuScene.
 */
#include "content/MenuScene.h"

#include <memory>
#include <string>

#include "content/Pictures.h"
#include "content/SceneNames.h"
#include "content/UiKit.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/MapAdsManager.h"
#include "monetization/StartSceneButtonRewardManager.h"
#include "world/ui/AllMapButtonsManagerScript.h"
#include "world/ui/CircleLoaderRotation.h"
#include "world/ui/LoadingPanelDotsManager.h"
#include "world/ui/MapButtonScript.h"
#include "world/ui/MenuSceneUIcontroller.h"
#include "world/ui/PlatformDependNameChanger.h"
#include "world/ui/SandboxSceneLoad.h"
#include "world/ui/SelectedMapPanelScript.h"
#include "world/ui/StoryTellingScript.h"
#include "world/ui/URLOpener.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

const Color kPanel(0.1f, 0.12f, 0.2f, 1);
const Color kAccent(0.95f, 0.55f, 0.15f, 1);
const Color kButton(0.22f, 0.3f, 0.5f, 1);
const Color kGlow(1.0f, 0.85f, 0.3f, 1);

/// One map of the map panel.
struct MapEntry {
    std::string displayName;
    std::string sceneName;
    std::shared_ptr<Sprite> icon;
    bool isNew;
};

/// The loading panel: a dark cover, the animated label and the spinner. Hidden until a scene loads.
SceneObject* BuildLoadingPanel(SceneObject* canvas) {
    Image* cover = ui::MakeImage(canvas, "Loading Panel", Place::Fill(), Color(0.03f, 0.03f, 0.06f, 1));
    SceneObject* panel = &cover->Owner();
    Text* label = ui::MakeLabel(panel, "Loading Text", Place::At({0.5f, 0.5f}, {400, 60}, {0, -40}), "Loading", 40);
    auto* dots = panel->AddComponent<LoadingPanelDotsManager>();
    dots->loadingText = label;
    Image* spinner = ui::MakeImage(panel, "Spinner", Place::At({0.5f, 0.5f}, {56, 56}, {0, 50}), kAccent);
    spinner->Owner().AddComponent<CircleLoaderRotation>();
    // As a child of the spinner the notch turns with it, and its dark colour makes the rotation
    // visible.
    ui::MakeImage(&spinner->Owner(), "Notch", Place::At({0.5f, 1}, {14, 22}, {0, -6}), kPanel);
    panel->SetActive(false);
    return panel;
}

/// The story: three slides, each covering the one before, and a Next button over them. Inactive until the
/// first map start.
StoryTellingScript* BuildStory(SceneObject* canvas, SelectedMapPanelScript* panel) {
    // The loop below runs three times and takes a caption and a StoryPicture on each turn, so a
    // further slide needs a new caption, a picture for its index and a higher bound.
    static const char* const kCaptions[] = {
        "The city was quiet. Too quiet.",
        "Then the first block fell.",
        "Now every wall can be broken. Go and see.",
    };
    Image* cover = ui::MakeImage(canvas, "Story", Place::Fill(), Color(0, 0, 0, 1));
    SceneObject* storyObject = &cover->Owner();
    auto* story = storyObject->AddComponent<StoryTellingScript>();
    story->select_map_panel = panel;
    for (int i = 0; i < 3; ++i) {
        // Each slide is itself a full-screen button, so a press anywhere on the picture advances
        // the story just as Next does. Object names count from 1 while captions and pictures count
        // from 0.
        Button* slide = ui::MakeButton(storyObject, "Slide " + std::to_string(i + 1), Place::Fill(), "", Color::white);
        slide->GetComponent<Image>()->sprite = StoryPicture(i);
        ui::MakeLabel(&slide->Owner(), "Caption", Place::At({0.5f, 0}, {1100, 80}, {0, 60}), kCaptions[i], 36);
        slide->onClick.Add(Bind(story, &StoryTellingScript::ShowNextSlide));
        slide->Owner().SetActive(false);
        // The list order matches the stacking order, so a later slide can be shown without hiding
        // the one before it.
        story->slides.emplace_back(&slide->Owner());
    }
    Button* next = ui::MakeButton(storyObject, "Next Button", Place::At({1, 0}, {200, 70}, {-130, 50}), "Next", kAccent);
    next->onClick.Add(Bind(story, &StoryTellingScript::ShowNextSlide));
    storyObject->SetActive(false);
    return story;
}

}  // namespace

void BuildMenuScene(Scene& scene) {
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kPanel;

    scene.CreateObject("MapAdsManager")->AddComponent<MapAdsManager>();

    SceneObject* canvas = ui::MakeCanvas(scene, "Canvas");
    // The controller is needed now for binding the buttons, but its two panel fields are filled
    // further down, once both panels exist.
    auto* menu = canvas->AddComponent<MenuSceneUIcontroller>();

    // Main panel.
    SceneObject* main = ui::MakeElement(canvas, "Main Panel", Place::Fill());
    ui::MakeLabel(main, "Title", Place::At({0.5f, 1}, {1000, 120}, {0, -110}), "VOXEL SANDBOX", 80, kAccent);
    Button* play = ui::MakeButton(main, "Play Button", Place::At({0.5f, 0.5f}, {320, 90}, {0, 0}), "PLAY", kAccent, 44);
    play->onClick.Add(Bind(menu, &MenuSceneUIcontroller::PlayButton));
    Button* sandbox = ui::MakeButton(main, "Sandbox Button", Place::At({0.5f, 0.5f}, {320, 70}, {0, -105}), "SANDBOX",
                                     kButton, 32);
    // Starts the sandbox without the map panel or the story. Its loading panel is set at the end,
    // so the loader is not fully wired until the whole function has run.
    auto* sandboxLoad = sandbox->Owner().AddComponent<SandboxSceneLoad>();
    sandbox->onClick.Add(Bind(sandboxLoad, &SandboxSceneLoad::LoadSelectedScene));

    Button* privacy = ui::MakeButton(main, "Privacy Button", Place::At({0, 0}, {220, 44}, {130, 36}), "Privacy", kButton, 22);
    auto* link = privacy->Owner().AddComponent<URLOpener>();
    link->url = "https://voxel-sandbox.example/privacy";
    privacy->onClick.Add(Bind(link, &URLOpener::OpenLink));

    SceneObject* store = ui::MakeElement(main, "Store Label", Place::At({1, 0}, {260, 44}, {-150, 36}));
    auto* platform = store->AddComponent<PlatformDependNameChanger>();
    Text* android = ui::MakeLabel(store, "Android", Place::Fill(), "Get it on your phone", 20);
    Text* ios = ui::MakeLabel(store, "iOS", Place::Fill(), "Download it for your phone", 20);
    // Both labels fill the same rectangle and would overlap if shown together, so both start
    // hidden and the component is given each of them.
    android->Owner().SetActive(false);
    ios->Owner().SetActive(false);
    platform->_android_name = &android->Owner();
    platform->_ios_name = &ios->Owner();

    // Map panel: the map buttons on the left, the selected map on the right.
    SceneObject* maps = ui::MakeElement(canvas, "Map Windows Panel", Place::Fill());
    ui::MakeLabel(maps, "Title", Place::At({0.5f, 1}, {800, 80}, {0, -60}), "CHOOSE A MAP", 52);
    Button* back = ui::MakeButton(maps, "Back Button", Place::At({0, 1}, {160, 60}, {100, -60}), "Back", kButton);
    back->onClick.Add(Bind(menu, &MenuSceneUIcontroller::BackFromMapWindows));

    SceneObject* selectedObject =
        &ui::MakeImage(maps, "Selected Map Panel", Place::At({0.5f, 0.5f}, {460, 380}, {280, -30}),
                       Color(0.16f, 0.19f, 0.3f, 1))
             ->Owner();
    auto* selected = selectedObject->AddComponent<SelectedMapPanelScript>();
    // The panel begins with the city already chosen: scene name, icon and caption are set here to
    // agree, so START has a target before a map button is pressed. The three have to be changed
    // together.
    selected->_scene_name = kCityScene;
    Image* picture = ui::MakeImage(selectedObject, "Map Icon", Place::At({0.5f, 0.5f}, {288, 162}, {0, 75}), Color::white);
    picture->sprite = CityIcon();
    picture->raycastTarget = false;
    selected->_map_icon = picture;
    selected->map_name_text =
        ui::MakeLabel(selectedObject, "Map Name", Place::At({0.5f, 0.5f}, {400, 50}, {0, -40}), "Big City", 36);
    Button* start = ui::MakeButton(selectedObject, "Start Button", Place::At({0.5f, 0}, {260, 70}, {0, 30}), "START",
                                   kAccent, 36);
    auto* reward = start->Owner().AddComponent<StartSceneButtonRewardManager>();
    // The overlay fills the START button, so its dark background covers the caption while it is
    // active. It begins inactive, with the reward script holding it.
    Text* lock = ui::MakeLabel(&start->Owner(), "Reward Overlay", Place::Fill(), "WATCH AD", 30);
    lock->Owner().AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f, 0.85f);
    lock->Owner().SetActive(false);
    reward->reward_icon = &lock->Owner();
    selected->start_button_reward_man = reward;

    SceneObject* list = ui::MakeElement(maps, "Map Buttons", Place::At({0.5f, 0.5f}, {560, 380}, {-300, -30}));
    auto* buttons = list->AddComponent<AllMapButtonsManagerScript>();
    const MapEntry entries[] = {
        {"Big City", kCityScene, CityIcon(), true},
        {"Sandbox", kSandboxScene, SandboxIcon(), false},
    };
    // Each step of 175 leaves 25 between buttons 150 high: the centres fall at 100 and -75. A
    // third would sit at -250, past the list's lower edge at -190, so more maps need another
    // layout.
    float y = 100;
    for (const MapEntry& entry : entries) {
        SceneObject* b = ui::MakeElement(list, entry.displayName + " Map Button", Place::At({0.5f, 0.5f}, {520, 150}, {0, y}));
        y -= 175;
        // Stretched over the button and 16 units larger in each dimension, the frame measures 536
        // by 166 and shows as a rim of 8 around the face, which is made after it and covers the
        // middle.
        Image* glow = ui::MakeImage(b, "Glow Frame", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {16, 16}, {0, 0}}, kGlow);
        glow->Owner().SetActive(false);
        Button* face = ui::MakeButton(b, "Face", Place::Fill(), "", kButton);
        Image* icon = ui::MakeImage(&face->Owner(), "Icon", Place::Centred({0, 0.5f}, {208, 117}, {125, 0}), Color::white);
        icon->sprite = entry.icon;
        icon->raycastTarget = false;
        ui::MakeLabel(&face->Owner(), "Name", Place::Centred({1, 0.5f}, {260, 60}, {-140, 0}), entry.displayName, 34);
        Image* badge = ui::MakeImage(&face->Owner(), "New Icon", Place::At({1, 1}, {90, 36}, {-50, -22}), kAccent);
        ui::MakeLabel(&badge->Owner(), "Text", Place::Fill(), "NEW", 22);
        badge->raycastTarget = false;
        // The badge starts hidden even for a new map; the script receives it together with
        // isItNewMap, so showing it is left to the script.
        badge->Owner().SetActive(false);

        auto* map = b->AddComponent<MapButtonScript>();
        map->_map_icon = entry.icon;
        map->_map_name = entry.displayName;
        map->_scene_name = entry.sceneName;
        map->isItNewMap = entry.isNew;
        map->SelectedMapPanel = selectedObject;
        map->button_glow_frame = &glow->Owner();
        map->new_icon = &badge->Owner();
        // Repeats the Map Icon's offset of (0, 75) in the selected-map panel, so moving the icon
        // there means changing this value too.
        map->selected_map_icon_position = {0, 75};
        map->selected_map_icon_scale = Vector3::one;
        face->onClick.Add(Bind(map, &MapButtonScript::SelectNewMap));
        // A press has two handlers. This one goes to the manager shared by the list and carries
        // this button's object, which tells it which button to highlight.
        face->onClick.Add(Bind(buttons, &AllMapButtonsManagerScript::HighlightOnlySelectedButton, b));
    }
    maps->SetActive(false);

    menu->MainScenePanel = main;
    menu->MapWindowsPanel = maps;

    StoryTellingScript* story = BuildStory(canvas, selected);
    // START is not bound to the selected-map panel directly: the story script stands between and
    // was given that panel, so it can put the slides ahead of the first map start.
    start->onClick.Add(Bind(story, &StoryTellingScript::CheckToShowStoryTelling));

    // Made last so that it covers the menu and the story. Both routes into a map, the selected-map
    // panel and the sandbox loader, share this one cover.
    SceneObject* loading = BuildLoadingPanel(canvas);
    selected->_loading_panel = loading;
    sandboxLoad->_loading_panel = loading;
}

}  // namespace content
