// The twelve sound effects, each built from a few synthesiser layers.

#include <array>
#include <cmath>
#include <string_view>

#include "FileOutput.h"
#include "Generators.h"
#include "Synth.h"
#include "WavWriter.h"

namespace assetgen {
namespace {

// Well below full scale: no sample ever clips, and the game mixes several at once.
constexpr double PeakLevel = 0.8;

// Key 69 is 440 Hz, and 12 keys make an octave: key 81 gives 880 Hz, and key 72 about 523 Hz.
double NoteHz(int midiKey) { return 440.0 * std::exp2((midiKey - 69) / 12.0); }

// Game-ending banner: a rising fanfare that settles on a shimmering major chord with a cymbal.
Signal Splash() {
    // The buffer must outlast its layers: the chord ends at 0.38 + 1.40 = 1.78 seconds and the
    // cymbal at 1.68.
    Signal s = Silence(1.8);
    const std::array<int, 4> run = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (std::size_t i = 0; i < run.size(); ++i) {
        // The notes start 0.09 seconds apart but last 0.16, so each one overlaps the next. The
        // fourth starts at 0.27 and ends at 0.43, just after the chord has come in at 0.38.
        AddTone(s, 0.09 * static_cast<double>(i),
                {.wave = Waveform::Square,
                 .startHz = NoteHz(run[i]),
                 .endHz = NoteHz(run[i]),
                 .seconds = 0.16,
                 .gain = 0.30,
                 .duty = 0.3,
                 .lowPassHz = 4000,
                 .envelope = {.attack = 0.004, .halfLife = 0.08, .release = 0.03}});
    }
    for (int key : {72, 76, 79, 84}) {  // C major, C5 to C6
        AddTone(s, 0.38,
                {.wave = Waveform::Saw,
                 .startHz = NoteHz(key),
                 .endHz = NoteHz(key),
                 .seconds = 1.40,
                 .gain = 0.22,
                 .vibratoHz = 5.5,
                 .vibratoDepth = 0.005,
                 .lowPassHz = 2800,
                 .envelope = {.attack = 0.03, .halfLife = 0.55, .release = 0.35}});
    }
    // The cymbal starts together with the chord. Its own short attack marks the moment, while the
    // chord swells more slowly.
    AddNoise(s, 0.38,
             {.seconds = 1.3,
              .gain = 0.35,
              .startHz = 7000,
              .endHz = 5000,
              .q = 0.7,
              .seed = 11,
              .envelope = {.attack = 0.005, .halfLife = 0.25, .release = 0.3}});
    return s;
}

// Hover: a tiny bright tick.
Signal MenuSelect() {
    Signal s = Silence(0.05);
    // The tone fills the whole buffer. With a half-life of 0.012 seconds most of its strength is
    // gone well before the end, which makes it a tick and not a note.
    AddTone(s, 0.0,
            {.wave = Waveform::Square,
             .startHz = 1760,
             .endHz = 1500,
             .seconds = 0.05,
             .gain = 0.6,
             .duty = 0.25,
             .lowPassHz = 6000,
             .envelope = {.attack = 0.001, .halfLife = 0.012, .release = 0.01}});
    return s;
}

// Confirm: two rising notes, B5 then E6.
Signal MenuEnter() {
    Signal s = Silence(0.24);
    AddTone(s, 0.0,
            {.wave = Waveform::Square,
             .startHz = NoteHz(83),
             .endHz = NoteHz(83),
             .seconds = 0.08,
             .gain = 0.4,
             .lowPassHz = 5000,
             .envelope = {.attack = 0.002, .halfLife = 0.05, .release = 0.01}});
    // Starts 0.01 seconds before the first note ends, so the second comes in during the first
    // one's release and no gap is heard. It ends at 0.07 + 0.17 = 0.24, exactly the length of the
    // buffer.
    AddTone(s, 0.07,
            {.wave = Waveform::Square,
             .startHz = NoteHz(88),
             .endHz = NoteHz(88),
             .seconds = 0.17,
             .gain = 0.4,
             .lowPassHz = 5000,
             .envelope = {.attack = 0.002, .halfLife = 0.05, .release = 0.04}});
    return s;
}

// Short glassy pings at pseudo-random times and pitches, for sparkle.
void AddSparkles(Signal& s, NoiseSource& random, int count, double from, double to, double lowHz, double highHz) {
    // Each ping draws its time, its pitch and then its gain from the caller's source. Changing the
    // order or number of draws changes all pings that follow. The signal should reach at least
    // 0.08 seconds beyond the latest start, so that the last ping fits.
    for (int i = 0; i < count; ++i) {
        const double at = random.Uniform(from, to);
        const double hz = random.Uniform(lowHz, highHz);
        AddTone(s, at,
                {.wave = Waveform::Sine,
                 .startHz = hz,
                 .endHz = hz * 1.05,
                 .seconds = 0.08,
                 .gain = random.Uniform(0.08, 0.2),
                 .envelope = {.attack = 0.002, .halfLife = 0.018, .release = 0.02}});
    }
}

// Title zooming in: a rising whoosh with a shimmering chord gliding up under it.
Signal IntroAppear() {
    Signal s = Silence(1.5);
    // Attack and release together take 1.45 of the 1.5 seconds, so the whoosh grows for most of
    // its length and is loudest at about one second.
    AddNoise(s, 0.0,
             {.seconds = 1.5,
              .gain = 0.7,
              .startHz = 250,
              .endHz = 5000,
              .q = 2.5,
              .seed = 21,
              .envelope = {.attack = 1.0, .release = 0.45}});
    // The ratios form a major triad. All three voices climb three octaves, from 220 to 1760 Hz for
    // the lowest, over the same time, so the intervals between them hold throughout the glide.
    for (double ratio : {1.0, 1.25, 1.5}) {
        AddTone(s, 0.0,
                {.wave = Waveform::Sine,
                 .startHz = 220 * ratio,
                 .endHz = 1760 * ratio,
                 .seconds = 1.5,
                 .gain = 0.12,
                 .vibratoHz = 7.0,
                 .vibratoDepth = 0.01,
                 .envelope = {.attack = 0.9, .release = 0.5}});
    }
    NoiseSource random(22);
    // The sparkles come late, when the whoosh is near its loudest. The last can start at 1.4 and
    // ends by 1.48, inside the buffer.
    AddSparkles(s, random, 14, 0.8, 1.4, 2500, 5000);
    return s;
}

// Title breaking into pieces: scattered falling pings and crumbs over a falling swoosh.
Signal IntroDisAppear() {
    Signal s = Silence(1.3);
    // The swoosh starts almost at full strength and falls from 4000 to 300 Hz, the opposite
    // movement to the whoosh in IntroAppear.
    AddNoise(s, 0.0,
             {.seconds = 1.3,
              .gain = 0.35,
              .startHz = 4000,
              .endHz = 300,
              .q = 1.5,
              .seed = 31,
              .envelope = {.attack = 0.02, .halfLife = 0.4, .release = 0.3}});
    NoiseSource random(32);
    for (int i = 0; i < 36; ++i) {
        const double progress = static_cast<double>(i) / 36.0;
        // Squaring the progress crowds the pings at the start: number 18 comes at about 0.275
        // seconds, although half of them have gone by, and the last at about 1.04. The small
        // random shift breaks up the regular spacing.
        const double at = 1.1 * progress * progress + random.Uniform(0.0, 0.03);  // thinning out
        // The pitch drops by two octaves over the run, from 4000 to almost 1000 Hz, and is 2000
        // halfway. The random factor scatters it by up to about a third of an octave either way.
        const double hz = 4000.0 * std::exp2(-2.0 * progress) * random.Uniform(0.8, 1.25);
        AddTone(s, at,
                {.wave = Waveform::Triangle,
                 .startHz = hz,
                 .endHz = hz * 0.8,
                 .seconds = 0.09,
                 .gain = 0.22 * (1.0 - 0.6 * progress),
                 .envelope = {.attack = 0.001, .halfLife = 0.02, .release = 0.02}});
        // Every ping is followed 0.01 seconds later by a crumb of noise an octave lower. The seed
        // changes with i, because a fixed one would start each crumb from the same noise.
        AddNoise(s, at + 0.01,
                 {.seconds = 0.03,
                  .gain = 0.5,
                  .startHz = hz / 2,
                  .endHz = hz / 2,
                  .q = 2.0,
                  .seed = static_cast<std::uint32_t>(100 + i),
                  .envelope = {.attack = 0.001, .release = 0.02}});
    }
    return s;
}

// Pickup: a quick bell arpeggio up an E major chord.
Signal Bonus() {
    Signal s = Silence(0.5);
    const std::array<int, 4> chime = {88, 92, 95, 100};  // E6 G#6 B6 E7
    for (std::size_t i = 0; i < chime.size(); ++i) {
        // The four notes start 0.05 seconds apart and last 0.3, so they ring into one another. The
        // last runs from 0.15 to 0.45, inside the half second of the buffer.
        const double at = 0.05 * static_cast<double>(i);
        const double hz = NoteHz(chime[i]);
        const Envelope ring = {.attack = 0.002, .halfLife = 0.07, .release = 0.05};
        AddTone(s, at,
                {.wave = Waveform::Sine, .startHz = hz, .endHz = hz, .seconds = 0.3, .gain = 0.35, .envelope = ring});
        // A quiet partial at 2.76 times the pitch. The ratio is not a whole number, which gives
        // the tone its metallic, bell-like colour; it stops at 0.12 seconds while the main tone
        // rings on.
        AddTone(s, at,
                {.wave = Waveform::Sine,
                 .startHz = hz * 2.76,
                 .endHz = hz * 2.76,
                 .seconds = 0.12,
                 .gain = 0.08,
                 .envelope = ring});
    }
    return s;
}

// Enemy killed: a snappy downward zap with a burst of noise.
Signal Catch() {
    Signal s = Silence(0.3);
    // The zap falls almost three octaves, from 1400 to 180 Hz, in about a quarter of a second.
    AddTone(s, 0.0,
            {.wave = Waveform::Square,
             .startHz = 1400,
             .endHz = 180,
             .seconds = 0.24,
             .gain = 0.5,
             .lowPassHz = 5000,
             .envelope = {.attack = 0.002, .halfLife = 0.07, .release = 0.04}});
    // The noise lasts only 0.06 seconds and gives the zap a hard start without covering its slide.
    AddNoise(s, 0.0,
             {.seconds = 0.06,
              .gain = 0.8,
              .startHz = 3000,
              .endHz = 1200,
              .q = 1.0,
              .seed = 41,
              .envelope = {.attack = 0.001, .halfLife = 0.02, .release = 0.02}});
    return s;
}

// Dragon dies: a long wobbling slide down, then a soft thump.
Signal Death() {
    Signal s = Silence(1.2);
    // This slide and the one below both fall exactly three octaves in one second, the second an
    // octave under the first. They share the same vibrato as well, so the two are heard as one
    // voice; a change to one should be made to the other.
    AddTone(s, 0.0,
            {.wave = Waveform::Square,
             .startHz = 880,
             .endHz = 110,
             .seconds = 1.0,
             .gain = 0.35,
             .vibratoHz = 9.0,
             .vibratoDepth = 0.06,
             .lowPassHz = 3000,
             .envelope = {.attack = 0.005, .release = 0.25}});
    AddTone(s, 0.0,
            {.wave = Waveform::Triangle,
             .startHz = 440,
             .endHz = 55,
             .seconds = 1.0,
             .gain = 0.3,
             .vibratoHz = 9.0,
             .vibratoDepth = 0.06,
             .envelope = {.attack = 0.005, .release = 0.25}});
    // The thump comes in at 0.95, while the slides are fading out, and ends at 1.2 with the
    // buffer.
    AddTone(s, 0.95,
            {.wave = Waveform::Sine,
             .startHz = 120,
             .endHz = 45,
             .seconds = 0.25,
             .gain = 0.6,
             .envelope = {.attack = 0.003, .halfLife = 0.06, .release = 0.05}});
    return s;
}

// Bubble pop: a fast upward chirp with a tiny click of air.
Signal BubbleBurst() {
    Signal s = Silence(0.14);
    // The chirp rises by more than two octaves in 0.09 seconds, while the half-life of 0.02 lets
    // it die away on the climb.
    AddTone(s, 0.0,
            {.wave = Waveform::Sine,
             .startHz = 500,
             .endHz = 2200,
             .seconds = 0.09,
             .gain = 0.7,
             .envelope = {.attack = 0.001, .halfLife = 0.02, .release = 0.02}});
    // The click is over after 0.02 seconds, so it only sharpens the start of the chirp.
    AddNoise(s, 0.0,
             {.seconds = 0.02,
              .gain = 0.6,
              .startHz = 4000,
              .endHz = 4000,
              .q = 0.7,
              .seed = 51,
              .envelope = {.attack = 0.0005, .release = 0.015}});
    return s;
}

// Fire: a low roar with crackles. It is played back to back, so it fades in and out gently.
Signal Fire() {
    constexpr double Length = 0.8;
    // Both steady layers share this envelope and span the whole buffer, so they fade together at
    // the seam between two repeats.
    const Envelope steady = {.attack = 0.04, .release = 0.04};
    Signal s = Silence(Length);
    // The wobble moves the roar's pitch band up and down by a fraction of an octave, so that the
    // noise does not sound static. The second layer adds a quiet hiss around 6000 Hz.
    AddNoise(s, 0.0,
             {.seconds = Length,
              .gain = 2.5,
              .startHz = 350,
              .endHz = 300,
              .q = 0.6,
              .wobbleHz = 3.0,
              .wobbleOctaves = 0.3,
              .seed = 61,
              .envelope = steady});
    AddNoise(
        s, 0.0,
        {.seconds = Length, .gain = 0.2, .startHz = 6000, .endHz = 6000, .q = 0.5, .seed = 62, .envelope = steady});
    NoiseSource random(63);
    for (int i = 0; i < 28; ++i) {
        // A crackle starts at 0.74 at the latest and lasts at most 0.015 seconds, so it is over by
        // 0.755, before the fade-out begins at 0.76. No crackle is cut off where the sound
        // repeats.
        const double at = random.Uniform(0.03, Length - 0.06);
        const double hz = random.Uniform(1500, 5000);
        AddNoise(s, at,
                 {.seconds = random.Uniform(0.004, 0.015),
                  .gain = random.Uniform(0.5, 1.1),
                  .startHz = hz,
                  .endHz = hz,
                  .q = 1.2,
                  .seed = static_cast<std::uint32_t>(200 + i),
                  .envelope = {.attack = 0.0005, .release = 0.004}});
    }
    return s;
}

// Water: two wobbling bands of noise for the flow, with a few gurgling blips.
Signal Water() {
    constexpr double Length = 0.8;
    const Envelope steady = {.attack = 0.04, .release = 0.04};
    Signal s = Silence(Length);
    // The two bands wobble at 3.0 and 4.7 Hz. Because the rates differ, they drift against each
    // other and the flow does not pulse in one beat.
    AddNoise(s, 0.0,
             {.seconds = Length,
              .gain = 0.7,
              .startHz = 800,
              .endHz = 800,
              .q = 2.0,
              .wobbleHz = 3.0,
              .wobbleOctaves = 0.6,
              .seed = 71,
              .envelope = steady});
    AddNoise(s, 0.0,
             {.seconds = Length,
              .gain = 0.5,
              .startHz = 1800,
              .endHz = 1800,
              .q = 3.0,
              .wobbleHz = 4.7,
              .wobbleOctaves = 0.5,
              .seed = 72,
              .envelope = steady});
    NoiseSource random(73);
    for (int i = 0; i < 10; ++i) {
        // The latest blip starts at 0.72 and ends at 0.765, so it still fits before the end of the
        // buffer.
        const double at = random.Uniform(0.03, Length - 0.08);
        const double hz = random.Uniform(280, 520);
        // Each blip rises to 2.5 times its starting pitch within 0.045 seconds, and this quick
        // rise makes it sound like a bubble.
        AddTone(s, at,
                {.wave = Waveform::Sine,
                 .startHz = hz,
                 .endHz = hz * 2.5,
                 .seconds = 0.045,
                 .gain = 0.25,
                 .envelope = {.attack = 0.003, .halfLife = 0.015, .release = 0.01}});
    }
    return s;
}

// Lightning: a harsh buzzing hum under a sharp zap and electric crackles.
Signal Lightning() {
    constexpr double Length = 0.6;
    Signal s = Silence(Length);
    // The vibrato runs at 43 Hz, too fast to be followed as a change of pitch, so it is heard as
    // roughness. This turns the low tone into a buzz.
    AddTone(s, 0.0,
            {.wave = Waveform::Saw,
             .startHz = 95,
             .endHz = 65,
             .seconds = Length,
             .gain = 0.45,
             .vibratoHz = 43.0,
             .vibratoDepth = 0.25,
             .envelope = {.attack = 0.003, .halfLife = 0.3, .release = 0.05}});
    // The zap covers only the first 0.14 seconds; after that the hum and the crackles carry the
    // sound.
    AddTone(s, 0.0,
            {.wave = Waveform::Square,
             .startHz = 2000,
             .endHz = 300,
             .seconds = 0.14,
             .gain = 0.3,
             .lowPassHz = 7000,
             .envelope = {.attack = 0.001, .halfLife = 0.05, .release = 0.02}});
    NoiseSource random(81);
    for (int i = 0; i < 16; ++i) {
        // With the latest start at 0.55 and a length of at most 0.035, the crackles end by 0.585,
        // inside the buffer.
        const double at = random.Uniform(0.0, Length - 0.05);
        AddNoise(s, at,
                 {.seconds = random.Uniform(0.01, 0.035),
                  .gain = random.Uniform(0.4, 0.9),
                  .startHz = 5000,
                  .endHz = 3000,
                  .q = 0.6,
                  .seed = static_cast<std::uint32_t>(300 + i),
                  .envelope = {.attack = 0.0005, .release = 0.006}});
    }
    return s;
}

// Pairs a file name with the function that builds its signal. The functions take no arguments, so
// a plain function pointer is enough and the table can be constexpr.
struct SoundFile {
    std::string_view name;
    Signal (*make)();
};

// The size has to match the number of entries. One entry too many does not compile, but one too
// few leaves an empty element whose null function pointer WriteSounds would call.
constexpr std::array<SoundFile, 12> SoundFiles = {{
    {"splash.wav", Splash},
    {"menuSelect.wav", MenuSelect},
    {"menuEnter.wav", MenuEnter},
    {"introAppear.wav", IntroAppear},
    {"introDisAppear.wav", IntroDisAppear},
    {"bonus.wav", Bonus},
    {"catch.wav", Catch},
    {"death.wav", Death},
    {"bubbleBurst.wav", BubbleBurst},
    {"fire.wav", Fire},
    {"water.wav", Water},
    {"lightning.wav", Lightning},
}};

}  // namespace

void WriteSounds(const std::filesystem::path& root) {
    for (const SoundFile& sound : SoundFiles) {
        Signal signal = sound.make();
        // Master works on the signal in place and has to run before the encoding, since the levels
        // of the layers are chosen only relative to one another.
        Master(signal, PeakLevel);
        WriteFileAtomically(root / "sounds" / sound.name, EncodeWav16(signal, SampleRate));
    }
}

}  // namespace assetgen
