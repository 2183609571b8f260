#pragma once
// The game's one random generator: the runtime's linear congruential generator.

#include <cstdint>

namespace orvanta {

class Random {
public:
    // Seeding sets the state and throws the first number away.
    void Seed(std::uint32_t seed) {
        state_ = seed;
        Next();
    }
    // 0 to 32767.
    int Next() {
        state_ = state_ * 22695477u + 1u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    std::uint32_t State() const { return state_; }
    void SetState(std::uint32_t state) { state_ = state; }

private:
    std::uint32_t state_ = 0;
};

}  // namespace orvanta
