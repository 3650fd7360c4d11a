#pragma once
// Number and string texts, the same on every machine and in every build
// (native and web) whatever the locale: trace numbers (as `%.6g` writes them in
// the C locale), JSON strings, the fixed-decimal texts the game shows (timers,
// percentages), and the one number reader the command line, input scripts and
// rich text share.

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

/// Reads the whole of `s` as a number, as std::from_chars reads it: no
/// leading '+' or blanks, "inf" and "nan" accepted for floating point, and a
/// value out of the type's range (for floating point: one that would round to
/// infinity, or to zero from non-zero digits) is no number. False leaves `out`
/// unspecified. Floating point is read by fast_float, which every build's C++
/// library can host.
bool readNumber(std::string_view s, float& out);
bool readNumber(std::string_view s, double& out);
bool readNumber(std::string_view s, int& out);
bool readNumber(std::string_view s, long& out);
bool readNumber(std::string_view s, long long& out);
bool readNumber(std::string_view s, unsigned& out);
bool readNumber(std::string_view s, unsigned long& out);
bool readNumber(std::string_view s, unsigned long long& out);

}  // namespace dusk::engine
