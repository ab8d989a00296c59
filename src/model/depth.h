// Depths along a pile compared with the depths the user typed. A node depth
// is formed by arithmetic (the head plus a multiple of the increment, a
// coordinate less the head, the head plus the pile length), so where the user
// placed a layer top, a section end or a profile point on a node the two
// differ by round-off. A difference of a few units in the last place of the
// largest magnitude in play is no difference: such depths meet, and a
// boundary typed at a node lands on the side its rule says.
//
// The comparisons are defined here, inline: the section look-ups make them at
// every node of every lateral pile solution.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace korva {

// Laying a node and taking a head off it rounds a handful of times; 32 units
// leave room for that and stay far below any length a user would type apart
// (1E-14 of the depth).
constexpr double kDepthUlps = 32.0;

// Round-off slack of a comparison of depths a and b: kDepthUlps machine
// epsilons times the largest of |a|, |b| and |scale| (the head coordinate or
// the increment from which a depth was formed, in the same length unit).
inline double depthSlack(double a, double b, double scale = 0.0) {
  const double mag = std::max({std::fabs(a), std::fabs(b), std::fabs(scale)});
  return kDepthUlps * std::numeric_limits<double>::epsilon() * mag;
}

// a and b are one depth.
inline bool depthsMeet(double a, double b, double scale = 0.0) {
  return std::fabs(a - b) <= depthSlack(a, b, scale);
}
// Two depths as the user typed them (layer tops and bottoms, section ends,
// ground levels) are one where they lie within a millionth of the larger, or
// of 1.0 near zero: a deck written by a front end carries unit-conversion
// and summing noise far above the round-off that depthsMeet allows, and the
// reader joins such depths before any node is laid.
inline bool typedDepthsMeet(double a, double b) {
  return std::fabs(a - b) <= 1.0E-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// a lies strictly below b (greater X or distance below the head), by more
// than round-off.
inline bool depthBelow(double a, double b, double scale = 0.0) {
  return a - b > depthSlack(a, b, scale);
}
// a lies strictly above b, by more than round-off.
inline bool depthAbove(double a, double b, double scale = 0.0) {
  return b - a > depthSlack(a, b, scale);
}

// X of node k (1 = head, NINCR + 1 = tip) of a member of NINCR increments and
// length LENGTH whose head lies at X0: X0 + (k - 1) x LENGTH / NINCR, the tip
// at X0 + LENGTH. Each node is laid from the head on its own, not by adding
// increments, so a node at a round decimal depth (node 21 of 18.0 in 60
// increments) lies on that decimal. With X0 = 0 it is the node's distance
// below the head.
double nodeX(double X0, int NINCR, double LENGTH, int k);

}  // namespace korva
