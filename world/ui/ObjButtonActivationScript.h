#pragma once
// An object button of the catalogue: its selection frame and its "new" badge. The badge shows until the button
// is first selected; the preference under the button's object name + "ButtonNewCheck" remembers that it was.
// Threading: main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On each object button.
class ObjButtonActivationScript : public engine::Behaviour<ObjButtonActivationScript> {
public:
    static constexpr const char* kSeenSuffix = "ButtonNewCheck";  ///< appended to the name for the seen key

    engine::Ref<engine::SceneObject> _highlightFrame;     ///< the selection frame
    engine::Ref<engine::SceneObject> notification_icon;   ///< the "new" badge
    bool isNew = false;                                   ///< new in this version of the catalogue

    /// Shows the frame; a new button seen for the first time hides its badge and remembers that.
    void TurnHighLightFrameOn();
    /// Hides the frame.
    void TurnHighLightFrameOff();

    /// The button was seen: its seen key holds 1.
    bool WasSeen() const;
    /// The preference key that says the button was seen.
    std::string SeenKey() const { return Owner().name + kSeenSuffix; }

    /// Shows the badge of a new button not yet seen.
    void Awake() override;
};
