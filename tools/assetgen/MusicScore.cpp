// Our own tune for music/1.mid: 112 bars of 4/4 at 136 beats per minute, 197.6 seconds, so it
// ends just before the game starts it again. Home key F major.
//
//   intro      4  F    bells ring the opening figure over a rolling vibraphone
//   theme     16  F    bouncy square lead, eight bars asking and eight answering
//   chorus    16  F    starts on B flat, long syncopated notes, strings join
//   theme'    16  F    the first eight bars again over a walking bass, a new ending turning to D minor
//   bridge    16  Dm   flute over a half-time beat, closing on F7
//   trio      16  Bb   marimba and bells skip through a tune with rests, side stick and maracas
//   rise       4       brass climbs E flat, F, G while the snare rolls
//   chorus'   16  G    the chorus a tone higher, with bells
//   coda       8  F    G turns minor and falls home to F; one last chord, then a breath before
//                      the tune starts over with the intro in F

#include "MusicScore.h"

namespace assetgen::score {
namespace {

namespace program {
// Program numbers count from 0, so each is one less than in lists that start at 1: the square lead
// listed there as 81 is 80 here.
constexpr int SquareLead = 80, SynthBass = 38, ElectricPiano = 4, StringEnsemble = 48, Vibraphone = 11, MusicBox = 10,
              Flute = 73, Marimba = 12, SynthBrass = 62;
}
namespace drum {
// On the drum channel a key picks an instrument, not a pitch, and these values become the key of
// each DrumLine. The crash has no entry here because sections ask for it with their crash flag.
constexpr int Kick = 36, SideStick = 37, Snare = 38, Clap = 39, ClosedHat = 42, OpenHat = 46, Ride = 51,
              Tambourine = 54, Maracas = 70, LowTom = 45, MidTom = 47, HighTom = 50;
}

// ---- The drum grooves. ----

const DrumBar TomFill = {
    {drum::Kick, "X.....x.X......."},    {drum::Snare, "....X.........xX"},  {drum::ClosedHat, "x.o.x.o........."},
    {drum::HighTom, "........Xx......"}, {drum::MidTom, "..........Xx...."}, {drum::LowTom, "............Xx.."},
};

// Each pattern has 16 characters, one per sixteenth, so the beats fall at indexes 0, 4, 8 and 12.
// The pickup can stay empty because the groove serves only the four-bar intro, which has no eighth
// bar.
const Groove IntroGroove = {
    .main = {{drum::Kick, "X.......X......."}, {drum::ClosedHat, "x.o.x.o.x.o.x.o."}},
    .pickup = {},
    .fill = {{drum::Kick, "X.......X......."},
             {drum::Snare, "........x.x.xXXX"},
             {drum::ClosedHat, "x.o.x.o........."}},
};

// TomFill is copied in here, so it has to be defined above the grooves that use it:
// namespace-scope objects in one source file are constructed in order. In the main bar the closed
// hat leaves index 14 free for the open hat.
const Groove ThemeGroove = {
    .main = {{drum::Kick, "X.....x.X......."},
             {drum::Snare, "....X.......X..."},
             {drum::ClosedHat, "x.o.x.o.x.o.x..."},
             {drum::OpenHat, "..............x."}},
    .pickup = {{drum::Kick, "X.....x.X.....x."},
               {drum::Snare, "....X.......X.ox"},
               {drum::ClosedHat, "x.o.x.o.x.o.x.o."}},
    .fill = TomFill,
};

// The closed hat runs on every sixteenth, but in the pickup it stops after index 11 and leaves the
// last beat to the kick and snare.
const Groove DrivingGroove = {
    .main = {{drum::Kick, "X..x..x.X..x...."},
             {drum::Snare, "....X.......X..."},
             {drum::ClosedHat, "xoxoxoxoxoxoxoxo"}},
    .pickup = {{drum::Kick, "X..x..x.X..x..x."},
               {drum::Snare, "....X.......X.xX"},
               {drum::ClosedHat, "xoxoxoxoxoxo...."}},
    .fill = TomFill,
};

// The kick lands on all four beats. Closed hat (0, 3, 4, 7 and so on) and open hat (2, 6, 10, 14)
// never share a step, which matters if a line is edited, as both belong to one instrument on a
// real kit.
const Groove ChorusGroove = {
    .main = {{drum::Kick, "X...X...X...X..."},
             {drum::Snare, "....X.......X..."},
             {drum::ClosedHat, "x..ox..ox..ox..o"},
             {drum::OpenHat, "..x...x...x...x."},
             {drum::Tambourine, "....x.......x..."}},
    .pickup = {{drum::Kick, "X...X...X...X.x."},
               {drum::Snare, "....X.......X.XX"},
               {drum::ClosedHat, "x..ox..ox..ox..."},
               {drum::OpenHat, "..x...x...x....."}},
    .fill = TomFill,
};

// The main snare strikes once, at index 8, instead of at 4 and 12. That makes the bar feel half as
// fast while the tempo and the bar length stay the same.
const Groove HalfTimeGroove = {
    .main = {{drum::Kick, "X.........x....."}, {drum::Snare, "........X......."}, {drum::Ride, "x.o.x.o.x.o.x.o."}},
    .pickup = {{drum::Kick, "X.........x...x."}, {drum::Snare, "........X.....o."}, {drum::Ride, "x.o.x.o.x.o.x.o."}},
    .fill = {{drum::Kick, "X.........x....."}, {drum::Snare, "........X...xoXx"}, {drum::Ride, "x.o.x.o.x.o....."}},
};

// In the pickup, claps take over from the side stick and add a third stroke at index 14, so the
// phrase ending stands out without a full fill.
const Groove SkippingGroove = {
    .main = {{drum::Kick, "X.....X...X....."},
             {drum::SideStick, "....x.......x..."},
             {drum::Maracas, "xoxoxoxoxoxoxoxo"}},
    .pickup = {{drum::Kick, "X.....X...X...x."}, {drum::Clap, "....X.......X.X."}, {drum::Maracas, "xoxoxoxoxoxoxoxo"}},
    .fill = TomFill,
};

// Used only by the four-bar rise, hence the empty pickup. The snare grows from ghost to normal
// eighths in each main bar, then the fill doubles it to sixteenths, accented in the second half.
const Groove RisingGroove = {
    .main = {{drum::Kick, "X...X...X...X..."}, {drum::Snare, "o.o.o.o.x.x.x.x."}},
    .pickup = {},
    .fill = {{drum::Kick, "X...X...X...X..."}, {drum::Snare, "xxxxxxxxXXXXXXXX"}},
};

// Must stay above FinalGroove, which copies it three times.
const DrumBar FinalHit = {{drum::Kick, "X..............."}, {drum::OpenHat, "X..............."}};
// The closing section is a single bar, both its first and its last, so all three parts are the
// same hit and it doesn't matter which one is picked.
const Groove FinalGroove = {.main = FinalHit, .pickup = FinalHit, .fill = FinalHit};

// ---- Bass figures and comping rhythms, one bar each. ----

constexpr std::string_view StridingBass = "R:2 F:2 O:2 F:2";
// The lengths in each bass figure must add up to 8 eighths, here 3 + 1 + 2 + 2.
constexpr std::string_view BouncingBass = "R:3 O:1 F:2 R:2";
// Letters name chord degrees, not pitches, so one figure fits every chord: over F this walks F A C
// A, over Dm it walks D F A F.
constexpr std::string_view WalkingBass = "R:2 T:2 F:2 T:2";
// The octaves fall on the third and seventh eighths, which are beats 2 and 4, together with the
// snare of ChorusGroove.
constexpr std::string_view PumpingBass = "R:1 R:1 O:1 R:1 R:1 R:1 O:1 F:1";
// Lengths of 3 + 3 + 2 start notes on eighths 0, 3 and 6, across the beat.
constexpr std::string_view SwayingBass = "R:3 F:3 O:2";
constexpr std::string_view SkippingBass = "R:2 R:1 F:1 O:2 F:2";
constexpr std::string_view DrivingBass = "R:1 R:1 R:1 R:1 R:1 R:1 R:1 R:1";
// The rest of 2 gives the final breath. LastChord and the last melody bar also stop after six
// eighths, so change the three together.
constexpr std::string_view LastBass = "R:6 r:2";

// Comping patterns have 8 characters, one per eighth, where the drum patterns have 16.
constexpr std::string_view Offbeats = ".x.x.x.x";
// Strikes on eighths 0, 3 and 6, each one eighth long because dots follow it.
constexpr std::string_view Pushed = "x..x..x.";
// Two strikes of four eighths each, so in a bar with two chords each chord gets its own strike.
constexpr std::string_view HalfNotes = "x---x---";
constexpr std::string_view Backbeats = "..x...x.";
constexpr std::string_view Quarters = "x-x-x-x-";
// The same strikes as Pushed, but held until the next one: lengths 3, 3 and 2 instead of 1, 1 and
// 1.
constexpr std::string_view Syncopated = "x--x--x-";
constexpr std::string_view LastChord = "x-----..";

// ---- The melodies. ----

// The theme's first eight bars end on C, asking; two different second halves answer them.
const std::vector<std::string_view> ThemeOpening = {
    "c5:1 f5:1 a5:2 g5:1 a5:1 c6:2",   "e6:3 d6:1 c6:2 a5:2",
    "bb5:1 a5:1 bb5:1 d6:1 f6:2 d6:2", "c6:3 a5:1 f5:4",
    "g5:1 a5:1 bb5:2 d6:1 c6:1 bb5:2", "c6:1 bb5:1 g5:2 e5:2 c5:2",
    "f5:2 a5:1 c6:1 d6:2 a5:2",        "g5:1 a5:1 bb5:1 a5:1 g5:4",
};
// Needs one bar for each entry of ThemeOpening. In bar 7 the chord changes after four eighths: f5
// a5 c6 (2 + 1 + 1) sit on F, then d6 a5 on Dm.
constexpr std::string_view ThemeOpeningChords = "F | Am | Bb | F | Gm | C | F Dm | Gm C";

// The accidentals follow the chords: db6 in bar 4 is the third of Bbm, f#5 in bar 6 the third of
// D7. The closing c6 e6 lead up to the f6 that opens the chorus.
const std::vector<std::string_view> ThemeHomeward = {
    "c5:1 f5:1 a5:2 g5:1 a5:1 c6:2",
    "e6:3 f6:1 e6:2 c6:2",
    "d6:1 c6:1 bb5:1 c6:1 d6:2 f6:2",
    "db6:2 c6:1 bb5:1 f5:4",
    "c6:2 a5:1 c6:1 f6:3 e6:1",
    "d6:1 c6:1 a5:1 f#5:1 a5:2 d6:2",
    "bb5:2 d6:1 bb5:1 c6:1 e6:1 g6:1 e6:1",
    "f6:4 r:2 c6:1 e6:1",
};
constexpr std::string_view ThemeHomewardChords = "F | Am | Bb | Bbm | F | D7 | Gm C7 | F";

// Ends on A7 with its third, c#6, which pulls to the D minor of the bridge that follows.
const std::vector<std::string_view> ThemeOutward = {
    "bb5:1 d6:1 f6:3 d6:1 c6:1 bb5:1", "c6:2 g5:1 c6:1 e6:2 g6:2",  "a6:3 g6:1 e6:2 c6:2",  "d6:2 f6:1 e6:1 d6:2 a5:2",
    "bb5:2 a5:1 g5:1 f5:2 d6:2",       "c6:2 bb5:1 a5:1 g5:2 e6:2", "d6:3 c6:1 bb5:2 f5:2", "e5:2 g5:1 a5:1 c#6:2 e6:2",
};
constexpr std::string_view ThemeOutwardChords = "Bb | C | Am | Dm | Gm7 | C7 | Bb | A7";

// Played twice, the second time transposed, so an edit here changes both choruses. Bars 9 and 10
// repeat bars 1 and 2.
const std::vector<std::string_view> ChorusMelody = {
    "f6:3 d6:3 bb5:2",      "c6:3 d6:1 e6:2 g6:2",  "e6:3 c6:1 a5:4",           "f5:1 a5:1 d6:1 e6:1 f6:4",
    "f6:3 e6:1 d6:2 bb5:2", "c6:2 e6:2 g6:3 r:1",   "f6:3 e6:1 c6:2 a5:2",      "eb6:2 d6:1 c6:1 a5:2 f5:2",
    "f6:3 d6:3 bb5:2",      "c6:3 d6:1 e6:2 g6:2",  "a5:1 b5:1 c6:2 e6:3 d6:1", "f#6:3 e6:1 d6:2 c6:2",
    "d6:3 c6:1 bb5:2 g5:2", "c6:3 bb5:1 g5:2 e5:2", "f5:2 a5:2 d6:2 f6:2",      "d6:2 bb5:2 g5:2 e5:2",
};
constexpr std::string_view ChorusChords =
    "Bb | C | Am | Dm | Gm7 | C | F | F7 | Bb | C | Am | D7 | Gm | C7 | F Dm | Gm7 C7";

// Takes the first half by value and appends to that copy, so ThemeOpening stays intact for its
// second use. The views point at string literals, so they outlive the vectors.
std::vector<std::string_view> Joined(std::vector<std::string_view> first, const std::vector<std::string_view>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The bar sign between the halves is essential: with only a space, "Gm C" and "F" would become one
// bar of three chords.
std::string Joined(std::string_view first, std::string_view second) {
    return std::string(first) + " | " + std::string(second);
}

}  // namespace

// One entry for each channel from 0 to 9. The four numbers are channel, program, volume and pan;
// all are ints, so a swapped pair still compiles. A pan of 64 is the centre, lower is left and
// higher is right.
std::vector<Instrument> Orchestra() {
    return {
        {"Lead", channel::Lead, program::SquareLead, 92, 64},
        {"Bass", channel::Bass, program::SynthBass, 96, 64},
        {"Keys", channel::Keys, program::ElectricPiano, 72, 44},
        {"Strings", channel::Strings, program::StringEnsemble, 50, 84},
        {"Vibes", channel::Vibes, program::Vibraphone, 68, 96},
        {"Bells", channel::Bells, program::MusicBox, 118, 36},
        {"Flute", channel::Flute, program::Flute, 90, 60},
        {"Marimba", channel::Marimba, program::Marimba, 112, 72},
        {"Brass", channel::Brass, program::SynthBrass, 110, 64},
        {"Drums", channel::Drums, 0, 100, 64},
    };
}

// The sections add up to 112 bars, and 448 beats at 136 per minute last 197.6 seconds; adding or
// removing a bar changes that. Every section needs as many melody bars as chord bars. The groove
// pointers refer to namespace-scope objects, so the returned sections can be copied freely.
std::vector<Section> Composition() {
    using namespace channel;
    // Only "chorus in G" is transposed. Its 2 semitones turn the opening Bb into C, to which the
    // G7 of the rise resolves, and the closing Gm7 C7 into Am7 D7, which leads to the coda's G.
    // The coda is already written at sounding pitch.
    return {
        {"intro",
         {"f6:1 c6:1 a5:1 c6:1 f6:2 r:2", "f6:1 d6:1 a5:1 d6:1 f6:2 r:2", "f6:1 d6:1 bb5:1 d6:1 f6:2 r:2",
          "e6:1 c6:1 g5:1 bb5:1 e6:2 r:2"},
         "F | Dm | Bb | C7",
         {Bells, false, StridingBass, "", false, true, &IntroGroove, false}},
        {"theme",
         Joined(ThemeOpening, ThemeHomeward),
         Joined(ThemeOpeningChords, ThemeHomewardChords),
         {Lead, false, BouncingBass, Offbeats, false, false, &ThemeGroove, true}},
        {"chorus",
         ChorusMelody,
         std::string(ChorusChords),
         {Lead, false, PumpingBass, HalfNotes, true, false, &ChorusGroove, true}},
        {"theme again",
         Joined(ThemeOpening, ThemeOutward),
         Joined(ThemeOpeningChords, ThemeOutwardChords),
         {Lead, true, WalkingBass, Pushed, false, false, &DrivingGroove, true}},
        {"bridge",
         {"d5:2 f5:2 a5:3 g5:1", "bb5:3 a5:1 f5:4", "g5:2 bb5:2 d6:3 c6:1", "c#6:4 a5:2 e5:2", "d5:2 f5:2 a5:3 g5:1",
          "a5:3 c6:1 f6:4", "f6:2 d6:2 bb5:2 g5:2", "e6:3 c#6:1 a5:2 g5:2", "f5:2 bb5:2 d6:3 c6:1",
          "c6:2 e6:2 g6:3 f6:1", "e6:4 c6:2 a5:2", "f5:2 a5:2 d6:4", "bb5:3 a5:1 g5:2 d6:2", "eb6:3 d6:1 bb5:2 g5:2",
          "g5:2 c6:2 e6:3 d6:1", "eb6:2 c6:2 a5:2 f5:2"},
         "Dm | Bb | Gm | A | Dm | F | Gm7 | A7 | Bb | C | Am | Dm | Gm | Eb | C | F7",
         {Flute, false, SwayingBass, "", true, true, &HalfTimeGroove, true}},
        {"trio",
         {"f5:1 bb5:1 r:1 d6:1 r:1 bb5:1 f5:2", "a5:1 c6:1 r:1 f6:1 r:1 c6:1 a5:2",
          "g5:1 bb5:1 d6:1 g6:1 f6:1 d6:1 bb5:2", "g6:2 eb6:1 bb5:1 g5:2 r:2", "d6:1 r:1 d6:1 f6:1 r:1 d6:1 bb5:2",
          "c6:1 r:1 c6:1 a5:1 r:1 f5:1 a5:2", "g5:1 bb5:1 eb6:2 f6:1 eb6:1 c6:2", "d6:3 r:1 f5:1 g5:1 a5:1 bb5:1",
          "d6:2 bb5:1 g5:1 d6:2 g6:2", "eb6:2 bb5:1 g5:1 eb6:2 g6:2", "f6:1 r:1 d6:1 r:1 bb5:1 r:1 f5:2",
          "a5:1 r:1 c6:1 r:1 f6:2 r:2", "g5:1 a5:1 bb5:1 c6:1 d6:2 bb5:2", "c6:1 d6:1 eb6:1 f6:1 g6:2 eb6:2",
          "g6:2 eb6:2 f6:2 eb6:1 c6:1", "d6:2 bb5:1 f5:1 bb5:2 r:2"},
         "Bb | F | Gm | Eb | Bb | F | Eb F | Bb | Gm | Eb | Bb | F | Gm | Cm | Eb F7 | Bb",
         {Marimba, true, SkippingBass, Backbeats, false, false, &SkippingGroove, true}},
        {"rise",
         {"g4:4 bb4:2 eb5:2", "a4:4 c5:2 f5:2", "b4:4 d5:2 g5:2", "g4:1 b4:1 d5:1 f5:1 g5:2 f5:2"},
         "Eb | F | G | G7",
         {Brass, false, DrivingBass, Quarters, true, false, &RisingGroove, true}},
        {"chorus in G",
         ChorusMelody,
         std::string(ChorusChords),
         {Lead, true, PumpingBass, Syncopated, true, false, &ChorusGroove, true},
         2},
        {"coda",
         {"g5:2 b5:2 d6:3 b5:1", "bb5:4 d6:2 f6:2", "e6:3 d6:1 c6:2 bb5:2", "a5:2 c6:2 f6:4", "f6:3 e6:1 d6:2 a5:2",
          "bb5:2 d6:1 c6:1 bb5:2 f6:2", "g6:2 f6:1 d6:1 e6:2 c6:2"},
         "G | Gm7 | C7 | F | Dm | Bb | Gm7 C7",
         {Lead, true, BouncingBass, Offbeats, true, false, &ChorusGroove, true}},
        {"last chord", {"f6:6 r:2"}, "F", {Lead, true, LastBass, LastChord, false, false, &FinalGroove, true}},
    };
}

}  // namespace assetgen::score
