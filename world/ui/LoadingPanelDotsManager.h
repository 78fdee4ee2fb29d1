#pragma once
// The loading panel's animated label: "Loading", "Loading.", "Loading..", "Loading..." in real time, so it keeps
// going while the time scale is 0 or a scene loads.
// Threading: main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

/// On the loading panel.
class LoadingPanelDotsManager : public engine::Behaviour<LoadingPanelDotsManager> {
public:
    engine::Ref<engine::Text> loadingText;  ///< the label
    std::string LoadingText = "Loading";    ///< the text before the dots

    /// Starts the cycle. It ends with the component (or when the panel is hidden, and starts over when it is
    /// shown again) and skips a label that was destroyed.
    void OnEnable() override;

private:
    engine::Routine Cycle();
    void Show(int dots);
};
