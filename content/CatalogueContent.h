#pragma once
// The object catalogue of a map: its templates (inactive objects under an inactive "Templates" root of the map),
// the catalogue panel with a tab and a page per category, the object buttons bound to the gravity gun, and the
// HUD button that opens the panel, with its "new" badge.
// Threading: main thread only, while the scene is being built.

#include <string>
#include <vector>

struct PlayerRig;
class GravityGun;
class MobsController;
class ObjectsContainerScript;
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace content {

struct VehicleHud;

/// One object button: its object name (also its preference keys), the template it hands to the gun, whether it
/// carries the "new" badge and whether a rewarded ad unlocks it. Only buttons whose feature key gets written (a
/// rewarded ad shown for them) should be new: the HUD's box badge waits for that key.
struct CatalogueEntry {
    std::string button;
    engine::SceneObject* original = nullptr;
    bool isNew = false;
    bool rewarded = false;
};

/// One page of the catalogue with its tab.
struct CataloguePage {
    std::string page_name;  ///< counting and reporting name ("NextBotsPage", ...)
    std::string title;      ///< the tab's caption
    std::vector<CatalogueEntry> entries;
};

/// The catalogue's own templates: a nextbot, an enemy and an ally; a house (new, behind a rewarded ad), a bench
/// and a crate; with the map's driving HUD also a car. Two pages, three with the car.
std::vector<CataloguePage> BuildCatalogueTemplates(engine::Scene& scene, MobsController* registry,
                                                   const VehicleHud* hud = nullptr);

/// Metres above the ground at which a car rests on its wheels; the gravity gun places catalogue cars there.
inline constexpr float kCarRestHeight = 0.85f;

/// The root under which a map keeps its templates (inactive; created on first use).
engine::SceneObject* TemplatesRoot(engine::Scene& scene);

/// The panel (hidden until the HUD button opens it), its pages and tabs, and the HUD button.
ObjectsContainerScript* BuildCatalogue(const PlayerRig& rig, GravityGun* gun, const std::vector<CataloguePage>& pages);

}  // namespace content
