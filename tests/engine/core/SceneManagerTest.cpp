// The build list, loads taking effect after the frame, and objects kept across loads.
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Scenes are made by builder functions from a build list, and the components in them write their
// waking and destruction into this shared list. Tests request a load, check that nothing has
// changed yet, step one frame and then compare the recorded order and the active scene. Objects
// marked to be kept must come through the switch, while the rest of the old scene is destroyed.
// LoadNow switches without a frame and serves to set the starting scene.
std::vector<std::string> events;

class Marker : public Behaviour<Marker> {
public:
    std::string label;
    void Awake() override { events.push_back(label + ":awake"); }
    void OnDestroy() override { events.push_back(label + ":destroy"); }
};

void Build(Scene& s, const std::string& label) {
    Marker* m = s.CreateObject(label)->AddComponent<Marker>();
    m->label = label;  // set before Awake: scene objects wake once the whole scene is built
}

class SceneManagerTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list outlives each test, so entries left by an earlier one have to go before new
        // scenes are built.
        events.clear();
        // A scene's build index is its position here: Start is 0 and Menu is 1.
        SceneManager::SetBuildList({
            {"Start", [](Scene& s) { Build(s, "start"); }},
            {"Menu", [](Scene& s) { Build(s, "menu"); }},
        });
    }
};

TEST_F(SceneManagerTest, LoadTakesEffectAfterTheFrameAndKeptObjectsSurvive) {
    ASSERT_TRUE(SceneManager::LoadNow(0));
    EXPECT_EQ(events, (std::vector<std::string>{"start:awake"}));
    SceneObject* keeper = SceneObject::Create("keeper");
    Ref<SceneObject> keep(keeper);
    DontDestroyOnLoad(keeper);
    // This reference turns false once its object is destroyed, which shows that the old scene
    // really went away.
    Ref<SceneObject> startObj(FindObject("start"));

    SceneManager::LoadScene("Menu");
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Start");
    events.clear();
    Engine::Frame(0.02f);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Menu");
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), 1);
    // The old scene is torn down before the new one wakes. The keeper carries no Marker and so
    // leaves no entry.
    EXPECT_EQ(events, (std::vector<std::string>{"start:destroy", "menu:awake"}));
    EXPECT_FALSE(startObj);
    EXPECT_TRUE(keep);
    EXPECT_EQ(FindObject("keeper"), keeper);
}

TEST_F(SceneManagerTest, AsyncLoadReportsDoneOnceActive) {
    SceneManager::LoadNow(0);
    auto op = SceneManager::LoadSceneAsync(1);
    int completed = 0;
    op->completed.Add([&] { ++completed; });
    EXPECT_FALSE(op->IsDone());
    Engine::Frame(0.02f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Menu");
}

TEST_F(SceneManagerTest, UnknownScenesAreLoggedAndIgnored) {
    SceneManager::LoadNow(0);
    Log::Capture capture;
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // A refused load hands back an operation that is already done, so code waiting on it does not
    // wait forever.
    EXPECT_TRUE(op->IsDone());
    Engine::Frame(0.02f);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Start");
    // One entry for each refused request: by name, by index and asynchronous.
    EXPECT_EQ(capture.Entries().size(), 3u);
}

}  // namespace

namespace {

TEST_F(SceneManagerTest, ObjectKeptDuringItsSceneBuildWakesAndSurvives) {
    SceneManager::SetBuildList({
        {"Start",
         [](Scene& s) {
             SceneObject* o = s.CreateObject("manager");
             o->AddComponent<Marker>()->label = "manager";
             // Marked while the scene is still being built, before the object has woken. It must
             // still wake exactly once and then outlive the scene.
             DontDestroyOnLoad(o);
         }},
        {"Menu", [](Scene& s) { Build(s, "menu"); }},
    });
    SceneManager::LoadNow(0);
    EXPECT_EQ(events, (std::vector<std::string>{"manager:awake"}));
    SceneManager::LoadScene(1);
    Engine::Frame(0.02f);
    ASSERT_NE(FindObject("manager"), nullptr);
    EXPECT_TRUE(FindObject("manager")->ActiveInHierarchy());
}

}  // namespace
