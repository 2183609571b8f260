#pragma once
// When a window's next frame is due. The game runs 60 frames a second and takes its input just
// before the frame it draws, so the wait comes before the events, never after the present.
// The display's own wait (vsync) is trusted only once the presents are measured 1/60 s apart:
// otherwise the game would run at the display's rate (under Xvfb about 63 Hz, at 120 Hz twice
// as fast), and a timer paces it instead.

#include <chrono>
#include <cstdint>

namespace orvanta {

class FramePacing {
public:
    using Clock = std::chrono::steady_clock;
    enum class Mode {
        Measuring,  // the first presents, with vsync on, timed
        Vsync,      // the present waits for a 60 Hz display: wake just before it is due
        Timer,      // a timer paces every frame
    };

    // The rate the system reports for the display, 0 when it does not know; without vsync at all
    // (a renderer that cannot wait) the timer paces from the start.
    explicit FramePacing(double reportedHz = 0, bool canVsync = true)
        : reportedHz_(reportedHz), mode_(canVsync ? Mode::Measuring : Mode::Timer) {}

    // When the next frame should take its events and run; now or earlier means at once.
    Clock::time_point WakeAt() const;
    // The wait is over and the frame runs.
    void Woke(Clock::time_point now);
    // The frame's present has returned.
    void Presented(Clock::time_point at);

    Mode Current() const { return mode_; }
    // Whether the renderer should keep vsync: where it is trusted, and on a display faster than
    // 60 Hz, where it only spares tearing (a frame then waits at most one refresh).
    bool KeepsVsync() const;
    // The mode the measured presents call for: their median interval in seconds.
    static Mode Decide(double medianInterval, double reportedHz);

    static constexpr double FrameSeconds = 1.0 / 60;
    static constexpr int MeasuredPresents = 24;

private:
    void Measure(Clock::time_point at);

    double reportedHz_;
    Mode mode_;
    bool presented_ = false;
    Clock::time_point lastPresent_{}, deadline_{};
    int intervals_ = 0;
    double measured_[MeasuredPresents] = {};
};

}  // namespace orvanta
