#pragma once
// Shows the store label of the platform the game runs on. The game ships for Android only, so the Android label
// is the one shown; the iOS label stays as the scene has it.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PlatformDependNameChanger : public engine::Behaviour<PlatformDependNameChanger> {
public:
    engine::Ref<engine::SceneObject> _android_name;  ///< the label shown on Android
    engine::Ref<engine::SceneObject> _ios_name;      ///< the label for iOS; left alone

    /// Activates the Android label.
    void Awake() override;
};
