// The death panel closes the save window through the scene's save controller; without a window nothing
// happens.
#include "persistence/JsonSaveLoadController.h"
#include "persistence/SaverWindowManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class SaveWindowOpenerTest : public vs::test::EngineTest {};

TEST_F(SaveWindowOpenerTest, ShowsAndHidesTheLinkedPanel) {
    auto* saves = SceneObject::Create("Saves")->AddComponent<JsonSaveLoadController>();
    saves->OpenSaverWindow(false);  // no window linked: nothing to do

    auto* window = SceneObject::Create("SaveWindow")->AddComponent<SaverWindowManager>();
    SceneObject* panel = SceneObject::Create("ProgressSaver");
    window->_progress_saver_panel = panel;
    saves->saver_window_manager = window;
    saves->OpenSaverWindow(false);
    EXPECT_FALSE(panel->ActiveSelf());
    saves->OpenSaverWindow(true);
    EXPECT_TRUE(panel->ActiveSelf());
}

}  // namespace
