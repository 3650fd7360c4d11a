#include "engine/trace/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace dusk::engine {

namespace {

// std::to_chars never looks at the locale, unlike printf.
template <class T>
void appendG6(std::string& out, T v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) {  // -0 too
        out += '0';
        return;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    out.append(buf, ec == std::errc() ? end : buf);
}

}  // namespace

void appendNumber(std::string& out, float v) { appendG6(out, v); }
void appendNumber(std::string& out, double v) { appendG6(out, v); }

std::string formatNumber(float v) {
    std::string s;
    appendNumber(s, v);
    return s;
}

std::string formatNumber(double v) {
    std::string s;
    appendNumber(s, v);
    return s;
}

namespace {

// Length of the valid UTF-8 sequence at the start of `s`, or 0.
size_t utf8Length(std::string_view s) {
    auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    unsigned char c = b(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
        if (c == 0xED && b(1) > 0x9F) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && b(1) < 0x90) return 0;  // overlong
        if (c == 0xF4 && b(1) > 0x8F) return 0;  // beyond U+10FFFF
        return 4;
    }
    return 0;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (size_t n = utf8Length(s.substr(i)); n > 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out += '"';
}

std::string formatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, 99);

    // The exact decimal expansion of |value|: a double m * 2^e (m of 53 bits)
    // has exactly max(0, -e) digits after the point. With every digit at hand,
    // "exactly halfway" is a plain digit test and no rounding mode interferes.
    const double mag = std::fabs(value);
    int exp2 = 0;
    std::frexp(mag, &exp2);
    const int exact = std::clamp(53 - exp2, 0, 1074);
    std::string digits(400 + exact, '\0');
    auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), mag, std::chars_format::fixed, exact);
    if (ec != std::errc()) return "NaN";  // cannot happen: the buffer holds any double
    digits.resize(static_cast<size_t>(end - digits.data()));

    // Split into integer digits and fraction digits, the fraction padded to
    // at least `decimals` + 1 digits.
    size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : digits.substr(point + 1);
    if (frac.size() < static_cast<size_t>(decimals) + 1) frac.resize(static_cast<size_t>(decimals) + 1, '0');

    std::string kept = whole + frac.substr(0, static_cast<size_t>(decimals));
    if (frac[static_cast<size_t>(decimals)] >= '5') {  // half or more of the last kept digit: away from zero
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    const size_t wholeDigits = kept.size() - static_cast<size_t>(decimals);
    std::string out;
    bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
    if (value < 0 && !zero) out += '-';
    out.append(kept, 0, wholeDigits);
    if (decimals > 0) {
        out += '.';
        out.append(kept, wholeDigits, std::string::npos);
    }
    return out;
}

}  // namespace dusk::engine
