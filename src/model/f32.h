// Constants of the method that are single precision: the float value widened
// to double, so 0.72 is used as 0.7200000286102295 wherever the method uses it.
#pragma once

namespace korva {

constexpr double f32(double x) { return static_cast<double>(static_cast<float>(x)); }

}  // namespace korva
