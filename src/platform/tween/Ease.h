#pragma once
// Easing curves for tweens, each the tweeny easing of the same name. Pure functions; any thread.

namespace Tween {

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

// Eased progress at t: exactly 0 for t <= 0 and 1 for t >= 1, so every tween starts and
// ends on its values (tweeny's exponential curves miss them by 2^-10). Back and elastic
// curves leave [0, 1] in between.
double Evaluate(Ease ease, double t);

}  // namespace Tween
