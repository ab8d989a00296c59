// Depths along a pile compared with the depths the user typed. A node depth
// is formed by arithmetic (the head plus a multiple of the increment, a
// coordinate less the head, the head plus the pile length), so where the user
// placed a layer top, a section end or a profile point on a node the two
// differ by round-off. A difference of a few units in the last place of the
// largest magnitude in play is no difference: such depths meet, and a
// boundary typed at a node lands on the side its rule says.
#pragma once

namespace korva {

// Round-off slack of a comparison of depths a and b: kDepthUlps machine
// epsilons times the largest of |a|, |b| and |scale| (the head coordinate or
// the increment from which a depth was formed, in the same length unit).
double depthSlack(double a, double b, double scale = 0.0);

// a and b are one depth.
bool depthsMeet(double a, double b, double scale = 0.0);
// a lies strictly below b (greater X or distance below the head), by more
// than round-off.
bool depthBelow(double a, double b, double scale = 0.0);
// a lies strictly above b, by more than round-off.
bool depthAbove(double a, double b, double scale = 0.0);

// X of node k (1 = head, NINCR + 1 = tip) of a member of NINCR increments and
// length LENGTH whose head lies at X0: X0 + (k - 1) x LENGTH / NINCR, the tip
// at X0 + LENGTH. Each node is laid from the head on its own, not by adding
// increments, so a node at a round decimal depth (node 21 of 18.0 in 60
// increments) lies on that decimal. With X0 = 0 it is the node's distance
// below the head.
double nodeX(double X0, int NINCR, double LENGTH, int k);

}  // namespace korva
