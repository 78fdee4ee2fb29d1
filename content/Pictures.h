#pragma once
// Pictures drawn by code for the menu: the map icons and the story slides' artwork.

#include <memory>

namespace engine {
class Sprite;
}

namespace content {

/// The city map's icon: a skyline at dusk.
std::shared_ptr<engine::Sprite> CityIcon();
/// The sandbox map's icon: a flat field under a grid.
std::shared_ptr<engine::Sprite> SandboxIcon();
/// Artwork of story slide `index` (0..2): the same skyline at three moments.
std::shared_ptr<engine::Sprite> StoryPicture(int index);

}  // namespace content
