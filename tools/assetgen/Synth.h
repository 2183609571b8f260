#pragma once
// A small additive/subtractive synthesiser for the game's sound effects. Everything is computed
// from parameters and our own seeded noise generator, so every run yields the same samples.

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int SampleRate = 44100;

// Mono samples, nominally within -1..1 once Master has set the level.
using Signal = std::vector<float>;

Signal Silence(double seconds);

// xorshift32: cheap, deterministic and good enough for audio noise.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed);
    double Next();  // white noise, -1..1
    double Uniform(double low, double high);

private:
    std::uint32_t state_;
};

enum class Waveform { Sine, Triangle, Square, Saw };

// One cycle of the waveform; phase in cycles, duty only for Square.
double WaveAt(Waveform wave, double phase, double duty = 0.5);

// Linear attack, then exponential decay (halfLife 0 holds the level), then a linear release
// over the last `release` seconds, so every layer starts and ends at zero.
struct Envelope {
    double attack = 0.005;
    double halfLife = 0.0;
    double release = 0.01;

    double At(double t, double length) const;
};

struct Tone {
    Waveform wave = Waveform::Sine;
    double startHz = 440.0;
    double endHz = 440.0;  // exponential glide from startHz over the whole tone
    double seconds = 0.1;
    double gain = 1.0;
    double duty = 0.5;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
    double lowPassHz = 0.0;     // 0: no filter
    Envelope envelope;
};

// Band-passed noise whose centre glides exponentially and may wobble around the glide.
struct NoiseBand {
    double seconds = 0.1;
    double gain = 1.0;
    double startHz = 1000.0;
    double endHz = 1000.0;
    double q = 1.0;
    double wobbleHz = 0.0;
    double wobbleOctaves = 0.0;
    std::uint32_t seed = 1;
    Envelope envelope;
};

void AddTone(Signal& out, double startSeconds, const Tone& tone);
void AddNoise(Signal& out, double startSeconds, const NoiseBand& band);

// Topology-preserving state-variable filter; stable for cut-offs up to near Nyquist.
class StateVariableFilter {
public:
    struct Outputs {
        double low, band, high;
    };
    void Tune(double cutoffHz, double q);
    Outputs Process(double input);

private:
    double g_ = 0.0, k_ = 1.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Removes DC, applies short fades at both ends against clicks and scales the peak to `peak`.
void Master(Signal& signal, double peak);

}  // namespace assetgen
