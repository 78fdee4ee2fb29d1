#pragma once
// Easing curves for tweens: a map from linear progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1. Back and
// elastic curves leave [0, 1] in between. Tweens use OutQuad unless told otherwise.

namespace engine {

/// The shape of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Eased progress for linear progress `t` (clamped to [0, 1]).
float EaseValue(Ease ease, float t);

}  // namespace engine
