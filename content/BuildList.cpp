#include "content/BuildList.h"

#include "content/PlaceholderScene.h"

namespace content {

std::vector<engine::SceneEntry> BuildList() {
    return {
        {"Start", BuildPlaceholderScene},
    };
}

}  // namespace content
