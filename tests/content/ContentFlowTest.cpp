// The game's own scenes wired together: start-up, the menu's buttons as the scenes bind them, the first-start
// story, and the way back to the menu.
#include <string>

#include "content/BuildList.h"
#include "content/SceneNames.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetization/ADSEventsManager.h"
#include "tests/support/EngineTest.h"
#include "monetization/PlayTimeReporter.h"
#include "world/ui/SceneSwitcher.h"
#include "world/ui/StoryTellingScript.h"

using namespace engine;

namespace {

// Loads scenes from the game's build list into the test engine, finds objects by name, invokes
// their buttons' click events and steps frames until the wanted scene is active. Each test starts
// with an empty preference store, because the new-map icon and the story depend on what earlier
// play saved. LoadNow makes a scene usable at once, while loads asked for through LoadScene or a
// button are awaited by stepping. Expectations read the active scene's name, the panels found by
// name and the saved story flag.
class ContentFlowTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::DeleteAll();
        // Must be set before a test loads by index: LoadNow(0) and LoadNow(1) rely on the order of
        // this list.
        SceneManager::SetBuildList(content::BuildList());
    }

    static std::string Active() { return SceneManager::ActiveScene().Name(); }
    /// Clicks the button on the active object named `name`, as a tap would.
    static void Click(const char* name) {
        // A failed ASSERT returns from Click but not from the calling test, which goes on to its
        // next line.
        SceneObject* o = FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        Button* b = o->GetComponent<Button>();
        // Falls back to a button on a child, so `name` may also be that of the object holding it.
        if (!b) b = o->GetComponentInChildren<Button>();
        ASSERT_NE(b, nullptr) << name;
        b->onClick.Invoke();
    }
    static void RunUntilScene(const char* scene, float limit = 2) {
        // Each turn counts one 0.02 s step, so a limit of 0.5 allows about 25 steps. Running out
        // of time is no failure here; callers check Active() afterwards.
        for (float t = 0; t < limit && Active() != scene; t += 0.02f) Step();
    }
    // Passing true counts inactive managers too, so a disabled duplicate would still show up.
    static int AdManagers() { return static_cast<int>(FindObjectsOfType<ADSEventsManager>(true).size()); }
};

TEST_F(ContentFlowTest, BuildListStartsWithTheStartSceneAndTheMenu) {
    ASSERT_GE(SceneManager::SceneCount(), 4);
    EXPECT_EQ(SceneManager::NameAt(0), content::kStartScene);
    EXPECT_EQ(SceneManager::NameAt(1), "Menu");
    for (const std::string& map : content::MapSceneNames()) EXPECT_GE(SceneManager::IndexOf(map), 2) << map;
}

TEST_F(ContentFlowTest, StartSceneOpensTheMenuAfterFourTenthsOfASecondAndKeepsOneAdManager) {
    SceneManager::LoadNow(0);
    Step(19);  // 0.38 s
    EXPECT_EQ(Active(), content::kStartScene);
    // The twentieth step brings the total to 20 * 0.02 = 0.4 s.
    Step();
    EXPECT_EQ(Active(), "Menu");
    EXPECT_EQ(AdManagers(), 1);

    // Back to the menu from a map passes through the start scene again without a second ad manager.
    SceneManager::LoadScene(content::kCityScene);
    Step();
    ASSERT_EQ(Active(), content::kCityScene);
    FindObjectOfType<SceneSwitcher>()->BackToMenu();
    Step();
    EXPECT_EQ(Active(), content::kStartScene);
    RunUntilScene("Menu");
    EXPECT_EQ(Active(), "Menu");
    EXPECT_EQ(AdManagers(), 1);
}

TEST_F(ContentFlowTest, PlayChooseTheCityAndStartShowsTheStoryOnceThenLoadsTheMap) {
    SceneManager::LoadNow(1);
    Click("Play Button");
    EXPECT_TRUE(FindObject("Map Windows Panel"));
    EXPECT_FALSE(FindObject("Main Panel"));

    EXPECT_NE(FindObject("New Icon"), nullptr);  // the city is new on a fresh install
    Click("Big City Map Button");
    EXPECT_EQ(FindObject("New Icon"), nullptr);
    EXPECT_EQ(FindObject("Map Name")->GetComponent<Text>()->text, "Big City");
    Click("Start Button");
    StoryTellingScript* story = FindObjectOfType<StoryTellingScript>();
    ASSERT_NE(story, nullptr);
    const int slides = static_cast<int>(story->slides.size());
    ASSERT_GT(slides, 0);
    // One click per slide: the click on the last one ends the story, saves the flag and brings up
    // the loading panel.
    for (int i = 0; i < slides; ++i) Click("Next Button");
    EXPECT_EQ(Prefs::GetInt("storytelling"), 1);
    EXPECT_TRUE(FindObject("Loading Panel"));
    RunUntilScene(content::kCityScene, 0.5f);
    EXPECT_EQ(Active(), content::kCityScene);

    // The next start goes straight to the loading panel.
    SceneManager::LoadNow(1);
    Click("Play Button");
    Click("Sandbox Map Button");
    Click("Start Button");
    EXPECT_FALSE(FindObjectOfType<StoryTellingScript>());  // the story stays hidden
    EXPECT_TRUE(FindObject("Loading Panel"));
    RunUntilScene(content::kSandboxScene, 0.5f);
    EXPECT_EQ(Active(), content::kSandboxScene);
}

TEST_F(ContentFlowTest, SandboxButtonLoadsTheSandbox) {
    SceneManager::LoadNow(1);
    Click("Sandbox Button");
    RunUntilScene(content::kSandboxScene, 0.5f);
    EXPECT_EQ(Active(), content::kSandboxScene);
}

TEST_F(ContentFlowTest, EachMapHasOneRegistrySwitcherAndAdFacade) {
    for (const std::string& map : content::MapSceneNames()) {
        SCOPED_TRACE(map);
        SceneManager::LoadNow(SceneManager::IndexOf(map));
        EXPECT_EQ(FindObjectsOfType<SceneSwitcher>().size(), 1u);
        SceneSwitcher* switcher = FindObjectOfType<SceneSwitcher>();
        EXPECT_TRUE(switcher->play_time_reporter);
        EXPECT_TRUE(switcher->IsMapScene(map));
        EXPECT_FALSE(switcher->IsMapScene("Menu"));
        EXPECT_NE(FindWithTag("ground"), nullptr);
    }
}

}  // namespace
