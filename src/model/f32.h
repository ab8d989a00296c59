// Constants of the method that are single precision: the float value widened
// to double, so 0.72 is used as 0.7200000286102295 wherever the method uses it.
#pragma once

namespace korva {

constexpr double f32(double x) { return static_cast<double>(static_cast<float>(x)); }

// The method's zero test on a determinant, load, displacement, soil constant
// or section capacity: the single-precision 1.0E-14, 9.9999998245167E-15.
// Not EPS14 (model/input.h), the double 1.0E-14 of the p-y deflection floor.
constexpr double EPS14F = f32(1.0E-14);

}  // namespace korva
