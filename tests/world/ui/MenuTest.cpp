// The menu: map buttons with their "new" badges and selection frames, the selected-map panel, the story shown
// once per installation before the first map start, and the loading panel's label and spinner.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetization/StartSceneButtonRewardManager.h"
#include "tests/support/EngineTest.h"
#include "world/ui/AllMapButtonsManagerScript.h"
#include "world/ui/CircleLoaderRotation.h"
#include "world/ui/LoadingPanelDotsManager.h"
#include "world/ui/MapButtonScript.h"
#include "world/ui/SelectedMapPanelScript.h"
#include "world/ui/StoryTellingScript.h"

using namespace engine;

namespace {

/// What a test's menu holds.
struct MenuRefs {
    // Refs rather than pointers, because tests load other scenes and destroy objects while they
    // still hold these.
    Ref<SelectedMapPanelScript> panel;
    Ref<Image> icon;
    Ref<Text> name;
    Ref<SceneObject> loading;
    Ref<SceneObject> rewardOverlay;
    Ref<AllMapButtonsManagerScript> buttons;
    Ref<StoryTellingScript> story;
    std::vector<Ref<SceneObject>> slides;
};

/// One map button of the test menu.
struct ButtonSpec {
    std::string mapName;
    std::string sceneName;
    // Both flags are off unless given, so a spec of two names is an old map without a reward.
    bool isNew = false;
    bool rewarded = false;
    bool badgeActive = false;  // as the scene authors it
};

class MenuTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Stored values outlive a test. A leftover story or badge key would change what the next
        // menu shows.
        Prefs::DeleteAll();
        // Maps can be opened only by the names listed here; the test of a missing map depends on
        // "Nowhere" not being among them.
        SceneManager::SetBuildList({{"Start", nullptr}, {"Menu", nullptr}, {"City", nullptr}, {"Cliff", nullptr}});
    }

    /// Builds the menu as its own scene: objects wake after the whole menu is built, as a loaded scene does.
    void BuildMenu(const std::vector<ButtonSpec>& specs, int slideCount = 2) {
        SceneManager::LoadNow("Menu", [&](Scene& s) {
            SceneObject* panelObject = s.CreateObject("Selected Map");
            auto* panel = panelObject->AddComponent<SelectedMapPanelScript>();
            // The map that opens when a test starts without choosing one.
            panel->_scene_name = "City";

            SceneObject* icon = SceneObject::Create("Icon", &panelObject->transform);
            icon->AddComponent<RectTransform>();
            panel->_map_icon = icon->AddComponent<Image>();
            SceneObject* label = SceneObject::Create("Name", &panelObject->transform);
            label->AddComponent<RectTransform>();
            panel->map_name_text = label->AddComponent<Text>();

            SceneObject* loading = s.CreateObject("Loading Panel");
            // Hidden at first, so a visible loading panel tells the tests that a map start has
            // begun.
            loading->SetActive(false);
            panel->_loading_panel = loading;

            SceneObject* start = SceneObject::Create("Start Button", &panelObject->transform);
            auto* reward = start->AddComponent<StartSceneButtonRewardManager>();
            SceneObject* overlay = SceneObject::Create("Reward Overlay", &start->transform);
            overlay->SetActive(false);
            reward->reward_icon = overlay;
            panel->start_button_reward_man = reward;

            SceneObject* list = s.CreateObject("Map Buttons");
            // Buttons are created in the order of the specs, so Button(1) belongs to the second
            // entry.
            for (const ButtonSpec& entry : specs) {
                SceneObject* b = SceneObject::Create(entry.mapName + " Button", &list->transform);
                auto* button = b->AddComponent<MapButtonScript>();
                button->_map_name = entry.mapName;
                button->_scene_name = entry.sceneName;
                button->isItNewMap = entry.isNew;
                button->isItRewardedMap = entry.rewarded;
                button->SelectedMapPanel = panelObject;
                // Every button gets a sprite of its own, so comparing sprites shows whose icon the
                // panel took.
                button->_map_icon = Sprite::Create(std::make_shared<Texture2D>(4, 4));
                // Values unlike a fresh transform's zero position and unit scale, so a panel that
                // failed to copy them is noticed.
                button->selected_map_icon_position = {12, -7};
                button->selected_map_icon_scale = {1.5f, 2, 1};
                SceneObject* badge = SceneObject::Create("New", &b->transform);
                badge->SetActive(entry.badgeActive);
                button->new_icon = badge;
                SceneObject* frame = SceneObject::Create("Glow", &b->transform);
                frame->SetActive(false);
                button->button_glow_frame = frame;
            }
            refs.buttons = list->AddComponent<AllMapButtonsManagerScript>();

            SceneObject* storyObject = s.CreateObject("Story");
            // The story stays hidden until it has to be shown. CheckToShowStoryTelling is
            // therefore called on an inactive object and must not count on its own updates.
            storyObject->SetActive(false);
            auto* story = storyObject->AddComponent<StoryTellingScript>();
            story->select_map_panel = panel;
            // A test may build the menu twice; without this the slides of the first visit would
            // stay in the count.
            refs.slides.clear();
            for (int i = 0; i < slideCount; ++i) {
                SceneObject* slide = SceneObject::Create("Slide " + std::to_string(i), &storyObject->transform);
                slide->SetActive(false);
                story->slides.emplace_back(slide);
                refs.slides.emplace_back(slide);
            }

            refs.panel = panel;
            refs.icon = panel->_map_icon;
            refs.name = panel->map_name_text;
            refs.loading = loading;
            refs.rewardOverlay = overlay;
            refs.story = story;
        });
    }

    // Goes through the manager's own list, so it works only once the manager has woken and
    // collected the buttons. A wrong index throws instead of reading past the end.
    MapButtonScript& Button(int index) {
        return *refs.buttons->map_buttons.at(static_cast<size_t>(index))->GetComponent<MapButtonScript>();
    }
    static std::string Active() { return SceneManager::ActiveScene().Name(); }
    /// Slides shown so far.
    int ShownSlides() const {
        int n = 0;
        // Adds each flag as 0 or 1. ActiveSelf is the slide's own state, so a slide counts as
        // shown even if the story above it is hidden.
        for (const auto& s : refs.slides) n += s->ActiveSelf();
        return n;
    }
    /// Runs past the panel's 0.07 s delay; true when the map scene opened.
    bool MapOpensAfterDelay(const std::string& scene) {
        // Three frames make 0.06 s, just short of the delay, so the menu must still be open. Two
        // more make 0.10 s, by which time the map must have replaced it.
        Engine::Frames(3, 0.02f);
        if (Active() != "Menu") return false;  // too early
        Engine::Frames(2, 0.02f);
        return Active() == scene;
    }

    MenuRefs refs;
};

TEST_F(MenuTest, BadgeShowsOnCreationOnlyForANewMapNeverChosen) {
    struct Case {
        const char* label;
        bool isNew;
        int stored;  // -1: no key
        bool authoredActive;
        bool shown;
    };
    // The stored key counts as "chosen" only when it is exactly 1. Waking can switch a badge on
    // but never off, which is why the two badges authored visible stay visible although the rule
    // would not show them.
    const Case cases[] = {
        {"new, never chosen", true, -1, false, true},
        {"new, chosen before", true, 1, false, false},
        {"new, key holds another number", true, 2, false, true},
        {"not new", false, -1, false, false},
        {"not new, authored visible", false, -1, true, true},  // the scene's own state is kept
        {"chosen before, authored visible", true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Prefs::DeleteAll();
        // The key is the map's name followed by "MapButton". For -1 nothing is written, since a
        // missing key is the case to test.
        if (c.stored >= 0) Prefs::SetInt("Big CityMapButton", c.stored);
        BuildMenu({{"Big City", "City", c.isNew, false, c.authoredActive}});
        EXPECT_EQ(Button(0).new_icon->ActiveSelf(), c.shown);
    }
}

TEST_F(MenuTest, ChoosingAMapFillsThePanelSetsTheRewardOverlayAndRetiresTheBadge) {
    BuildMenu({{"Big City", "City", true}, {"Cliff Run", "Cliff", true, true}});
    EXPECT_EQ(refs.panel->map_name, "Big City");  // before any choice
    // The badge must be visible beforehand, or its absence after the choice would say nothing.
    ASSERT_TRUE(Button(1).new_icon->ActiveSelf());

    Button(1).SelectNewMap();
    EXPECT_EQ(refs.panel->map_name, "Cliff Run");
    EXPECT_EQ(refs.name->text, "Cliff Run");
    EXPECT_EQ(refs.panel->_scene_name, "Cliff");
    EXPECT_EQ(refs.icon->sprite, Button(1)._map_icon);
    EXPECT_EQ(refs.icon->GetTransform().LocalPosition(), Vector3(12, -7, 0));
    EXPECT_EQ(refs.icon->GetTransform().LocalScale(), Vector3(1.5f, 2, 1));
    EXPECT_TRUE(refs.rewardOverlay->ActiveSelf());
    EXPECT_FALSE(Button(1).new_icon->ActiveSelf());
    // The choice is stored at once, under the chosen map's key; the other map's badge is
    // untouched.
    EXPECT_EQ(Prefs::GetInt("Cliff RunMapButton"), 1);
    EXPECT_TRUE(Button(0).new_icon->ActiveSelf());

    Button(0).SelectNewMap();
    // The overlay is set at each choice, both ways: a map without a reward takes away what the
    // rewarded one turned on.
    EXPECT_FALSE(refs.rewardOverlay->ActiveSelf());
    EXPECT_EQ(refs.panel->_scene_name, "City");

    // Both maps are still marked new, but the stored choices survive the rebuild and keep their
    // badges hidden.
    BuildMenu({{"Big City", "City", true}, {"Cliff Run", "Cliff", true, true}});  // the next visit
    EXPECT_FALSE(Button(0).new_icon->ActiveSelf());
    EXPECT_FALSE(Button(1).new_icon->ActiveSelf());
}

TEST_F(MenuTest, ButtonListHoldsDirectChildrenWithAMapButtonOnceAndHighlightsOne) {
    BuildMenu({{"Big City", "City"}, {"Cliff Run", "Cliff"}});
    // A second pass (as over a list that scene data filled already) adds no duplicates and skips plain children.
    SceneObject* list = &refs.buttons->Owner();
    SceneObject* plain = SceneObject::Create("Decoration", &list->transform);
    // Called by hand to run the collecting again; it ran once already when the menu's scene woke.
    refs.buttons->Awake();
    ASSERT_EQ(refs.buttons->map_buttons.size(), 2u);
    EXPECT_EQ(refs.buttons->map_buttons[0]->name, "Big City Button");
    EXPECT_EQ(refs.buttons->map_buttons[1]->name, "Cliff Run Button");

    SceneObject* second = &Button(1).Owner();
    refs.buttons->HighlightOnlySelectedButton(second);
    // One call does both: it clears the frames of the others and lights the chosen one.
    EXPECT_FALSE(Button(0).button_glow_frame->ActiveSelf());
    EXPECT_TRUE(Button(1).button_glow_frame->ActiveSelf());

    refs.buttons->HighlightOnlySelectedButton(plain);  // not a listed button: every frame goes
    EXPECT_FALSE(Button(0).button_glow_frame->ActiveSelf());
    EXPECT_FALSE(Button(1).button_glow_frame->ActiveSelf());

    // The destroyed button leaves an empty entry at index 0, so the other one keeps index 1.
    // Walking the list has to pass over the gap to reach it.
    DestroyImmediate(&Button(0).Owner());  // a destroyed entry is skipped
    refs.buttons->HighlightOnlySelectedButton(second);
    EXPECT_TRUE(refs.buttons->map_buttons[1]->GetComponent<MapButtonScript>()->button_glow_frame->ActiveSelf());
}

TEST_F(MenuTest, FirstStartShowsEverySlideThenRecordsTheStoryAndOpensTheMap) {
    BuildMenu({{"Big City", "City"}}, 3);
    refs.story->CheckToShowStoryTelling();
    EXPECT_TRUE(refs.story->Owner().ActiveSelf());
    EXPECT_EQ(ShownSlides(), 1);
    EXPECT_TRUE(refs.slides[0]->ActiveSelf());

    // The check showed slide 0, so these two calls bring up slides 1 and 2.
    refs.story->ShowNextSlide();
    refs.story->ShowNextSlide();
    EXPECT_EQ(ShownSlides(), 3);  // earlier slides stay under the later ones
    EXPECT_EQ(refs.story->num_of_slide, 2);
    // The story is not recorded when the last slide appears but when the player moves on from it.
    EXPECT_EQ(Prefs::GetInt("storytelling"), 0);
    EXPECT_FALSE(refs.loading->ActiveSelf());

    // No slide is left, so this call stores the key and starts the map. The slide number stays at
    // 2 and does not run past the end of the list.
    refs.story->ShowNextSlide();
    EXPECT_EQ(Prefs::GetInt("storytelling"), 1);
    EXPECT_EQ(refs.story->num_of_slide, 2);
    EXPECT_TRUE(refs.loading->ActiveSelf());
    EXPECT_TRUE(MapOpensAfterDelay("City"));
}

TEST_F(MenuTest, LaterStartsGoStraightToTheMapWithoutTheStory) {
    Prefs::SetInt("storytelling", 1);
    BuildMenu({{"Big City", "City"}, {"Cliff Run", "Cliff"}});
    // Chooses a map other than the panel's preset City, so that opening "Cliff" shows the choice
    // was used.
    Button(1).SelectNewMap();
    refs.story->CheckToShowStoryTelling();
    EXPECT_FALSE(refs.story->Owner().ActiveSelf());
    EXPECT_EQ(ShownSlides(), 0);
    EXPECT_TRUE(refs.loading->ActiveSelf());
    EXPECT_TRUE(MapOpensAfterDelay("Cliff"));
}

TEST_F(MenuTest, FirstStartWithoutSlidesRecordsTheStoryAndOpensTheMapAtOnce) {
    // With no slide there is nothing for the player to move on from. The check must finish the
    // story itself, or the map would never start.
    BuildMenu({{"Big City", "City"}}, 0);
    refs.story->CheckToShowStoryTelling();
    EXPECT_EQ(Prefs::GetInt("storytelling"), 1);
    EXPECT_TRUE(refs.loading->ActiveSelf());
    EXPECT_TRUE(MapOpensAfterDelay("City"));
}

TEST_F(MenuTest, StoryIsShownOncePerInstallation) {
    BuildMenu({{"Big City", "City"}}, 1);
    refs.story->CheckToShowStoryTelling();
    // The only slide is already showing, so one call ends the story.
    refs.story->ShowNextSlide();
    ASSERT_TRUE(MapOpensAfterDelay("City"));

    // Loads the menu scene anew but leaves the stored values alone, as SetUp does not run again
    // within a test.
    BuildMenu({{"Big City", "City"}}, 1);  // back in the menu
    refs.story->CheckToShowStoryTelling();
    EXPECT_FALSE(refs.story->Owner().ActiveSelf());
    EXPECT_EQ(ShownSlides(), 0);
    EXPECT_TRUE(MapOpensAfterDelay("City"));
}

TEST_F(MenuTest, AMissingMapSceneLeavesTheMenuUsable) {
    BuildMenu({{"Lost", "Nowhere"}});
    // Marks the story as seen, so the check goes straight to the start of the map.
    Prefs::SetInt("storytelling", 1);
    Button(0).SelectNewMap();
    Log::Capture log;
    refs.story->CheckToShowStoryTelling();
    // 0.10 s, longer than the panel's 0.07 s delay, so the start has been tried by then. The
    // loading panel must be taken down again, or it would keep covering the menu.
    Engine::Frames(5, 0.02f);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_FALSE(refs.loading->ActiveSelf());
    EXPECT_TRUE(log.ContainsPart("no scene named 'Nowhere'"));
}

// The label's text over real time, with the game clock frozen: the cycle is 0.5 s, 0.3 s, 0.3 s, 0.5 s.
TEST_F(MenuTest, LoadingLabelCyclesItsDotsInRealTime) {
    SceneObject* panel = SceneObject::Create("Loading Panel");
    // Inactive until the label, its text and the time scale are set, because the cycle starts when
    // the panel shows.
    panel->SetActive(false);
    SceneObject* label = SceneObject::Create("Label", &panel->transform);
    label->AddComponent<RectTransform>();
    auto* dots = panel->AddComponent<LoadingPanelDotsManager>();
    dots->loadingText = label->AddComponent<Text>();
    dots->LoadingText = "Wait";
    // Stops game time, so a cycle that waited on it would stay at its first text for good.
    Time::SetTimeScale(0);
    panel->SetActive(true);

    struct Sample {
        double at;  // real seconds since the panel showed
        const char* text;
    };
    // The text changes 0.5, 0.8 and 1.1 s after the start, and the cycle begins again at 1.6 s. So
    // 2.2 s is 0.6 s into the second round, with one dot, and 3.0 s is 1.4 s into it, with three.
    // Each sample lies at least 0.1 s from a change, two frames of 0.05 s.
    const Sample samples[] = {{0.0, "Wait"},   {0.25, "Wait"},    {0.65, "Wait."}, {0.95, "Wait.."},
                              {1.35, "Wait..."}, {1.85, "Wait"},  {2.2, "Wait."},  {3.0, "Wait..."}};
    const double shown = Time::RealTime();
    // Runs frames until the sample's moment; the tiny tolerance keeps rounding in the added times
    // from costing one frame too many.
    for (const Sample& s : samples) {
        while (Time::RealTime() < shown + s.at - 1e-9) Engine::Frame(0.05f);
        EXPECT_EQ(label->GetComponent<Text>()->text, s.text) << "at " << s.at;
    }
    EXPECT_EQ(Time::GameTime(), 0.0);

    DestroyImmediate(label);  // the cycle goes on without touching it
    // Two seconds, more than a whole cycle of 1.6 s, so each change of the text meets the missing
    // label once.
    Engine::Frames(40, 0.05f);
    const int before = Routines::Count();
    Destroy(panel);
    Step();
    // The cycle was still running without its label, and it ends with the panel: exactly one
    // routine fewer.
    EXPECT_EQ(Routines::Count(), before - 1);
}

TEST_F(MenuTest, SpinnerTurnsAFixedStepPerFrameWhateverTheFrameLength) {
    SceneObject* spinner = SceneObject::Create("Spinner");
    spinner->AddComponent<CircleLoaderRotation>()->rotation_speed = 3;
    // Five frames of 3 degrees make 15, whatever their length. A speed per second would give only
    // about 1.2 degrees over these 0.39 s.
    for (float delta : {0.01f, 0.1f, 0.03f, 0.2f, 0.05f}) Engine::Frame(delta);
    EXPECT_NEAR(spinner->transform.LocalEulerAngles().z, 15.0f, 1e-3f);
    EXPECT_NEAR(spinner->transform.LocalEulerAngles().x, 0.0f, 1e-3f);
}

}  // namespace
