// When a window's frames are due: vsync trusted only at a measured 60 Hz, a timer that neither
// drifts nor hurries after a stall, and the frame's events taken late before a vsync present.

#include <gtest/gtest.h>

#include <chrono>

#include "kit/FramePacing.h"

namespace orvanta {
namespace {

using Clock = FramePacing::Clock;
using std::chrono::microseconds;

// 1/60 s on the monotonic clock's nanoseconds.
constexpr std::chrono::nanoseconds Frame{16666666};

TEST(FramePacing, TrustsVsyncOnlyWhenThePresentsAreMeasuredSixtyASecond) {
    struct Case {
        double interval, reportedHz;
        FramePacing::Mode mode;
        const char* what;
    };
    const Case cases[] = {
        {1.0 / 60, 60, FramePacing::Mode::Vsync, "a 60 Hz display"},
        {1.0 / 59.94, 59, FramePacing::Mode::Vsync, "59.94 Hz, reported as 59"},
        {1.0 / 60, 0, FramePacing::Mode::Vsync, "60 Hz measured, no rate reported"},
        {1.0 / 60 * 1.009, 0, FramePacing::Mode::Vsync, "within 1%"},
        {1.0 / 60 * 1.011, 0, FramePacing::Mode::Timer, "just beyond 1%"},
        {0.0159, 0, FramePacing::Mode::Timer, "Xvfb: no rate, presents 15.9 ms apart"},
        {1.0 / 120, 120, FramePacing::Mode::Timer, "120 Hz"},
        {1.0 / 144, 144, FramePacing::Mode::Timer, "144 Hz"},
        {1.0 / 50, 50, FramePacing::Mode::Timer, "50 Hz"},
        {1.0 / 60, 120, FramePacing::Mode::Timer, "every other refresh of a 120 Hz display"},
        {0.0067, 0, FramePacing::Mode::Timer, "a present that does not wait"},
    };
    for (const Case& c : cases) EXPECT_EQ(FramePacing::Decide(c.interval, c.reportedHz), c.mode) << c.what;
}

// A display that refreshes every `refresh` from `start`: each frame wakes when the pacing says,
// costs a tenth of a millisecond, and its present returns at the next refresh. Returns when the
// last present returned.
Clock::time_point PresentAtRefresh(FramePacing& pacing, Clock::time_point start, Clock::duration refresh, int count) {
    Clock::time_point at = start;
    for (int i = 0; i < count; ++i) {
        at = std::max(at, pacing.WakeAt());
        pacing.Woke(at);
        at = start + ((at + microseconds(100) - start) / refresh + 1) * refresh;
        pacing.Presented(at);
    }
    return at;
}

TEST(FramePacing, AtSixtyHertzTheFrameRunsJustBeforeItsVsyncPresent) {
    FramePacing pacing(60);
    EXPECT_EQ(pacing.WakeAt(), Clock::time_point{}) << "the first frame runs at once";
    const Clock::time_point last = PresentAtRefresh(pacing, Clock::now(), Frame, FramePacing::MeasuredPresents + 1);
    ASSERT_EQ(pacing.Current(), FramePacing::Mode::Vsync);
    EXPECT_TRUE(pacing.KeepsVsync());
    EXPECT_EQ(pacing.WakeAt() - last, Frame - microseconds(3000));

    // A present that comes back early did not wait for the display: the timer takes over.
    pacing.Woke(pacing.WakeAt());
    pacing.Presented(last + Frame / 2);
    EXPECT_EQ(pacing.Current(), FramePacing::Mode::Timer);
    EXPECT_FALSE(pacing.KeepsVsync());
}

TEST(FramePacing, WithoutATrustedVsyncTheTimerKeepsSixtyASecondAndNeverHurries) {
    struct Case {
        double hz;
        Clock::duration refresh;
        const char* what;
    };
    const Case cases[] = {{0, microseconds(15900), "Xvfb: no rate, presents 15.9 ms apart"},
                          {144, microseconds(6944), "144 Hz"},
                          {120, microseconds(8333), "120 Hz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacing pacing(c.hz);
        Clock::time_point at = PresentAtRefresh(pacing, Clock::now(), c.refresh, FramePacing::MeasuredPresents + 1);
        ASSERT_EQ(pacing.Current(), FramePacing::Mode::Timer);
        EXPECT_EQ(pacing.KeepsVsync(), c.hz > 60) << "vsync only spares tearing on a faster display";
        const Clock::time_point first = pacing.WakeAt();
        for (int i = 0; i < 600; ++i) {
            ASSERT_EQ(pacing.WakeAt(), first + i * Frame) << "no drift, frame " << i;
            at = pacing.WakeAt();
            pacing.Woke(at);
            pacing.Presented(at + microseconds(500));
        }
        // A stall of half a second: the next frame is a frame later, not a catch-up at once.
        const Clock::time_point late = pacing.WakeAt() + std::chrono::milliseconds(500);
        pacing.Woke(late);
        EXPECT_EQ(pacing.WakeAt(), late + Frame);
    }
}

TEST(FramePacing, ARendererThatCannotWaitIsPacedByTheTimerFromTheStart) {
    FramePacing pacing(0, false);
    EXPECT_EQ(pacing.Current(), FramePacing::Mode::Timer);
    const Clock::time_point start = Clock::now();
    pacing.Woke(start);
    pacing.Presented(start + microseconds(300));
    EXPECT_GT(pacing.WakeAt() - start, microseconds(16600));
    EXPECT_LT(pacing.WakeAt() - start, microseconds(16700));
}

}  // namespace
}  // namespace orvanta
