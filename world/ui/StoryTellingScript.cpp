/*
 * Puts a row of slides before the first map start, with one stored preference as its memory.
 * CheckToShowStoryTelling starts the map or activates the owner, whose Awake shows the first
 * slide; further ShowNextSlide calls advance it.
 */
#include "world/ui/StoryTellingScript.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "world/ui/SelectedMapPanelScript.h"

void StoryTellingScript::CheckToShowStoryTelling() {
    if (engine::Prefs::GetInt(kShownKey) != 0)
        StartMap();
    else
        Owner().SetActive(true);
}

void StoryTellingScript::Awake() {
    if (engine::Prefs::GetInt(kShownKey) == 0) ShowNextSlide();
}

void StoryTellingScript::ShowNextSlide() {
    // With three slides, next is 0, 1, 2; the fourth call gives 3, stores the flag and starts the
    // map.
    const int next = num_of_slide + 1;
    if (next >= static_cast<int>(slides.size())) {
        engine::Prefs::SetInt(kShownKey, 1);
        StartMap();
        return;
    }
    num_of_slide = next;
    if (engine::SceneObject* slide = slides[static_cast<size_t>(next)].Get()) slide->SetActive(true);
}

void StoryTellingScript::StartMap() {
    if (SelectedMapPanelScript* panel = select_map_panel.Get())
        panel->LoadSelectedScene();
    else
        engine::Log::Warning("StoryTellingScript: no selected-map panel to start");
}
