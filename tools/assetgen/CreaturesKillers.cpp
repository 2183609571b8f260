// The ten monster killers, one per killer level: armed, frowning, heavier than the monsters.

#include <cmath>

#include "CreatureParts.h"

namespace assetgen {

namespace {

const Rgb GunMetal = Hex(0x5A6478);
// Shared by the eyes, lenses and gun lamps of every killer here except Imp and Wizard, which use
// their own yellows and blue.
const Rgb RedLight = Hex(0xFF3A2A);

void Goblin(const Painter& p, const CreaturePose& pose) {
    DrawFeet(p, pose.phase, 25, 16, 37.5, 4.4, 2.5, Hex(0x3A2A22));
    // The absolute value lifts the body twice in a walk cycle, once for each step, by at most 0.8.
    // The feet were drawn through p and stay on the ground; whatever should bob with the body has
    // to go through b.
    const Painter b = p.Translated(0, -0.8 * std::abs(std::sin(pose.phase)));
    const Rgb skin = Hex(0x6ACB3A);
    b.Fill(RoundRect(13, 21, 29, 35, 4), Ball(21, 27, 9, 9, Hex(0x8A5A30)));
    b.Fill(Rect(13, 30, 29, 32), Hex(0x3A2418));
    b.Fill(Polygon({25, 13, 36, 8, 27, 19}), Darker(skin, 0.1));
    b.Fill(Circle(19, 15, 9), Ball(19, 15, 9, 9, skin));
    // The ellipse spans y = 4 to 20, and cutting from 11 down leaves a dome. The brim filled next,
    // from 10 to 12, covers the straight cut.
    b.Fill(Minus(Ellipse(20, 12, 10, 8), Rect(0, 11, 40, 40)), Ball(20, 7, 10, 6, Hex(0x6A7284)));
    b.Fill(Rect(9, 10, 31, 12), Hex(0x4A5060));
    DrawEye(b, 14, 15, 2.4, 2.6, true, RedLight);
    DrawEye(b, 20, 15, 2.4, 2.6, true, RedLight);
    b.Fill(Polygon({9, 15, 11, 17, 10, 20}), skin);
    b.Fill(Capsule(12, 21, 18, 20.5, 0.6), Hex(0x2A3A1A));
    // The gun goes on before the hand, so that the fist at (13, 26) covers the top of the grip.
    DrawBlaster(b, 13, 24, GunMetal, RedLight);
    b.Fill(Circle(13, 26, 2.2), Ball(13, 26, 2.2, 2.2, skin));
}

void KnightBot(const Painter& p, const CreaturePose& pose) {
    const Rgb steel = Hex(0x9AA6BC);
    DrawFeet(p, pose.phase, 26, 16, 38, 5, 2.6, Darker(steel, 0.3));
    const Painter b = p.Translated(0, -0.7 * std::abs(std::sin(pose.phase)));
    // The plume comes before the body because its lower corner at (26, 9) lies inside the helmet
    // and must be hidden by it.
    b.Fill(Polygon({22, 6, 30, 1, 34, 4, 26, 9}), Hex(0xE0302A));
    b.Fill(RoundRect(12, 6, 31, 35, 5), VerticalGradient(6, Lighter(steel, 0.35), 35, Darker(steel, 0.4)));
    b.Fill(Rect(12, 14, 25, 18), Hex(0x1A1A24));
    b.Fill(Rect(13.5, 15, 21, 17), RedLight);
    b.Fill(Rect(12, 21, 31, 22.2), Darker(steel, 0.4));
    b.Fill(Circle(27, 24, 5), Ball(27, 23, 5, 5, steel));
    // arm cannon
    b.Fill(RoundRect(2, 23, 20, 30, 2), VerticalGradient(23, Lighter(GunMetal, 0.4), 30, Darker(GunMetal, 0.4)));
    // This wider band over the front end of the barrel forms the muzzle; it has to follow the
    // barrel to stay visible.
    b.Fill(Rect(0.5, 22, 3.5, 31), Darker(GunMetal, 0.3));
    b.Fill(Circle(17, 26.5, 1.2), RedLight);
}

void SkullBandit(const Painter& p, const CreaturePose& pose) {
    DrawFeet(p, pose.phase, 25, 16, 37.5, 4.4, 2.5, Hex(0x2A2020));
    const Painter b = p.Translated(0, -0.8 * std::abs(std::sin(pose.phase)));
    const Rgb bone = Hex(0xF2EAD4);
    b.Fill(RoundRect(13, 21, 29, 35, 4), VerticalGradient(21, Hex(0x4A3A5A), 35, Hex(0x22182E)));
    b.Fill(Polygon({21, 22, 24, 22, 22.5, 30}), Hex(0xE03030));
    b.Fill(Circle(19, 14, 9), Ball(19, 13, 9, 9, bone));
    b.Fill(RoundRect(13, 18, 22, 24, 2), bone);
    // Same cut dome as a helmet: the ellipse reaches from y = 4 to 18 and only the part above 10
    // remains, leaving the eye sockets free.
    b.Fill(Minus(Ellipse(19, 11, 10, 7), Rect(0, 10, 40, 40)), Ball(19, 7, 10, 5, Hex(0xD82A2A)));
    b.Fill(Polygon({27, 8, 34, 5, 33, 11}), Hex(0xB81E1E));
    b.Fill(Ellipse(14, 14, 2.6, 2.8), Hex(0x1A1018));
    b.Fill(Ellipse(20.5, 14, 2.6, 2.8), Hex(0x1A1018));
    // The glowing pupils sit 0.4 and 0.5 left of their socket centres, which turns the gaze to the
    // front.
    b.Fill(Circle(13.6, 14.5, 1), RedLight);
    b.Fill(Circle(20, 14.5, 1), RedLight);
    b.Fill(Polygon({16.5, 17, 18, 19.5, 15, 19.5}), Hex(0x2A1A20));
    // These are the dark gaps, not the teeth: bars 1 wide at x = 13.5, 15.5, 17.5 and 19.5 leave
    // strips of the bone jaw showing between them.
    for (int i = 0; i < 4; ++i) b.Fill(Rect(13.5 + i * 2, 21, 14.5 + i * 2, 23.5), Hex(0x6A5A50));
    DrawBlaster(b, 13, 26, GunMetal, RedLight);
    b.Fill(Circle(13, 28, 2), Ball(13, 28, 2, 2, bone));
}

void Hedgehog(const Painter& p, const CreaturePose& pose) {
    DrawFeet(p, pose.phase, 27, 15, 38, 4, 2.2, Hex(0x3A2418));
    const Painter b = p.Translated(0, -0.7 * std::abs(std::sin(pose.phase)));
    const Rgb quills = Hex(0x5A3A2A);
    // quills fan over the back, from above the head round to the tail
    std::vector<double> spikes;
    // Fifteen points run from 1.1 Pi to 2.05 Pi around (24, 30). As y grows downward, these angles
    // pass over the top of the back. Even steps lie at radius 16.5 and odd ones at 10.5, giving
    // eight tips with seven notches between them. The first tip lands near (8.3, 24.9).
    for (int i = 0; i <= 14; ++i) {
        const double a = Pi * (1.1 + i * 0.95 / 14);
        const double r = (i % 2 == 0) ? 16.5 : 10.5;
        spikes.push_back(24 + r * std::cos(a));
        spikes.push_back(30 + r * std::sin(a));
    }
    // Two extra corners at y = 35 close the fan along the bottom. Without them the outline would
    // run straight from the last tip back to the first and cut off the lower body.
    spikes.push_back(36);
    spikes.push_back(35);
    spikes.push_back(12);
    spikes.push_back(35);
    b.Fill(Polygon(spikes), VerticalGradient(10, Lighter(quills, 0.2), 34, Darker(quills, 0.3)));
    // The face and snout cover the front of the quill fan, so they must be painted after it.
    b.Fill(Ellipse(16, 27, 9, 8), Ball(16, 26, 9, 8, Hex(0xE0B888)));
    b.Fill(Ellipse(7, 29, 5, 3.6), Ball(7, 28, 5, 3.6, Hex(0xF0CCA0)));
    b.Fill(Circle(2.8, 28.5, 1.6), Hex(0x1A1010));
    DrawEye(b, 12, 24, 2.4, 2.8, true, RedLight);
    b.Fill(Capsule(5, 32, 10, 32.5, 0.5), Hex(0x4A2418));
    DrawBlaster(b, 18, 33, GunMetal, RedLight);
    b.Fill(Circle(18, 35, 2), Ball(18, 35, 2, 2, Hex(0xE0B888)));
}

void Imp(const Painter& p, const CreaturePose& pose) {
    const Rgb skin = Hex(0xD8342A);
    // Doubling the phase gives two wing beats per walk cycle. Only the three outer points of the
    // wing use flap; the points at the shoulder stay put, under the round body painted later.
    const double flap = 3 * std::sin(pose.phase * 2);
    p.Fill(Polygon({24, 20, 38, 8 - flap, 36, 15 - flap, 39, 18 - flap, 34, 22, 36, 27, 26, 26}), Hex(0x5A1420));
    DrawFeet(p, pose.phase, 25, 16, 37.5, 4, 2.4, Darker(skin, 0.4));
    p.Fill(Capsule(26, 32, 34, 34, 0.8), skin);
    p.Fill(Polygon({33, 31, 38, 33.5, 33, 36.5}), skin);
    // Wing, feet and tail are already done through p, so only horns, body, face, trident and hand
    // take part in the bob.
    const Painter b = p.Translated(0, -0.8 * std::abs(std::sin(pose.phase)));
    b.Fill(Polygon({12, 12, 9, 3, 15, 9}), Hex(0xFFE8B0));
    b.Fill(Polygon({22, 10, 24, 1.5, 26, 11}), Hex(0xFFE8B0));
    b.Fill(Circle(19, 22, 11), Ball(19, 21, 11, 11, skin));
    DrawEye(b, 13, 18, 2.6, 2.8, true, Hex(0xFFC020));
    DrawEye(b, 20, 18, 2.6, 2.8, true, Hex(0xFFC020));
    b.Fill(Ellipse(14, 25.5, 4, 1.8), Hex(0x3A0A10));
    // Three teeth, each 2 wide, hang from y = 24.5 and end at 26.3, inside the mouth ellipse drawn
    // just before.
    DrawFangs(b, 11, 17, 24.5, 3, 1.8);
    // trident that spits fire
    b.Fill(Capsule(3, 28, 24, 28, 0.8), Hex(0x8A6A40));
    b.Fill(Polygon({1, 24, 5, 25, 5, 31, 1, 32, 4, 28}), Hex(0xC8CCD8));
    b.Fill(Circle(1.5, 28, 1.4), Hex(0xFFB040));
    b.Fill(Circle(14, 28, 2.2), Ball(14, 28, 2.2, 2.2, skin));
}

void Tank(const Painter& p, const CreaturePose& pose) {
    const Rgb olive = Hex(0x7A8A3A);
    p.Fill(RoundRect(5, 29, 36, 39.5, 5), Hex(0x2A2C30));
    // Four wheels stand at x = 10, 17, 24 and 31. The tank has no bob, so everything is drawn
    // straight through p.
    for (int i = 0; i < 4; ++i) {
        const double x = 10 + i * 7;
        p.Fill(Circle(x, 34.2, 3), Ball(x, 34, 3, 3, Hex(0x8A8C94)));
        // The minus sign turns the bolts anticlockwise on screen as the phase grows, which matches
        // rolling to the left. Adding i sets each wheel one radian apart from its neighbour, so
        // they don't look like copies.
        const double a = -pose.phase + i;
        p.Fill(Circle(x + 1.6 * std::cos(a), 34.2 + 1.6 * std::sin(a), 0.8), Hex(0x3A3C44));
    }
    p.Fill(Polygon({4, 29, 8, 22, 35, 22, 37, 29}), VerticalGradient(22, Lighter(olive, 0.25), 29, Darker(olive, 0.3)));
    p.Fill(Ellipse(22, 20, 9.5, 7), Ball(22, 18, 9.5, 7, olive));
    // The barrel starts inside the turret's outline and is painted over it, so the two join
    // without a gap.
    p.Fill(RoundRect(0.5, 17.5, 15, 21.5, 1.5),
           VerticalGradient(17.5, Lighter(GunMetal, 0.4), 21.5, Darker(GunMetal, 0.4)));
    p.Fill(Rect(0, 16.8, 2.4, 22.2), Darker(GunMetal, 0.3));
    DrawEye(p, 22, 16, 3.2, 3, true, RedLight);
    p.Fill(Capsule(28, 13, 31, 6, 0.5), Hex(0x3A3C44));
    p.Fill(Circle(31, 6, 1), RedLight);
}

void Scorpion(const Painter& p, const CreaturePose& pose) {
    const Rgb shell = Hex(0x6A4A94);
    for (int i = 0; i < 3; ++i) {
        // Legs swing twice per walk cycle and are staggered by 2 radians. Knee and foot share the
        // same swing while the hip at (x, 31) is fixed: the first leg at rest goes from 14 to 11
        // to 12.
        const double swing = 1.8 * std::sin(pose.phase * 2 + i * 2);
        const double x = 14 + i * 6;
        p.Fill(Capsule(x, 31, x - 3 + swing, 35.5, 0.9), Darker(shell, 0.2));
        p.Fill(Capsule(x - 3 + swing, 35.5, x - 2 + swing, 39, 0.8), Darker(shell, 0.2));
    }
    // tail curling over the back; its stinger is the gun
    const double sway = std::sin(pose.phase) * 1.2;
    // Five joints make four segments. Only the last two joints carry sway, so the root stays
    // attached while the tip moves by up to 1.2 each way; the stinger and its light add the same
    // sway to stay on the tip.
    const double tail[][2] = {{31, 29}, {35.5, 24}, {35, 17}, {30 + sway, 12}, {23 + sway, 11}};
    // The loop stops at 3 because it reads joint i + 1. The radius shrinks from 3.4 to 2.2 toward
    // the tip.
    for (int i = 0; i < 4; ++i)
        p.Fill(Capsule(tail[i][0], tail[i][1], tail[i + 1][0], tail[i + 1][1], 3.4 - i * 0.4),
               Ball(30, 18, 10, 12, Lighter(shell, 0.15)));
    p.Fill(Polygon({23 + sway, 8.5, 15 + sway, 11, 23 + sway, 13.5}), Hex(0xC8CCD8));
    p.Fill(Circle(15.5 + sway, 11, 1.2), RedLight);
    // Painted after legs and tail so that the shell hides the hips and the tail root.
    p.Fill(Ellipse(20, 30, 12, 5.5), Ball(20, 28, 12, 5.5, shell));
    p.Fill(Capsule(10, 29, 5, 24, 1.5), shell);
    p.Fill(Ellipse(4, 22, 3.5, 2.5), Ball(4, 21, 3.5, 2.5, Lighter(shell, 0.2)));
    p.Fill(Polygon({0.5, 20, 3, 21, 1, 23}), Hex(0xC8CCD8));
    DrawEye(p, 11, 26, 1.8, 2, true, RedLight);
    DrawEye(p, 15, 25.5, 1.8, 2, true, RedLight);
}

void Cyborg(const Painter& p, const CreaturePose& pose) {
    const Rgb skin = Hex(0x8A5AC8);
    DrawFeet(p, pose.phase, 25, 16, 38, 4.6, 2.5, Hex(0x3A3C48));
    const Painter b = p.Translated(0, -0.7 * std::abs(std::sin(pose.phase)));
    b.Fill(RoundRect(13, 20, 30, 35, 4), VerticalGradient(20, Hex(0x6A7488), 35, Hex(0x2C3040)));
    b.Fill(Circle(20, 13, 8.5), Ball(20, 12, 8.5, 8.5, skin));
    b.Fill(RoundRect(11, 16, 26, 22, 2), VerticalGradient(16, Hex(0xB8C0D0), 22, Hex(0x5A6478)));
    b.Fill(Rect(12, 18.5, 24, 19.3), Hex(0x2A2E3A));
    // One lens replaces the usual pair of eyes: a dark socket of radius 3.6 with a red disc of 2.2
    // set 0.4 toward the front.
    b.Fill(Circle(16, 10.5, 3.6), Hex(0x1A1A24));
    b.Fill(Circle(15.6, 10.5, 2.2), Ball(15.6, 10.5, 2.2, 2.2, RedLight));
    b.Fill(Polygon({12, 7, 20, 8.5, 20, 6.5, 12, 5.5}), Hex(0x2A1A3A));
    // The arm gun lies over the torso and is part of the body, so it needs neither DrawBlaster nor
    // a hand.
    b.Fill(RoundRect(1, 23, 19, 30.5, 3), VerticalGradient(23, Hex(0xC8D0E0), 30.5, Hex(0x4A5468)));
    b.Fill(Circle(2.2, 26.8, 2.2), Hex(0x1A1A24));
    b.Fill(Circle(2.2, 26.8, 1.2), Hex(0x6AFFFF));
    b.Fill(Rect(8, 23, 9.2, 30.5), Hex(0x4A5468));
}

void Shark(const Painter& p, const CreaturePose& pose) {
    DrawFeet(p, pose.phase, 26, 16, 38, 4.4, 2.5, Hex(0x2A3A2A));
    const Painter b = p.Translated(0, -0.8 * std::abs(std::sin(pose.phase)));
    const Rgb fin = Hex(0x6A8AA8);
    b.Fill(RoundRect(14, 23, 30, 35.5, 4), VerticalGradient(23, Hex(0x5A7A3A), 35.5, Hex(0x2E4020)));
    // The back fin comes before the head, which then overlaps its base.
    b.Fill(Polygon({20, 8, 27, -0.5, 29, 10}), Darker(fin, 0.15));
    b.Fill(Ellipse(19, 15.5, 13, 8.5), Ball(19, 14, 13, 8.5, fin));
    // Removing everything above y = 17.5 keeps only the lower part of the ellipse, as a pale
    // underside. Mouth and teeth are laid on top of it.
    b.Fill(Minus(Ellipse(16, 19, 10, 4.2), Rect(0, 0, 40, 17.5)), Hex(0xF0F4F8));
    b.Fill(Ellipse(12, 19.2, 6, 1.6), Hex(0x5A0A14));
    DrawFangs(b, 7, 17, 18, 5, 1.6);
    DrawEye(b, 12, 12.5, 2, 2.2, true, Hex(0x1A1A24));
    for (double gx : {23.0, 25.0}) b.Fill(Capsule(gx, 12, gx - 1, 16, 0.4), Darker(fin, 0.35));
    DrawBlaster(b, 15, 27, GunMetal, RedLight);
    b.Fill(Circle(15, 29, 2.1), Ball(15, 29, 2.1, 2.1, fin));
}

void Wizard(const Painter& p, const CreaturePose& pose) {
    const Rgb robe = Hex(0x4A2A8A);
    const double s = std::sin(pose.phase);
    // The two hem corners move in opposite directions, so the robe rocks in place of stepping
    // feet: at s = 1 the right one is at 40.1 and the left one at 38.9.
    p.Fill(Polygon({20, 2, 32, 39.5 + 0.6 * s, 8, 39.5 - 0.6 * s}),
           VerticalGradient(2, Lighter(robe, 0.25), 39.5, Darker(robe, 0.35)));
    for (int i = 0; i < 3; ++i) p.Fill(Circle(14 + i * 6, 33 - i * 1.5, 0.8), Hex(0xFFE060));
    p.Fill(Ellipse(18, 16, 6, 6.5), Hex(0x14101E));
    DrawEye(p, 16, 15.5, 1.6, 1.3, true, Hex(0xFFE040));
    DrawEye(p, 20.5, 15.5, 1.6, 1.3, true, Hex(0xFFE040));
    p.Fill(Polygon({14, 20, 22, 20, 18, 30}), Hex(0xD8D8E4));
    // staff held forward, its orb the muzzle
    p.Fill(Capsule(6, 16, 10, 37, 0.8), Hex(0x7A4A2A));
    // The orb's radius pulses between 2.9 and 3.5 once per cycle, while its shading keeps the
    // fixed radius 3.2.
    p.Fill(Circle(5.5, 14, 3.2 + 0.3 * s), Ball(5.5, 14, 3.2, 3.2, Hex(0x5AE0FF)));
    p.Fill(Circle(11, 26, 2.2), Ball(11, 26, 2.2, 2.2, Lighter(robe, 0.2)));
}

}  // namespace

// Position in the list is the creature's number, from Goblin at 0 to Wizard at 9; reordering
// changes what a caller gets for an index.
std::vector<CreatureArt> KillerArt() {
    return {Goblin, KnightBot, SkullBandit, Hedgehog, Imp, Tank, Scorpion, Cyborg, Shark, Wizard};
}

}  // namespace assetgen
