#pragma once
// The object catalogue (the "box"): pages chosen by category tabs, the hand-over of a picked template to the
// gravity gun, the selection frames of the object buttons, and the counting and reporting of page openings.
// Threading: main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"

class GravityGun;

/// On the catalogue panel.
class ObjectsContainerScript : public engine::Behaviour<ObjectsContainerScript> {
public:
    std::vector<engine::Ref<engine::SceneObject>> scrolls;          ///< the pages, in tab order
    std::vector<engine::Ref<engine::SceneObject>> allObjButtons;    ///< every object button on every page
    std::vector<engine::Ref<engine::SceneObject>> categoryButtons;  ///< the tabs, each with an image
    engine::Color _colorEnableCategoryButtons = engine::Color::white;  ///< the chosen tab
    engine::Color _colorDisableCategoryButtons = engine::Color::gray;  ///< the other tabs
    engine::Ref<GravityGun> _gravity_gun;           ///< the player's gravity gun, a roster entry under its name
    engine::Ref<engine::SceneObject> _nextbots_scroll;  ///< shown when the panel is created, if asked below
    int _index_of_next_page_after_nextbots = 0;     ///< 1: show `_nextbots_scroll` when the panel is created

    /// Shows the page at `num_of_page` only, then counts and reports the opening.
    void TurnOnExactPage(int num_of_page);
    /// Colours `button` as the chosen tab and every other tab as not chosen.
    void HighlightCategoryButton(engine::SceneObject* button);
    /// Makes the gravity gun the current tool, then gives it `obj_to_spawn`.
    void SetObjectForSpawn(engine::SceneObject* obj_to_spawn);
    /// Shows the frame of `button` (if given) and hides every other button's frame.
    void TurnOnHighlight(engine::SceneObject* button);
    /// Counts one more opening of the mode `name` and reports it like a page opening.
    void BuildModeOpened(std::string_view name);
    /// Reports one opening: the analytics event "box_pages" {name: counter} and a log line; nothing for a
    /// missing or undefined name.
    static void BoxPageOpened(std::string_view name, int counter);

    /// Once, at the panel's first activation: counts the first page's opening and shows the nextbots page.
    void Awake() override;

private:
    void CountPageOpening(const engine::SceneObject& page) const;
};

// Page counters live in the preference store under each page's `BoxPageName.page_name` and persist across
// sessions; a page without that component is shown but neither counted nor reported. An index outside the
// pages is logged and changes nothing.
