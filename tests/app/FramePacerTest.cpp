// The window's frame pacing, on a made-up clock: frames a refresh apart, a rest after a
// quick frame, none after a slow one, and no rush to catch up after a stall.

#include "app/FramePacer.h"

#include <gtest/gtest.h>

using namespace fg;

namespace {

TEST(FramePacerTest, RestsWhatIsLeftOfEachRefresh) {
    FramePacer pacer(framePeriodFor(50));  // 20 ms a frame
    EXPECT_DOUBLE_EQ(pacer.period(), 0.02);
    // The first frame ends at 5 ms and the pacer counts a refresh from there; then frames
    // of 5 ms rest the other 15, and one of 19 ms rests 1.
    EXPECT_NEAR(pacer.restAfterFrame(0.005), 0.020, 1e-9);
    EXPECT_NEAR(pacer.restAfterFrame(0.030), 0.015, 1e-9);
    EXPECT_NEAR(pacer.restAfterFrame(0.050), 0.015, 1e-9);
    EXPECT_NEAR(pacer.restAfterFrame(0.084), 0.001, 1e-9);
}

TEST(FramePacerTest, FramesStartOneRefreshApartWhateverTheyCost) {
    FramePacer pacer(0.02);
    double start = 0;
    for (double work : {0.001, 0.015, 0.004, 0.0199, 0.0}) {
        const double done = start + work;
        const double rest = pacer.restAfterFrame(done);
        const double next = done + rest;
        if (start > 0) {
            EXPECT_NEAR(next - start, 0.02, 1e-9) << "work " << work;
        }
        start = next;
    }
}

TEST(FramePacerTest, ASlowFrameStartsTheCountAfresh) {
    FramePacer pacer(0.02);
    EXPECT_NEAR(pacer.restAfterFrame(0.001), 0.02, 1e-9);
    // A frame that ends 70 ms late: no rest, and no burst of frames to make up for it.
    EXPECT_NEAR(pacer.restAfterFrame(0.1), 0.02, 1e-9);
    EXPECT_NEAR(pacer.restAfterFrame(0.125), 0.015, 1e-9);
}

TEST(FramePacerTest, AnUnknownRefreshRateMeansSixtyFrames) {
    EXPECT_DOUBLE_EQ(framePeriodFor(0), 1.0 / 60);
    EXPECT_DOUBLE_EQ(framePeriodFor(144), 1.0 / 144);
    EXPECT_DOUBLE_EQ(FramePacer(0).period(), 1.0 / 60);
}

}  // namespace
