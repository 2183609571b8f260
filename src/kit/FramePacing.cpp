#include "kit/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace orvanta {

namespace {

using Duration = FramePacing::Clock::duration;

constexpr Duration PartOfFrame(double part) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(part * FramePacing::FrameSeconds));
}

constexpr Duration Frame = PartOfFrame(1);
// While the presents are timed, one that does not wait still may not run the game fast; a
// 144 Hz display's refresh is longer than this, so a waiting present is timed as it is.
constexpr Duration MeasuringGap = PartOfFrame(0.4);
// With vsync trusted the frame runs this long before its present is due: it costs a tenth of a
// millisecond, the upload and the present a few more.
constexpr Duration VsyncLead = std::chrono::microseconds(3000);
// A trusted present that comes back this soon did not wait for the display after all.
constexpr Duration ShortestVsync = PartOfFrame(0.9);

}  // namespace

FramePacing::Clock::time_point FramePacing::WakeAt() const {
    if (!presented_) return {};
    switch (mode_) {
        case Mode::Measuring: return lastPresent_ + MeasuringGap;
        case Mode::Vsync: return lastPresent_ + Frame - VsyncLead;
        case Mode::Timer: break;
    }
    return deadline_;
}

void FramePacing::Woke(Clock::time_point now) {
    if (mode_ != Mode::Timer) return;
    // A long stall (the window was dragged, the machine was busy) does not make later frames hurry.
    deadline_ = now - deadline_ < 2 * Frame ? deadline_ + Frame : now + Frame;
}

void FramePacing::Presented(Clock::time_point at) {
    if (presented_ && mode_ == Mode::Measuring) Measure(at);
    if (presented_ && mode_ == Mode::Vsync && at - lastPresent_ < ShortestVsync) {
        mode_ = Mode::Timer;
        deadline_ = at + Frame;
    }
    lastPresent_ = at;
    presented_ = true;
}

void FramePacing::Measure(Clock::time_point at) {
    measured_[intervals_++] = std::chrono::duration<double>(at - lastPresent_).count();
    if (intervals_ < MeasuredPresents) return;
    double* middle = measured_ + MeasuredPresents / 2;
    std::nth_element(measured_, middle, measured_ + MeasuredPresents);
    mode_ = Decide(*middle, reportedHz_);
    deadline_ = at + Frame;
}

FramePacing::Mode FramePacing::Decide(double medianInterval, double reportedHz) {
    const bool sixty = std::abs(medianInterval - FrameSeconds) <= 0.01 * FrameSeconds;
    // A 59.94 Hz display is reported as 59 or 60.
    const bool reportedOther = reportedHz > 0 && std::abs(reportedHz - 60) > 1.5;
    return sixty && !reportedOther ? Mode::Vsync : Mode::Timer;
}

bool FramePacing::KeepsVsync() const { return mode_ != Mode::Timer || reportedHz_ > 61; }

}  // namespace orvanta
