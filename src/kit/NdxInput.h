#pragma once
// Keyboard and mouse as the game reads them: held keys by DirectInput scan code and the
// left button, latched once per frame by PollInput. Two devices feed them, the keyboard and
// mouse on one side and a gamepad on the other; a key is held while either holds it.

#include <array>
#include <cstdint>
#include <functional>

#include "kit/KeyCodes.h"

namespace orvanta {

class NDX_Input {
public:
    enum class Source { Keyboard, Pad };

    bool CreateInput() { return true; }
    void DestroyInput() { ReleaseAll(); }

    // Takes the device state into KeyState and the button fields.
    void PollInput();

    // The device side, fed by the window's events or by an input script.
    void SetKey(int scanCode, bool down, Source source = Source::Keyboard);
    // A key as a device reports it (the window's keys, the pad): a key that goes down and up
    // again before the next poll is let go only after that poll, so the game sees the tap.
    // An input script calls SetKey, where a down and an up in one frame still leave the key up.
    void PressOrRelease(int scanCode, bool down, Source source = Source::Keyboard);
    // Lets go of the tapped keys a poll has seen since they went down; the window calls it
    // before it dispatches, so the release belongs to the frame after the one that saw the tap.
    void HandOnTaps();
    void SetButton(bool down, Source source = Source::Keyboard);
    // The button as a key that clicks presses it: a click let go before a poll has seen it
    // held waits for that poll, as a tapped key does, so a screen that reads the button held
    // sees it.
    void PressOrReleaseButton(bool down, Source source = Source::Keyboard);
    // Everything one device holds counts as released (the pad was unplugged).
    void ReleaseSource(Source source);
    // Everything counts as released (the window lost the keyboard).
    void ReleaseAll();
    // What the devices hold now; the game reads KeyState, as the last poll latched it.
    bool DeviceHolds(int scanCode) const;
    bool ButtonHeld() const { return buttons_[0] || buttons_[1]; }

    // Told of every change of what the game will read: a key or the button going down or up.
    std::function<void(int scanCode, bool down)> OnKeyChange;
    std::function<void(bool down)> OnButtonChange;

    std::array<std::uint8_t, 256> KeyState{};
    bool LeftButtonDown = false;
    // True only in the poll in which the button went down.
    bool LeftButtonPressed = false;

private:
    std::array<std::array<std::uint8_t, 256>, 2> keys_{};
    // Counts the polls, so a tap knows whether one has seen its key down.
    std::uint32_t polls_ = 0;
    std::array<std::array<std::uint32_t, 256>, 2> downAtPoll_{};
    std::array<std::array<bool, 256>, 2> releaseDue_{};
    bool tapsDue_ = false;
    std::array<bool, 2> buttons_{};
    std::array<std::uint32_t, 2> buttonDownAtPoll_{};
    std::array<bool, 2> buttonReleaseDue_{};
    bool wentDown_ = false;
};

}  // namespace orvanta
