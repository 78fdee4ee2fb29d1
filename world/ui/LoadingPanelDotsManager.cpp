/*
 * OnEnable starts an endless coroutine that walks a table of dot counts and rewrites the label at
 * each step.
 */
#include "world/ui/LoadingPanelDotsManager.h"

#include "engine/ui/Text.h"

namespace {

struct Step {
    int dots;
    float seconds;  // real time the step stays on screen
};

// One round lasts 0.5 + 0.3 + 0.3 + 0.5 = 1.6 seconds.
constexpr Step kCycle[] = {{0, 0.5f}, {1, 0.3f}, {2, 0.3f}, {3, 0.5f}};

}  // namespace

void LoadingPanelDotsManager::OnEnable() { StartCoroutine(Cycle()); }

engine::Routine LoadingPanelDotsManager::Cycle() {
    for (;;) {
        for (const Step& step : kCycle) {
            Show(step.dots);
            // The wait hands control back to the engine; without it the endless loop would never
            // return.
            co_await engine::WaitForSecondsRealtime(step.seconds);
        }
    }
}

void LoadingPanelDotsManager::Show(int dots) {
    if (engine::Text* label = loadingText.Get()) label->text = LoadingText + std::string(static_cast<size_t>(dots), '.');
}
