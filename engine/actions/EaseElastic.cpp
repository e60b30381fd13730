/*
 * Holds the period shared by the elastic eases and makes sure it is positive.
 */
#include "engine/actions/EaseElastic.h"

#include "engine/base/Log.h"

namespace hx {

EaseElastic::EaseElastic(ActionInterval* inner, float period) : ActionEase(inner), period_(period) {
    // Written as a negated test so that NaN is replaced too; the curves divide by the period.
    if (!(period_ > 0)) {
        log("Elastic ease: period %g is not positive, using %g", static_cast<double>(period),
            static_cast<double>(kDefaultPeriod));
        period_ = kDefaultPeriod;
    }
}

}  // namespace hx
