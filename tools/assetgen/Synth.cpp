/*
 * Builds sounds by adding layers into one sample buffer. Each tone or noise layer computes its
 * samples from its own local time, passes them through an optional or sweeping filter, shapes them
 * with its envelope and adds them to what is already there. Layers may overlap and their sum is
 * not limited, so Master belongs after the last layer, when it can level the whole mix.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// Rounds to the nearest sample: 0.002 s is 88.2 and gives 88. Times must not be negative, since
// the result is unsigned.
std::size_t SampleIndex(double seconds) { return static_cast<std::size_t>(std::lround(seconds * SampleRate)); }

// Equal time steps multiply the pitch equally: halfway from 440 to 880 Hz is about 622 Hz, not
// 660. Neither end may be zero.
double Glide(double startHz, double endHz, double fraction) { return startHz * std::pow(endHz / startHz, fraction); }

// Calls render(localSeconds, sampleIndexInOut) for each sample the layer covers.
template <typename Render>
void ForEachSample(Signal& out, double startSeconds, double seconds, Render render) {
    const std::size_t first = SampleIndex(startSeconds);
    const std::size_t count = SampleIndex(seconds);
    // Only ever grows the buffer, so a short layer cannot cut off a longer one.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        out[first + i] += static_cast<float>(render(static_cast<double>(i) / SampleRate));
    }
}

}  // namespace

Signal Silence(double seconds) { return Signal(SampleIndex(seconds), 0.0f); }

// Zero would stay zero through every shift and xor, so that seed is replaced.
NoiseSource::NoiseSource(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

double NoiseSource::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
}

double NoiseSource::Uniform(double low, double high) { return low + (high - low) * (Next() + 1.0) / 2.0; }

double WaveAt(Waveform wave, double phase, double duty) {
    // Wraps any phase into one cycle, negative ones too: -0.25 becomes 0.75. Callers can let the
    // phase keep growing.
    phase -= std::floor(phase);
    switch (wave) {
        case Waveform::Sine: return std::sin(TwoPi * phase);
        case Waveform::Triangle: return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
        case Waveform::Square: return phase < duty ? 1.0 : -1.0;
        case Waveform::Saw: return 2.0 * phase - 1.0;
    }
    return 0.0;
}

double Envelope::At(double t, double length) const {
    const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    // Decay counts from the end of the attack, so the level starts falling from 1 and halves every
    // halfLife seconds.
    const double fall = halfLife > 0.0 && t > attack ? std::exp2(-(t - attack) / halfLife) : 1.0;
    const double end = release > 0.0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    return rise * fall * end;
}

void StateVariableFilter::Tune(double cutoffHz, double q) {
    const double limited = std::clamp(cutoffHz, 10.0, 0.45 * SampleRate);
    // The tangent runs off to infinity at half the sample rate, hence the limit of 0.45 above. The
    // integrator state is left alone, so retuning in mid-sound is possible.
    g_ = std::tan(std::numbers::pi * limited / SampleRate);
    k_ = 1.0 / q;
}

StateVariableFilter::Outputs StateVariableFilter::Process(double input) {
    const double a1 = 1.0 / (1.0 + g_ * (g_ + k_));
    const double a2 = g_ * a1;
    const double a3 = g_ * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Carries the state to the next sample, so Process must run exactly once per sample, in order.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, input - k_ * v1 - v2};
}

void AddTone(Signal& out, double startSeconds, const Tone& tone) {
    double phase = 0.0;
    StateVariableFilter filter;
    if (tone.lowPassHz > 0.0) filter.Tune(tone.lowPassHz, std::numbers::sqrt2 / 2.0);
    ForEachSample(out, startSeconds, tone.seconds, [&](double t) {
        const double vibrato = 1.0 + tone.vibratoDepth * std::sin(TwoPi * tone.vibratoHz * t);
        const double hz = Glide(tone.startHz, tone.endHz, t / tone.seconds) * vibrato;
        double value = WaveAt(tone.wave, phase, tone.duty);
        // Summing the phase step by step keeps the wave continuous while glide and vibrato change
        // the pitch.
        phase += hz / SampleRate;
        if (tone.lowPassHz > 0.0) value = filter.Process(value).low;
        return value * tone.gain * tone.envelope.At(t, tone.seconds);
    });
}

void AddNoise(Signal& out, double startSeconds, const NoiseBand& band) {
    NoiseSource noise(band.seed);
    StateVariableFilter filter;
    ForEachSample(out, startSeconds, band.seconds, [&](double t) {
        // With wobbleOctaves at 1 the centre swings between half and double the glide frequency.
        const double wobble = std::exp2(band.wobbleOctaves * std::sin(TwoPi * band.wobbleHz * t));
        filter.Tune(Glide(band.startHz, band.endHz, t / band.seconds) * wobble, band.q);
        return filter.Process(noise.Next()).band * band.gain * band.envelope.At(t, band.seconds);
    });
}

void Master(Signal& signal, double peak) {
    if (signal.empty()) return;

    // A one-pole high-pass at ~20 Hz takes out any offset the layers left behind.
    const double coefficient = std::exp(-TwoPi * 20.0 / SampleRate);
    double previousIn = 0.0, previousOut = 0.0;
    for (float& sample : signal) {
        const double out = sample - previousIn + coefficient * previousOut;
        // Must keep the unfiltered value, because the sample is overwritten just below.
        previousIn = sample;
        previousOut = out;
        sample = static_cast<float>(out);
    }

    // The quarter limit keeps the fades from overlapping: 100 samples get 25 at each end instead
    // of 88 and 441.
    const std::size_t fadeIn = std::min(signal.size() / 4, SampleIndex(0.002));
    const std::size_t fadeOut = std::min(signal.size() / 4, SampleIndex(0.010));
    for (std::size_t i = 0; i < fadeIn; ++i) signal[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) {
        signal[signal.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    }

    float loudest = 0.0f;
    for (float sample : signal) loudest = std::max(loudest, std::abs(sample));
    // A silent signal has no peak to scale and would divide by zero.
    if (loudest == 0.0f) return;
    const auto scale = static_cast<float>(peak / loudest);
    for (float& sample : signal) sample *= scale;
}

}  // namespace assetgen
