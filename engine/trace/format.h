#pragma once
// Number and string texts, the same on every machine whatever its locale:
// trace numbers (as `%.6g` writes them in the C locale), JSON strings, and the
// fixed-decimal texts the game shows (timers, percentages).

#include <string>
#include <string_view>

namespace dusk::engine {

/// Appends `v` as `%.6g` writes it (1.3, 0.0166667, 1e-07); -0 as 0; NaN and
/// infinities as `null`. A float is written from its own value, so 0.1f is 0.1.
void appendNumber(std::string& out, float v);
void appendNumber(std::string& out, double v);
std::string formatNumber(float v);
std::string formatNumber(double v);

/// Appends `s` as a JSON string, quotes included: `"` and `\` escaped, control
/// characters as \u00xx. Bytes that are not UTF-8 become U+FFFD, so a trace is
/// always valid UTF-8.
void appendJsonString(std::string& out, std::string_view s);

/// `value` with `decimals` digits after a `.` (0 to 99; 0 gives no point), no
/// grouping. A value exactly halfway, judged on the double's exact value,
/// rounds away from zero (0.125 -> "0.13", 6.25 -> "6.3"); a value that rounds
/// to zero has no minus sign (-0.4 -> "0"). NaN gives "NaN", infinities
/// "Infinity" and "-Infinity".
std::string formatFixed(double value, int decimals);

}  // namespace dusk::engine
