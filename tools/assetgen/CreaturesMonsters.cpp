// The ten monsters, one per group of ordinary levels, from harmless-looking to sturdy.

#include <cmath>

#include "CreatureParts.h"

namespace assetgen {

namespace {

void Slime(const Painter& p, const CreaturePose& pose) {
    const double s = std::sin(pose.phase);
    // Squash and stretch: what the width gains the height loses, and cy is derived from ry so that
    // the base stays at y = 39.5. At s = 1 the radii are 15.6 and 10.4 with cy = 29.1; at s = -1
    // they are 12.4 and 13.6 with cy = 25.9.
    const double rx = 14 + 1.6 * s, ry = 12 - 1.6 * s, cy = 39.5 - ry;
    const Rgb jelly = Hex(0x3CD8A0);
    // The rectangle fills in the lower half of the ellipse, giving the body a broad flat base
    // instead of a single point of contact.
    const Shape body = Union(Ellipse(20, cy, rx, ry), RoundRect(20 - rx, cy, 20 + rx, 39.5, 4));
    p.Fill(body, Ball(20, cy + 2, rx, ry + 2, jelly));
    // The knob, shine, eyes and mouth are all placed relative to cy, so they ride up and down with
    // the body.
    p.Fill(Ellipse(20, cy - ry + 1.5, 2.2, 2.6), Ball(20, cy - ry + 1.5, 2.2, 2.6, jelly));
    p.Fill(Ellipse(27, cy + 4, 2, 3), Lighter(jelly, 0.4));
    DrawEye(p, 14.5, cy - 1.5, 3.2, 3.8);
    DrawEye(p, 22.5, cy - 2, 3.2, 3.8);
    p.Fill(Ellipse(14, cy + 5.5, 2.6, 1.8), Hex(0x8A1A3A));
}

void Puffball(const Painter& p, const CreaturePose& pose) {
    DrawFeet(p, pose.phase, 25, 15, 37, 4.6, 2.6, Hex(0xFF9A3C));
    // Feet stay on p and everything else uses b, which rises up to 0.9 twice per walk cycle.
    const Painter b = p.Translated(0, -0.9 * std::abs(std::sin(pose.phase)));
    const Rgb fur = Hex(0x9A5AD8);
    // The horns are painted before the body, which overlaps their bases.
    b.Fill(Polygon({12, 13, 11, 5, 16, 11}), Hex(0xFFEAC0));
    b.Fill(Polygon({24, 11, 28, 4, 29, 13}), Hex(0xFFEAC0));
    b.Fill(Circle(20, 22, 12.5), Ball(20, 22, 12.5, 12.5, fur));
    DrawEye(b, 13.5, 19, 3.3, 4);
    DrawEye(b, 21.5, 18.5, 3.3, 4);
    b.Fill(Ellipse(13, 28, 4.2, 2.2), Hex(0x5A1030));
    DrawFangs(b, 10, 16, 26.4, 2, 2.2);
}

void Mushroom(const Painter& p, const CreaturePose& pose) {
    DrawFeet(p, pose.phase, 25, 15, 37.5, 4.4, 2.4, Hex(0x7A4A2A));
    const Painter b = p.Translated(0, -0.8 * std::abs(std::sin(pose.phase)));
    const Rgb stem = Hex(0xF2DDB4), cap = Hex(0xE23A3A);
    b.Fill(RoundRect(12, 19, 28, 36, 6), Ball(20, 27, 9, 10, stem));
    // A shadow under the cap: the dome ends at y = 21, so only the strip of this ellipse from
    // there to 23.6 stays visible.
    b.Fill(Ellipse(20, 21, 13, 2.6), Darker(stem, 0.3));
    // The ellipse reaches down to y = 33; cutting at 21 leaves the cap with a flat underside.
    const Shape dome = Minus(Ellipse(20, 20, 17, 13), Rect(0, 21, 40, 40));
    b.Fill(dome, Ball(20, 17, 17, 11, cap));
    // Clipping each spot to dome keeps it on the cap even if it is moved close to the edge.
    b.Fill(Intersect(Circle(13, 13, 2.8), dome), Hex(0xFFF6EC));
    b.Fill(Intersect(Circle(22, 10, 2.4), dome), Hex(0xFFF6EC));
    b.Fill(Intersect(Circle(30, 16, 2.6), dome), Hex(0xFFF6EC));
    b.Fill(Intersect(Circle(6, 19, 1.8), dome), Hex(0xFFF6EC));
    DrawEye(b, 15, 27, 2.4, 3.1);
    DrawEye(b, 21.5, 27, 2.4, 3.1);
    b.Fill(Capsule(15, 32.3, 19, 32.8, 0.6), Hex(0x7A3A2A));
}

void Chick(const Painter& p, const CreaturePose& pose) {
    const double s = std::sin(pose.phase);
    const Rgb legs = Hex(0xFF8A20);
    // The legs move against each other, with the ankle swinging 2.5 and the top 2, so they tilt
    // slightly. The tops stay within the body circle at every phase, even at (15, 33), and the
    // body painted later hides them.
    p.Fill(Capsule(17 + 2 * s, 33, 16 + 2.5 * s, 38.5, 0.9), legs);
    p.Fill(Capsule(24 - 2 * s, 33, 25 - 2.5 * s, 38.5, 0.9), legs);
    p.Fill(Ellipse(15 + 2.5 * s, 38.6, 2.8, 1.1), legs);
    p.Fill(Ellipse(24 - 2.5 * s, 38.6, 2.8, 1.1), legs);
    const Rgb down = Hex(0xFFD83C);
    // The middle feather of the tuft sits 1.5 higher than its neighbours.
    for (int i = 0; i < 3; ++i) p.Fill(Ellipse(17 + i * 3, 10.5 - (i == 1 ? 1.5 : 0), 1.4, 3.5), down);
    p.Fill(Circle(21, 23, 12), Ball(21, 23, 12, 12, down));
    p.Fill(Polygon({4.5, 22.5, 11, 19, 11, 26}), VerticalGradient(19, Hex(0xFFB040), 26, Hex(0xE06010)));
    DrawEye(p, 13.5, 18, 2.8, 3.4);
    // Only the wing is drawn through this painter. It turns about the shoulder at (27, 22), by up
    // to 0.35 each way, and beats twice per walk cycle.
    const Painter wing = p.Rotated(0.35 * std::sin(pose.phase * 2), 27, 22);
    wing.Fill(Ellipse(26.5, 25, 6.5, 4.2), Ball(26, 24, 6.5, 4.2, Hex(0xF0B820)));
    p.Fill(Ellipse(12.5, 25, 1.6, 1), Hex(0xFF8A8A), 0.7);
}

void Beetle(const Painter& p, const CreaturePose& pose) {
    const Rgb legs = Hex(0x24305A);
    for (int i = 0; i < 3; ++i) {
        // An offset of 2.1 is close to a third of a full turn, which spreads the three legs evenly
        // over the cycle.
        const double swing = 2 * std::sin(pose.phase + i * 2.1);
        const double x = 13 + i * 7;
        p.Fill(Capsule(x, 30, x - 2 + swing, 36, 1), legs);
        p.Fill(Capsule(x - 2 + swing, 36, x - 4 + swing, 39, 0.9), legs);
    }
    // Feelers precede the head so that it covers their lower ends. The knobs repeat the end points
    // (3, 14) and (9, 13) and must be changed with them.
    p.Fill(Capsule(8, 23, 3, 14, 0.6), legs);
    p.Fill(Capsule(10, 23, 9, 13, 0.6), legs);
    p.Fill(Circle(3, 14, 1.2), Hex(0xFFD040));
    p.Fill(Circle(9, 13, 1.2), Hex(0xFFD040));
    p.Fill(Circle(9.5, 27, 6), Ball(9.5, 27, 6, 6, Hex(0x2A3C7A)));
    DrawEye(p, 7.5, 26, 2, 2.4);
    // Cutting at y = 31 turns the ellipse into a dome; the dark band filled last, from 30 to 32,
    // covers the cut.
    const Shape shell = Minus(Ellipse(23, 29, 15, 14), Rect(0, 31, 40, 40));
    p.Fill(shell, Ball(23, 26, 15, 11, Hex(0x3A7AE8)));
    // The seam starts at y = 14, above the shell's top at 15, so it needs the clip to avoid
    // sticking out.
    p.Fill(Intersect(Rect(22.4, 14, 23.6, 31), shell), Hex(0x1C3A80));
    p.Fill(Intersect(Circle(16, 21, 1.6), shell), Hex(0xA8D4FF));
    p.Fill(Intersect(Circle(29, 23, 1.6), shell), Hex(0xA8D4FF));
    p.Fill(Rect(8, 30, 38, 32), Hex(0x1C2A5A));
}

void Octopus(const Painter& p, const CreaturePose& pose) {
    const Rgb skin = Hex(0xF072B4);
    for (int i = 0; i < 5; ++i) {
        // Each arm lags its neighbour by 1.3 radians, which sends a wave along the row. The middle
        // joint takes half the sway and the tip all of it, so the arm bends: at full sway the
        // first goes from 9 to 10.1 to 11.2.
        const double x = 9 + i * 5.5, sway = 2.2 * std::sin(pose.phase + i * 1.3);
        p.Fill(Capsule(x, 25, x + sway * 0.5, 32, 2.4), Ball(x, 28, 4, 8, skin));
        p.Fill(Capsule(x + sway * 0.5, 32, x + sway, 38.2, 1.6), Ball(x, 33, 4, 8, skin));
    }
    // The head follows the arms so that it overlaps their upper ends.
    p.Fill(Ellipse(20, 18, 13.5, 12), Ball(20, 17, 13.5, 12, skin));
    p.Fill(Circle(27, 10, 1.8), Lighter(skin, 0.35));
    p.Fill(Circle(30, 16, 1.2), Lighter(skin, 0.35));
    DrawEye(p, 13, 18, 3.4, 4.2);
    DrawEye(p, 21.5, 18, 3.4, 4.2);
    p.Fill(Ellipse(15.5, 25.5, 2, 1.4), Hex(0x8A1A50));
}

void Robot(const Painter& p, const CreaturePose& pose) {
    const Rgb metal = Hex(0x5AB4C8);
    for (double wx : {13.0, 27.0}) {
        p.Fill(Circle(wx, 34.5, 5), Hex(0x2A2E3A));
        p.Fill(Circle(wx, 34.5, 3.4), Hex(0x8A94A8));
        for (int k = 0; k < 3; ++k) {
            // Pi / 1.5 is 120 degrees, so the three spokes are evenly spaced. The negated phase
            // turns them anticlockwise on screen, as for a wheel rolling left.
            const double a = -pose.phase + k * Pi / 1.5;
            p.Fill(Capsule(wx, 34.5, wx + 3 * std::cos(a), 34.5 + 3 * std::sin(a), 0.6), Hex(0x3A4050));
        }
    }
    p.Fill(Capsule(23, 14, 25, 6.5, 0.6), Hex(0x8A94A8));
    // The lamp changes colour rather than position: red during the first half of the cycle, amber
    // during the second and also when the sine is exactly zero.
    p.Fill(Circle(25, 6, 2), Ball(25, 6, 2, 2, std::sin(pose.phase) > 0 ? Hex(0xFF3A3A) : Hex(0xFFB03A)));
    p.Fill(RoundRect(7, 13, 33, 31, 3.5), VerticalGradient(13, Lighter(metal, 0.35), 31, Darker(metal, 0.35)));
    p.Fill(RoundRect(8.5, 16, 23, 24.5, 2), Hex(0x14202A));
    const double scan = 12 + 3 * std::sin(pose.phase);
    p.Fill(RoundRect(scan - 2.4, 18.5, scan + 2.4, 22, 1.5), Hex(0x6AFFFF));
    p.Fill(Rect(26, 17, 31, 18.2), Darker(metal, 0.4));
    p.Fill(Rect(26, 20, 31, 21.2), Darker(metal, 0.4));
    for (double bx : {9.5, 30.5}) p.Fill(Circle(bx, 28.5, 0.9), Darker(metal, 0.45));
}

void Crab(const Painter& p, const CreaturePose& pose) {
    const Rgb shell = Hex(0xF0603A);
    for (int i = 0; i < 3; ++i) {
        // The legs take two swings per cycle; knee and foot share the offset while the hip stays
        // under the shell.
        const double swing = 1.8 * std::sin(pose.phase * 2 + i * 2);
        const double x = 15 + i * 6;
        p.Fill(Capsule(x, 30, x - 3 + swing, 35, 1), Darker(shell, 0.2));
        p.Fill(Capsule(x - 3 + swing, 35, x - 2 + swing, 39, 0.9), Darker(shell, 0.2));
    }
    // Stalks come before the shell, which hides their lower ends, and the eyes then cover the
    // upper ones.
    p.Fill(Capsule(16, 21, 15, 13, 0.8), shell);
    p.Fill(Capsule(22, 21, 22, 12, 0.8), shell);
    DrawEye(p, 15, 12, 2.4, 2.6);
    DrawEye(p, 22, 11, 2.4, 2.6);
    p.Fill(Ellipse(22, 27, 14, 8.5), Ball(22, 25, 14, 8.5, shell));
    p.Fill(Capsule(10, 25, 6, 21, 1.6), shell);
    // The angle ranges from 0.05 to 0.65 and never reaches zero, so the jaws do not pass through
    // each other's rest position.
    const double snap = 0.35 + 0.3 * std::sin(pose.phase * 2);
    // Claw coordinates are relative to the palm at (5, 17). Both jaws turn about that point by
    // opposite angles, so moving the claw takes only this one line.
    const Painter claw = p.Translated(5, 17);
    claw.Fill(Ellipse(0, 0, 4.5, 4), Ball(0, -1, 4.5, 4, shell));
    claw.Rotated(-snap, 0, 0).Fill(Polygon({-7.5, -4, -1, -2.5, -1, 0}), Lighter(shell, 0.15));
    claw.Rotated(snap, 0, 0).Fill(Polygon({-7.5, 3, -1, 2, -1, 0}), Lighter(shell, 0.15));
    p.Fill(Capsule(12, 30, 17, 30.5, 0.6), Hex(0x7A1A10));
}

void Cyclops(const Painter& p, const CreaturePose& pose) {
    DrawFeet(p, pose.phase, 26, 15, 37.5, 4.6, 2.6, Hex(0x5A3A22));
    const Painter b = p.Translated(0, -0.9 * std::abs(std::sin(pose.phase)));
    const Rgb fur = Hex(0xB8784A);
    b.Fill(Capsule(14, 11, 10, 4, 1.4), Hex(0xE8DCC0));
    b.Fill(Capsule(26, 11, 29, 3.5, 1.4), Hex(0xE8DCC0));
    // A disc with a wavy rim: the radius varies from 11.8 to 14.6, making 13 tufts of fur. The box
    // must contain the largest radius; 20 - 14.6 = 5.4 and 22 + 14.6 = 36.6 both fit.
    const Shape body = {{5, 6, 35, 38}, [](double x, double y) {
                            // The factor 13 has to be a whole number. The angle jumps from Pi to
                            // -Pi on the left side, and only then does the sine agree at both
                            // ends; a fraction would leave a notch there.
                            const double a = std::atan2(y - 22, x - 20);
                            return std::hypot(x - 20, y - 22) < 13.2 + 1.4 * std::sin(a * 13);
                        }};
    b.Fill(body, Ball(20, 22, 14, 14, fur));
    // The brow flag is spelled out because the iris colour comes after it.
    DrawEye(b, 16, 19, 5.6, 5.6, false, Hex(0x2A6A2A));
    b.Fill(Ellipse(14, 29, 5, 2.3), Hex(0x4A1A1A));
    DrawFangs(b, 10, 18, 27.3, 2, 2.4);
}

void Golem(const Painter& p, const CreaturePose& pose) {
    const Rgb stone = Hex(0x8C8A9E);
    const double s = std::sin(pose.phase);
    // The legs slide by 2 in opposite directions without lifting, and their shading stays in
    // place. The torso, filled next, overlaps their tops between y = 31 and 33.
    p.Fill(RoundRect(21 + 2 * s, 31, 30 + 2 * s, 39.5, 2.5), Ball(25, 34, 6, 5, Darker(stone, 0.15)));
    p.Fill(RoundRect(9 - 2 * s, 31, 18 - 2 * s, 39.5, 2.5), Ball(13, 34, 6, 5, stone));
    p.Fill(RoundRect(8, 16, 33, 33, 5), Ball(20, 22, 16, 14, stone));
    p.Fill(RoundRect(10, 3, 28, 18, 4), Ball(18, 9, 11, 9, Lighter(stone, 0.1)));
    p.Fill(Ellipse(19, 4.5, 8, 2.2), Hex(0x5AA040));
    p.Fill(Capsule(22, 21, 26, 27, 0.5), Darker(stone, 0.45));
    p.Fill(Capsule(12, 24, 16, 30, 0.5), Darker(stone, 0.45));
    p.Fill(Polygon({11.5, 9, 16.5, 10, 16, 12, 11.5, 11.5}), Hex(0xFFA020));
    p.Fill(Polygon({19, 10, 24, 9, 24, 11.5, 19.5, 12}), Hex(0xFFA020));
    p.Fill(Rect(12, 14.5, 20, 15.6), Darker(stone, 0.5));
}

}  // namespace

// Callers that pick by index depend on this order, from Slime at 0 to Golem at 9.
std::vector<CreatureArt> MonsterArt() {
    return {Slime, Puffball, Mushroom, Chick, Beetle, Octopus, Robot, Crab, Cyclops, Golem};
}

}  // namespace assetgen
