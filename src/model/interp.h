// Linear interpolation between two points of a curve or a depth profile,
// shared by the soil and the load-transfer curves.
#pragma once

namespace korva {

// Linear interpolation of y at x between (x0, y0) and (x1, y1); two points at
// one abscissa give the mean of their values.
double lerpPts(double x, double x0, double y0, double x1, double y1);

}  // namespace korva
