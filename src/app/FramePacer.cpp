/*
 * Paces frames by a running due time, so a short oversleep is absorbed instead of pushing later
 * frames back.
 */
#include "app/FramePacer.h"

namespace fg {

double FramePacer::restAfterFrame(double now) {
    if (due_ < 0 || now - due_ > period_) {
        due_ = now;
    }
    due_ += period_;
    const double rest = due_ - now;
    return rest > 0 ? rest : 0;
}

double framePeriodFor(int refreshRate) {
    return refreshRate > 0 ? 1.0 / refreshRate : 1.0 / 60;
}

}  // namespace fg
