#include "engine/trace/format.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace dusk::engine {

namespace {

// printf's digits are exact in both C libraries the game builds with (glibc,
// and musl on the web), but its decimal point follows the locale: the digits
// are taken from it and the point put back as '.'.
std::string cDigits(const char* format, int precision, double v) {
    char buf[1600];  // any double in %.*f with up to 1074 decimals, or %.*e
    int n = std::snprintf(buf, sizeof buf, format, precision, v);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return std::string();
    std::string s(buf, static_cast<size_t>(n));
    const char* point = std::localeconv()->decimal_point;
    if (point && std::strcmp(point, ".") != 0 && *point) {
        size_t at = s.find(point);
        if (at != std::string::npos) s.replace(at, std::strlen(point), ".");
    }
    return s;
}

// `%.6g` built from `%.5e`: the six significant digits and the exponent X
// after rounding decide the style, as the C standard says %g does (fixed when
// -4 <= X < 6, otherwise exponent), then trailing zeros go.
void appendG6(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    if (v == 0) {  // -0 too
        out += '0';
        return;
    }
    const std::string e = cDigits("%.*e", 5, v);
    const size_t epos = e.find('e');
    if (epos == std::string::npos) {
        out += "null";  // cannot happen: a finite double always has an %e text
        return;
    }
    std::string digits;
    for (size_t i = 0; i < epos; ++i)
        if (e[i] >= '0' && e[i] <= '9') digits += e[i];
    const int x = std::atoi(e.c_str() + epos + 1);
    if (v < 0) out += '-';
    auto trimmed = [](std::string frac) {
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        return frac;
    };
    if (x >= -4 && x < 6) {
        std::string whole, frac;
        if (x >= 0) {
            whole = digits.substr(0, static_cast<size_t>(x) + 1);
            frac = digits.substr(static_cast<size_t>(x) + 1);
        } else {
            whole = "0";
            frac = std::string(static_cast<size_t>(-x - 1), '0') + digits;
        }
        frac = trimmed(frac);
        out += whole;
        if (!frac.empty()) {
            out += '.';
            out += frac;
        }
    } else {
        out += digits[0];
        std::string frac = trimmed(digits.substr(1));
        if (!frac.empty()) {
            out += '.';
            out += frac;
        }
        out += x < 0 ? "e-" : "e+";
        const int ax = x < 0 ? -x : x;
        if (ax < 10) out += '0';
        out += std::to_string(ax);
    }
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
    std::string digits = cDigits("%.*f", exact, mag);
    if (digits.empty()) return "NaN";  // cannot happen: the buffer holds any double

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

namespace {

template <class T>
bool readInteger(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

template <class T>
bool readFloating(std::string_view s, T& out) {
    const char* end = s.data() + s.size();
    if (s.empty() || s[0] == '+') return false;  // fast_float would take the '+' in some versions
    auto [p, ec] = fast_float::from_chars(s.data(), end, out);
    if (ec != std::errc() || p != end) return false;
    if (std::isinf(out)) return s.find_first_of("iI") != std::string_view::npos;
    if (out == 0) {  // zero from a non-zero mantissa is an underflow
        for (char c : s) {
            if (c == 'e' || c == 'E') break;
            if (c >= '1' && c <= '9') return false;
        }
    }
    return true;
}

}  // namespace

bool readNumber(std::string_view s, float& out) { return readFloating(s, out); }
bool readNumber(std::string_view s, double& out) { return readFloating(s, out); }
bool readNumber(std::string_view s, int& out) { return readInteger(s, out); }
bool readNumber(std::string_view s, long& out) { return readInteger(s, out); }
bool readNumber(std::string_view s, long long& out) { return readInteger(s, out); }
bool readNumber(std::string_view s, unsigned& out) { return readInteger(s, out); }
bool readNumber(std::string_view s, unsigned long& out) { return readInteger(s, out); }
bool readNumber(std::string_view s, unsigned long long& out) { return readInteger(s, out); }

}  // namespace dusk::engine
