/*
 * Turns a tween's linear progress into eased progress by running the chosen tweeny curve from 0 to
 * 1, which makes the result a fraction that callers can apply to values of their own type. The end
 * points are settled before any curve is consulted, and the function keeps no state.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

namespace Tween {

double Evaluate(Ease ease, double t) {
    // Clamping comes before the switch so that it holds for each curve: a t of 1.2 gives 1 even
    // for OutElastic, which could otherwise be off its end value.
    if (t <= 0.0) return 0.0;
    if (t >= 1.0) return 1.0;
    using E = tweeny::easing;
    // The curves work in float, so results other than Linear's carry only about seven significant
    // digits.
    const float p = static_cast<float>(t);
    switch (ease) {
        case Ease::Linear: return t;  // exact, so sequences place their callbacks in double precision
        // The float literals also fix the template's value type; integer ends would give integer
        // results and lose the fraction. As examples of the three shapes, at t = 0.5 InQuad gives
        // 0.25 and OutQuad 0.75, while InOutQuad at t = 0.25 gives 0.125.
        case Ease::InSine: return E::sinusoidalIn.run(p, 0.0f, 1.0f);
        case Ease::OutSine: return E::sinusoidalOut.run(p, 0.0f, 1.0f);
        case Ease::InOutSine: return E::sinusoidalInOut.run(p, 0.0f, 1.0f);
        case Ease::InQuad: return E::quadraticIn.run(p, 0.0f, 1.0f);
        case Ease::OutQuad: return E::quadraticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOut.run(p, 0.0f, 1.0f);
        case Ease::InCubic: return E::cubicIn.run(p, 0.0f, 1.0f);
        case Ease::OutCubic: return E::cubicOut.run(p, 0.0f, 1.0f);
        case Ease::InOutCubic: return E::cubicInOut.run(p, 0.0f, 1.0f);
        case Ease::InQuart: return E::quarticIn.run(p, 0.0f, 1.0f);
        case Ease::OutQuart: return E::quarticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutQuart: return E::quarticInOut.run(p, 0.0f, 1.0f);
        case Ease::InQuint: return E::quinticIn.run(p, 0.0f, 1.0f);
        case Ease::OutQuint: return E::quinticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutQuint: return E::quinticInOut.run(p, 0.0f, 1.0f);
        case Ease::InExpo: return E::exponentialIn.run(p, 0.0f, 1.0f);
        case Ease::OutExpo: return E::exponentialOut.run(p, 0.0f, 1.0f);
        case Ease::InOutExpo: return E::exponentialInOut.run(p, 0.0f, 1.0f);
        case Ease::InCirc: return E::circularIn.run(p, 0.0f, 1.0f);
        case Ease::OutCirc: return E::circularOut.run(p, 0.0f, 1.0f);
        case Ease::InOutCirc: return E::circularInOut.run(p, 0.0f, 1.0f);
        // InBack is about -0.088 at t = 0.5, so whatever applies the result must extrapolate and
        // not clamp.
        case Ease::InBack: return E::backIn.run(p, 0.0f, 1.0f);
        case Ease::OutBack: return E::backOut.run(p, 0.0f, 1.0f);
        case Ease::InOutBack: return E::backInOut.run(p, 0.0f, 1.0f);
        case Ease::InElastic: return E::elasticIn.run(p, 0.0f, 1.0f);
        case Ease::OutElastic: return E::elasticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutElastic: return E::elasticInOut.run(p, 0.0f, 1.0f);
        case Ease::InBounce: return E::bounceIn.run(p, 0.0f, 1.0f);
        case Ease::OutBounce: return E::bounceOut.run(p, 0.0f, 1.0f);
        case Ease::InOutBounce: return E::bounceInOut.run(p, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enum, which then plays as linear.
    return t;
}

}  // namespace Tween
