#pragma once
// The frame hook that advances every tween and reactive timer once per frame, in the input phase after the
// input and UI hooks and before Update. It adds itself to the loop on first use. Not for game code.
// Threading: main thread only.

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::detail {

class TweenCore;

class AnimDriver final : public FrameHook {
public:
    /// The hook, added to the frame loop.
    static AnimDriver& Get();

    void Input() override;
    int Order() const override { return kOrder; }

    /// Runs after the input (0) and UI hooks.
    static constexpr int kOrder = 100;

    /// Top-level tweens and sequences in creation order; nested and killed ones are dropped on the next step.
    std::vector<std::shared_ptr<TweenCore>> tweens;
    /// True while the step runs (the list must not shrink then).
    bool stepping = false;

private:
    AnimDriver() = default;
    void StepTweens();
};

}  // namespace engine::detail
