/*
 * Merges the key and button states of two devices into one and holds back a quick release until a
 * poll has seen its press. Device events enter through PressOrRelease and PressOrReleaseButton,
 * which either pass on to SetKey and SetButton or mark the release as due. PollInput latches the
 * merged state and advances polls_, after which HandOnTaps can carry out the due releases. The
 * callbacks fire when the merged state changes, not at the poll.
 */
#include "kit/NdxInput.h"

namespace orvanta {

bool NDX_Input::DeviceHolds(int scanCode) const {
    if (scanCode < 0 || scanCode >= 256) return false;
    return keys_[0][static_cast<std::size_t>(scanCode)] || keys_[1][static_cast<std::size_t>(scanCode)];
}

void NDX_Input::PollInput() {
    // Each device's flag is 0 or 1: a branch-free merge the compiler does many keys at a time.
    for (std::size_t i = 0; i < KeyState.size(); ++i)
        KeyState[i] = static_cast<std::uint8_t>((keys_[0][i] | keys_[1][i]) << 7);
    LeftButtonDown = ButtonHeld();
    // A click that went down and up again between two polls still counts once.
    LeftButtonPressed = wentDown_;
    wentDown_ = false;
    // Presses stamped with the old count now differ from polls_, which is how HandOnTaps knows
    // they were seen.
    ++polls_;
}

void NDX_Input::SetKey(int scanCode, bool down, Source source) {
    if (scanCode <= 0 || scanCode >= 256) return;
    const bool was = DeviceHolds(scanCode);
    keys_[static_cast<std::size_t>(source)][static_cast<std::size_t>(scanCode)] = down ? 1 : 0;
    // A key held on both devices and released on one is still held, so only the second release is
    // reported.
    if (DeviceHolds(scanCode) != was && OnKeyChange) OnKeyChange(scanCode, !was);
}

void NDX_Input::PressOrRelease(int scanCode, bool down, Source source) {
    if (scanCode <= 0 || scanCode >= 256) return;
    const auto device = static_cast<std::size_t>(source), key = static_cast<std::size_t>(scanCode);
    if (down) {
        // Pressed again before its tap was let go: the key has stayed down since the tap.
        releaseDue_[device][key] = false;
        // A repeated down keeps the first stamp: pressed at poll 5 and repeated at poll 7, the key
        // counts as seen and its up goes straight through.
        if (!keys_[device][key]) downAtPoll_[device][key] = polls_;
    } else if (keys_[device][key] && downAtPoll_[device][key] == polls_) {
        releaseDue_[device][key] = true;
        tapsDue_ = true;
        return;
    }
    SetKey(scanCode, down, source);
}

void NDX_Input::PressOrReleaseButton(bool down, Source source) {
    const auto device = static_cast<std::size_t>(source);
    if (down) {
        buttonReleaseDue_[device] = false;
        if (!buttons_[device]) buttonDownAtPoll_[device] = polls_;
    } else if (buttons_[device] && buttonDownAtPoll_[device] == polls_) {
        buttonReleaseDue_[device] = true;
        tapsDue_ = true;
        return;
    }
    SetButton(down, source);
}

void NDX_Input::HandOnTaps() {
    if (!tapsDue_) return;
    // Cleared before the scan and set again for a tap still waiting, so later calls return early
    // once nothing is due.
    tapsDue_ = false;
    for (std::size_t device = 0; device < keys_.size(); ++device) {
        if (buttonReleaseDue_[device]) {
            if (buttonDownAtPoll_[device] == polls_) {
                tapsDue_ = true;
            } else {
                buttonReleaseDue_[device] = false;
                SetButton(false, static_cast<Source>(device));
            }
        }
        for (std::size_t key = 1; key < 256; ++key) {
            if (!releaseDue_[device][key]) continue;
            if (downAtPoll_[device][key] == polls_) {
                tapsDue_ = true;
                continue;
            }
            releaseDue_[device][key] = false;
            SetKey(static_cast<int>(key), false, static_cast<Source>(device));
        }
    }
}

void NDX_Input::SetButton(bool down, Source source) {
    const bool was = ButtonHeld();
    buttons_[static_cast<std::size_t>(source)] = down;
    if (ButtonHeld() == was) return;
    if (!was) wentDown_ = true;
    if (OnButtonChange) OnButtonChange(!was);
}

void NDX_Input::ReleaseSource(Source source) {
    // Due releases are dropped first, as one left behind could later let go of a key SetKey has
    // pressed since.
    releaseDue_[static_cast<std::size_t>(source)] = {};
    buttonReleaseDue_[static_cast<std::size_t>(source)] = false;
    for (int code = 1; code < 256; ++code) SetKey(code, false, source);
    SetButton(false, source);
}

void NDX_Input::ReleaseAll() {
    ReleaseSource(Source::Keyboard);
    ReleaseSource(Source::Pad);
}

}  // namespace orvanta
