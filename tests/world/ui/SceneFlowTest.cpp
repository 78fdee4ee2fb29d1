// The way through the scenes: the start scene opens the menu 0.4 s later, objects marked to stay survive loads,
// and a map's scene switcher reloads the map, opens the menu directly or through the start scene, and loads
// only maps by name.
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "monetization/AnalyticsEvents.h"
#include "monetization/PlayTimeReporter.h"
#include "tests/support/EngineTest.h"
#include "world/ui/AddToDontDestroyScript.h"
#include "world/ui/SandboxSceneLoad.h"
#include "world/ui/SceneSwitcher.h"
#include "world/ui/SwitchToMainScene.h"

using namespace engine;

namespace {

struct SentEvent {
    std::string name;
    Json parameters;
};

class SceneFlowTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnalyticsEvents::SetSink([this](std::string_view name, const Json& parameters) {
            events.push_back({std::string(name), parameters});
        });
        SceneManager::SetBuildList({
            {"Start",
             [](Scene& s) {
                 s.CreateObject("Start Switch")->AddComponent<SwitchToMainScene>();
                 s.CreateObject("Kept")->AddComponent<AddToDontDestroyScript>();
                 s.CreateObject("Start Only");
             }},
            {"Menu",
             [](Scene& s) {
                 SceneObject* loading = s.CreateObject("Loading Panel");
                 loading->SetActive(false);
                 s.CreateObject("Sandbox Button")->AddComponent<SandboxSceneLoad>()->_loading_panel = loading;
             }},
            {"Big City", [](Scene& s) { BuildMap(s); }},
            {"Sandbox", [](Scene& s) { BuildMap(s); }},
            {"MiniGame", [](Scene& s) { s.CreateObject("Board"); }},
        });
    }
    void TearDown() override {
        AnalyticsEvents::SetSink({});
        EngineTest::TearDown();
    }

    static void BuildMap(Scene& s) {
        SceneObject* services = s.CreateObject("Scene Services");
        auto* reporter = services->AddComponent<PlayTimeReporter>();
        reporter->_map_name = s.Name();
        auto* switcher = services->AddComponent<SceneSwitcher>();
        switcher->play_time_reporter = reporter;
        switcher->map_scenes = {"Big City", "Sandbox", "Lost Map"};
    }

    static std::string Active() { return SceneManager::ActiveScene().Name(); }
    static SceneSwitcher& Switcher() { return *FindObjectOfType<SceneSwitcher>(); }

    std::vector<SentEvent> events;
};

// Frames of several lengths: the menu comes with the first frame that reaches 0.4 s of game time.
TEST_F(SceneFlowTest, StartSceneOpensTheMenuAfterFourTenthsOfASecondEvenWhenTimeWasFrozen) {
    for (float delta : {0.02f, 0.05f, 0.1f, 0.25f}) {
        SCOPED_TRACE(delta);
        Time::SetTimeScale(0);  // a death froze the game before going back to the start scene
        SceneManager::LoadNow(0);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        const double opened = Time::GameTime();
        while (Time::GameTime() + delta < opened + SwitchToMainScene::kMenuDelay - Time::kTimeEpsilon) {
            Engine::Frame(delta);
            ASSERT_EQ(Active(), "Start");
        }
        Engine::Frame(delta);
        EXPECT_EQ(Active(), "Menu");
        EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), 1);
    }
}

TEST_F(SceneFlowTest, MarkedObjectsOutliveSceneLoadsAndTheRestGoes) {
    SceneManager::LoadNow(0);
    Ref<SceneObject> kept = FindObject("Kept");
    Ref<SceneObject> startOnly = FindObject("Start Only");
    ASSERT_TRUE(kept && startOnly);

    Engine::RunFor(0.5f, 0.02f);  // the menu
    ASSERT_EQ(Active(), "Menu");
    EXPECT_TRUE(kept);
    EXPECT_EQ(kept->GetScene(), &SceneManager::KeptScene());
    EXPECT_FALSE(startOnly);

    SceneManager::LoadScene("Big City");
    Step();
    ASSERT_EQ(Active(), "Big City");
    EXPECT_TRUE(kept);
    EXPECT_TRUE(kept->ActiveInHierarchy());
}

TEST_F(SceneFlowTest, BackToMenuReportsPlayTimeInTheMapThenPassesThroughTheStartScene) {
    SceneManager::LoadNow(2);
    Step(50);  // one second of play
    Switcher().BackToMenu();
    Switcher().BackToMenu();  // a second press reports nothing more

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "map_playtime");
    ASSERT_TRUE(events[0].parameters.contains("Big City"));
    EXPECT_NEAR(events[0].parameters["Big City"].get<double>(), 50 * 0.02, 1e-4);
    EXPECT_EQ(Active(), "Big City");  // the load takes effect after the current frame

    Step();
    EXPECT_EQ(Active(), "Start");
    Engine::RunFor(0.3f, 0.02f);
    EXPECT_EQ(Active(), "Start");
    Engine::RunFor(0.12f, 0.02f);
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneFlowTest, ReloadOpensTheMenuDirectly) {
    SceneManager::LoadNow(2);
    Switcher().Reload();
    Step();
    EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneFlowTest, RestartLoadsTheActiveSceneAgainWithTimeRunning) {
    SceneManager::LoadNow(3);
    Ref<SceneSwitcher> before = &Switcher();
    Time::SetTimeScale(0);  // the player died
    before->Restart();
    Engine::Frame(0.02f);  // a load runs at the end of the frame, even with time frozen
    EXPECT_EQ(Active(), "Sandbox");
    EXPECT_FALSE(before);  // a fresh copy of the scene
    EXPECT_TRUE(FindObjectOfType<SceneSwitcher>());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SceneFlowTest, LoadNeededSceneLoadsOnlyMapsOfTheBuildList) {
    struct Case {
        const char* name;
        bool loads;
    };
    const Case cases[] = {
        {"Sandbox", true},    {"Big City", true},
        {"Menu", false},      // not a map: the loader would erase and register into a scene without a registry
        {"Start", false},     {"MiniGame", false},  // in the build list, not a map
        {"Lost Map", false},  // listed as a map but not built
        {"", false},          {"big city", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::LoadNow(2);
        Log::Capture log;
        EXPECT_EQ(Switcher().LoadNeededScene(c.name), c.loads);
        EXPECT_EQ(SceneManager::LoadPending(), c.loads);
        EXPECT_EQ(log.ContainsPart("is not a map scene"), !c.loads);
        Step();
        EXPECT_EQ(Active(), c.loads ? std::string(c.name) : std::string("Big City"));
    }
}

TEST_F(SceneFlowTest, SandboxButtonShowsTheLoadingPanelAndLoadsSandboxAfterSevenHundredthsOfASecond) {
    SceneManager::LoadNow(1);
    Ref<SceneObject> loading = FindObjectOfType<SandboxSceneLoad>()->_loading_panel;
    FindObjectOfType<SandboxSceneLoad>()->LoadSelectedScene();
    EXPECT_TRUE(loading->ActiveSelf());
    Engine::Frames(6, 0.01f);
    EXPECT_EQ(Active(), "Menu");
    EXPECT_FALSE(SceneManager::LoadPending());
    Engine::Frame(0.01f);
    EXPECT_EQ(Active(), "Sandbox");
}

}  // namespace
