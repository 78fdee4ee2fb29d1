#pragma once
// The story slides shown once per installation before the first map start. The story object is inactive until
// the start button needs it; each slide covers the ones before it.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class SelectedMapPanelScript;

/// On the story panel.
class StoryTellingScript : public engine::Behaviour<StoryTellingScript> {
public:
    /// Preference key (int): 1 once the story was shown to the end.
    static constexpr const char* kShownKey = "storytelling";

    std::vector<engine::Ref<engine::SceneObject>> slides;  ///< the slides in showing order
    int num_of_slide = -1;                                 ///< index of the slide shown last
    engine::Ref<SelectedMapPanelScript> select_map_panel;  ///< whose scene starts after the story

    /// The start button: starts the map when the story was shown, else activates the story.
    void CheckToShowStoryTelling();
    /// First activation of the story: shows slide 0 while the story was not shown.
    void Awake() override;
    /// Shows the next slide, or after the last one records the story as shown and starts the map.
    void ShowNextSlide();

private:
    void StartMap();
};
