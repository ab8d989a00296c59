// Plot data file (channel 28): for every pile group the pile geometry and
// section properties along the pile and the soil springs at equally spaced
// stations (lateral p-y, axial load-settlement, torque-rotation), from which
// the front end draws the pile and its springs. Records are formatted text
// when KPLBIN = 0, else unformatted records of the same items (4-byte
// integers, 8-byte reals, little-endian, each record framed by 4-byte
// little-endian byte counts).
#pragma once

#include <initializer_list>

namespace korva {

// Segments of a pile the plot data file holds: its stations carry their X in
// four significant digits (E10.4), which cannot tell more apart, and every
// station costs a p-y curve and some 60 records per pile group.
constexpr int MXPLSEG = 10000;

// ---- Records of the plot data file, formatted or unformatted by KPLBIN ------
// Integers of a header record, "(3I10)" (two items fill 20 columns).
void plotInts(std::initializer_list<int> v);
// Geometry and section values, "(1P,10X,6(1X,G15.8))", 1 to 6 of them.
void plotValues(std::initializer_list<double> v);
// Station record: station number and X, "(I10,E10.4)", or "(I10,F10.4)" as
// the axial and torsional blocks write it (fixed = true).
void plotStation(int j, double x, bool fixed = false);
// Point record, "(1P,I10,2(1X,G15.8))": number, abscissa, ordinate.
void plotPoint(int k, double a, double b);

// A spring of the plot data file: points 1..n of (abscissa, ordinate), point
// 1 the origin of the ladder, abscissae rising. One-based; element 0 unused.
constexpr int MXSPRPT = 25;
struct PlotSpring {
  int n = 0;
  double a[MXSPRPT + 1] = {};
  double f[MXSPRPT + 1] = {};
};

// Ordinate of spring s at abscissa x: linear between the points k - 1 and k,
// k the first point from 2 on whose abscissa is at least x (the last point
// when none is); points at one abscissa give the upper one's ordinate, and a
// spring of one point is read on the line from the origin to it.
double springAt(const PlotSpring& s, double x);

// Sum of the springs of two lengths of pile: at the abscissae of the spring
// whose last abscissa is the smaller (of `own` on a tie, or when the last
// abscissa of `other` is not larger), the ordinate of each plus that of the
// other read at it.
PlotSpring sumSprings(const PlotSpring& own, const PlotSpring& other);

// The spring written as an odd curve through the origin: points n down to 2
// negated, then points 1 to n, numbered from 1.
void plotOddSpring(const PlotSpring& s);

// Geometry block of pile group IG: length, head coordinates, direction
// matrix, and the section values at the middle of each of the NPLSEG
// segments. ISTAT is not touched.
void GEOMPG(int IG, int& ISTAT);

// p-y block of pile group IG: at each of the NPLSEG + 1 segment ends the
// lateral spring of the pile length tributary to it (force against
// deflection), from the p-y curves at the middles of the segments above and
// below it times half a segment. ISTAT goes to the dispatcher and is not
// tested; the block is finished whatever it holds.
void PYCURVPG(int IG, int& ISTAT);

}  // namespace korva
