#pragma once
// Keeps a window's frames from coming faster than the display shows them: after each frame
// it says how long to rest before the next one. A still screen then costs a frame's work
// per refresh instead of every core the drawing can have (a software renderer without
// vertical sync would otherwise draw as fast as it can).

namespace fg {

class FramePacer {
public:
    /// `period`: the shortest time between the starts of two frames, in seconds.
    explicit FramePacer(double period) : period_(period > 0 ? period : 1.0 / 60) {}

    double period() const { return period_; }
    /// Called when a frame is done, at `now` seconds of a steady clock: the seconds to
    /// wait before the next frame starts (0 when it is due already). A frame that ran
    /// late by more than a period starts the count afresh rather than rushing to catch up.
    double restAfterFrame(double now);

private:
    double period_;
    double due_ = -1;  // when the next frame may start
};

/// The frame period for a display's refresh rate in Hz; 1/60 s when it is unknown (0).
double framePeriodFor(int refreshRate);

}  // namespace fg
