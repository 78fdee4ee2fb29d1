/*
 * Switches catalogue pages, tab colours and selection frames by walking lists of scene references,
 * and passes a picked template on to the gravity gun. Showing a page does not recolour the tabs,
 * so a tab press needs both TurnOnExactPage and HighlightCategoryButton. Page and build-mode
 * openings meet in BoxPageOpened, which reports the number that AnalyticsEvents::Count returned
 * for the name.
 */
#include "world/ui/ObjectsContainerScript.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/io/Json.h"
#include "engine/ui/Image.h"
#include "monetization/AnalyticsEvents.h"
#include "monetization/BoxPageName.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/GravityGun.h"
#include "world/ui/ObjButtonActivationScript.h"

using engine::SceneObject;

void ObjectsContainerScript::Awake() {
    if (!scrolls.empty())
        if (const SceneObject* first = scrolls.front().Get()) CountPageOpening(*first);
    if (_index_of_next_page_after_nextbots == 1)
        if (SceneObject* page = _nextbots_scroll.Get()) page->SetActive(true);
}

void ObjectsContainerScript::CountPageOpening(const SceneObject& page) const {
    const auto* name = page.GetComponent<BoxPageName>();
    if (!name) return;
    BoxPageOpened(name->page_name, AnalyticsEvents::Count(name->page_name));
}

void ObjectsContainerScript::TurnOnExactPage(int num_of_page) {
    // With 5 pages, 0 to 4 pass, while -1 and 5 are refused before anything is hidden.
    if (num_of_page < 0 || num_of_page >= static_cast<int>(scrolls.size())) {
        engine::Log::Warning("Catalogue page {0} does not exist ({1} pages)", num_of_page, scrolls.size());
        return;
    }
    // Hiding every page first means the caller need not know which one was open. Asking for the
    // page already shown counts as another opening.
    for (auto& page : scrolls)
        if (SceneObject* p = page.Get()) p->SetActive(false);
    SceneObject* shown = scrolls[num_of_page].Get();
    if (!shown) return;
    shown->SetActive(true);
    CountPageOpening(*shown);
}

void ObjectsContainerScript::HighlightCategoryButton(SceneObject* button) {
    for (auto& tab : categoryButtons) {
        SceneObject* t = tab.Get();
        if (!t) continue;
        if (auto* image = t->GetComponent<engine::Image>())
            image->color = t == button ? _colorEnableCategoryButtons : _colorDisableCategoryButtons;
    }
}

void ObjectsContainerScript::SetObjectForSpawn(SceneObject* obj_to_spawn) {
    GravityGun* gun = _gravity_gun.Get();
    if (!gun) return;
    // The weapon is selected by the name of the gun's object, so that name has to match its roster
    // entry.
    if (auto* weapons = engine::FindObjectOfType<ChoosingWeapon>(true)) weapons->Switch_Cur_Weapon(gun->Owner().name);
    gun->SetNewObjForSpawn(obj_to_spawn);
}

void ObjectsContainerScript::TurnOnHighlight(SceneObject* button) {
    if (button)
        if (auto* chosen = button->GetComponent<ObjButtonActivationScript>()) chosen->TurnHighLightFrameOn();
    // With a null button no live entry is skipped, so every frame goes off; the map clean-up
    // clears the selection this way.
    for (auto& entry : allObjButtons) {
        SceneObject* other = entry.Get();
        if (!other || other == button) continue;
        if (auto* frame = other->GetComponent<ObjButtonActivationScript>()) frame->TurnHighLightFrameOff();
    }
}

void ObjectsContainerScript::BuildModeOpened(std::string_view name) { BoxPageOpened(name, AnalyticsEvents::Count(name)); }

void ObjectsContainerScript::BoxPageOpened(std::string_view name, int counter) {
    if (name.empty() || name == "Undefined" || name == "undefined") return;
    engine::Json parameters = engine::Json::object();
    // The name itself is the key: a fifth opening of a page named "Cars" sends {"Cars": 5}.
    parameters[std::string(name)] = counter;
    AnalyticsEvents::Send("box_pages", parameters);
    engine::Log::Info("{0}{1}", name, counter);
}
