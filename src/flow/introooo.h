#pragma once
#include "flow/TimedHide.h"

namespace fg {

/// A second intro overlay that goes away 3 s after it shows.
class introooo : public TimedHide {
    FG_COMPONENT(introooo)
public:
    introooo() : TimedHide(3.0f) {}
};

}  // namespace fg
