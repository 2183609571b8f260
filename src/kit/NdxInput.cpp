#include "kit/NdxInput.h"

namespace orvanta {

void NDX_Input::PollInput() {
    KeyState = deviceKeys_;
    LeftButtonDown = deviceButton_;
    // A click that went down and up again between two polls still counts once.
    LeftButtonPressed = wentDown_;
    wentDown_ = false;
}

void NDX_Input::SetKey(int scanCode, bool down) {
    if (scanCode < 0 || scanCode >= 256) return;
    deviceKeys_[scanCode] = down ? 0x80 : 0;
}

void NDX_Input::SetButton(bool down) {
    if (down && !deviceButton_) wentDown_ = true;
    deviceButton_ = down;
}

void NDX_Input::ReleaseAll() {
    deviceKeys_.fill(0);
    deviceButton_ = false;
}

}  // namespace orvanta
