/*
 * Maps four scene names to the functions that build them, start scene first, because a scene's
 * position is its build index.
 */
#include "content/BuildList.h"

#include "content/MapScene.h"
#include "content/MenuScene.h"
#include "content/SceneNames.h"
#include "content/StartScene.h"

namespace content {

std::vector<engine::SceneEntry> BuildList() {
    return {
        {kStartScene, BuildStartScene},
        {kMenuScene, BuildMenuScene},
        {kCityScene, BuildCityScene},
        {kSandboxScene, BuildSandboxScene},
    };
}

}  // namespace content
