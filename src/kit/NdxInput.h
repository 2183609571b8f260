#pragma once
// Keyboard and mouse as the game reads them: held keys by DirectInput scan code and the
// left button, latched once per frame by PollInput.

#include <array>
#include <cstdint>

namespace orvanta {

class NDX_Input {
public:
    bool CreateInput() { return true; }
    void DestroyInput() { ReleaseAll(); }

    // Takes the device state into KeyState and the button fields.
    void PollInput();

    // The device side, fed by the window's events or by an input script.
    void SetKey(int scanCode, bool down);
    void SetButton(bool down);
    // Everything counts as released (the window lost the keyboard).
    void ReleaseAll();
    bool KeyHeld(int scanCode) const { return scanCode >= 0 && scanCode < 256 && deviceKeys_[scanCode] != 0; }
    bool ButtonHeld() const { return deviceButton_; }

    std::array<std::uint8_t, 256> KeyState{};
    bool LeftButtonDown = false;
    // True only in the poll in which the button went down.
    bool LeftButtonPressed = false;

private:
    std::array<std::uint8_t, 256> deviceKeys_{};
    bool deviceButton_ = false;
    bool wentDown_ = false;
};

}  // namespace orvanta
