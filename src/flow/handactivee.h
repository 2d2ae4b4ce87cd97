#pragma once
#include "flow/TimedHide.h"

namespace fg {

/// The pointing-hand hint, gone 5 s after it shows.
class handactivee : public TimedHide {
    FG_COMPONENT(handactivee)
public:
    handactivee() : TimedHide(5.0f) {}
};

}  // namespace fg
