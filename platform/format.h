#pragma once
// Number texts in the game's own format: `.` as the decimal separator, no
// grouping, whatever the locale.

#include <string>

namespace dusk {

/// Fixed decimals; exactly halfway rounds away from zero (0.125 -> "0.13"),
/// and a value that rounds to zero shows no minus sign (-0.4, 0 -> "0").
std::string formatFixed(double value, int decimals);

}  // namespace dusk
