#pragma once

namespace q24 {

// Weights of the channels in a pixel's luminance; they sum to 1.
inline constexpr double kLuminanceBlue = 0.11;
inline constexpr double kLuminanceGreen = 0.59;
inline constexpr double kLuminanceRed = 0.3;

}  // namespace q24
