#pragma once
#include "flow/TimedHide.h"

namespace fg {

/// An intro overlay that goes away 3 s after it shows.
class introo : public TimedHide {
    FG_COMPONENT(introo)
public:
    introo() : TimedHide(3.0f) {}
};

}  // namespace fg
