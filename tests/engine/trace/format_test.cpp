/*
 * Pins how numbers and strings become trace text and how numbers are read back. The formatting
 * tests combine hand-written tables with a long comparison against printf's %.6g, then repeat a
 * few values under comma-decimal locales. The reading tests take std::from_chars as the reference,
 * for accepted values and refusals alike. Random inputs come from fixed seeds, so a failure
 * repeats from run to run. The locale test changes state of the whole process and must put it
 * back, because the printf comparison relies on the C locale.
 */
#include "engine/trace/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace dusk::engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FormatNumber, WritesWhatPercentGWrites) {
    struct Case {
        double value;
        const char* text;
    };
    // Rounding to six digits happens before the notation is chosen: 999999.5 rounds up to 1000000,
    // whose exponent 6 no longer fits six digits, so it is written 1e+06. Two results differ from
    // printf on purpose: negative zero loses its sign, and NaN and the infinities become null, as
    // JSON has no such numbers.
    const Case doubles[] = {
        {1.3, "1.3"},          {1.0 / 60.0, "0.0166667"}, {1e-7, "1e-07"},     {0.0, "0"},
        {-0.0, "0"},           {kNaN, "null"},            {kInf, "null"},      {-kInf, "null"},
        {3.0, "3"},            {-1.5, "-1.5"},            {100000, "100000"},  {123456.7, "123457"},
        {1e6, "1e+06"},        {0.0001, "0.0001"},        {0.00001, "1e-05"},  {9.9999995, "10"},
        {999999.5, "1e+06"},   {-2.5e-300, "-2.5e-300"},  {1e300, "1e+300"},   {4.9e-324, "4.94066e-324"},
    };
    for (const Case& c : doubles) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatNumber(c.value), c.text);
    }
    // A float is written from its own value, not a widened one.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"}, {1.3f, "1.3"}, {1.0f / 60.0f, "0.0166667"}, {-0.0f, "0"},
        {std::numeric_limits<float>::quiet_NaN(), "null"}, {-std::numeric_limits<float>::infinity(), "null"},
        {16777217.0f, "1.67772e+07"}, {std::numeric_limits<float>::max(), "3.40282e+38"},
    };
    for (const auto& [value, text] : floats) {
        SCOPED_TRACE(text);
        EXPECT_EQ(formatNumber(value), text);
    }
    // appendNumber must add to what the string already holds, not replace it.
    std::string out = "x=";
    appendNumber(out, 2.5f);
    EXPECT_EQ(out, "x=2.5");
}

TEST(FormatNumber, MatchesPrintfInTheCLocaleOverManyValues) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-40, 40);
    char expect[64];
    for (int i = 0; i < 20000; ++i) {
        const double d = mantissa(rng) * std::pow(10.0, exponent(rng));
        std::snprintf(expect, sizeof expect, "%.6g", d);
        ASSERT_EQ(formatNumber(d), expect) << "double " << i;
        const float f = static_cast<float>(d);
        // The exponents go past float's range, so a double such as 5e39 becomes infinity and 1e-49
        // becomes zero. These are skipped because printf would write inf or -0, where formatNumber
        // writes null or 0.
        if (!std::isfinite(f) || f == 0) continue;
        std::snprintf(expect, sizeof expect, "%.6g", static_cast<double>(f));
        ASSERT_EQ(formatNumber(f), expect) << "float " << i;
    }
}

// A comma-decimal locale for C++ streams; the C library's too where the
// machine has one. Neither may change a trace.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so a stream using this locale would write 1234.5 as 1.234,5.
    std::string do_grouping() const override { return "\3"; }
};

TEST(FormatNumber, IgnoresTheProcessLocale) {
    // The new locale takes ownership of the facet, so it needs no delete.
    const std::locale oldCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // Copied into a string because setlocale returns a pointer to storage that a later call may
    // overwrite.
    const std::string oldC = std::setlocale(LC_ALL, nullptr);
    // Stops at the first name the machine knows. If none is installed, the C locale stays as it
    // was and only the C++ half of the test has an effect.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;

    EXPECT_EQ(formatNumber(1234.5), "1234.5");
    EXPECT_EQ(formatNumber(0.25f), "0.25");
    EXPECT_EQ(formatFixed(1234567.125, 2), "1234567.13");

    // The checks above are EXPECT, so a failed one still reaches these two restoring lines; an
    // ASSERT would return early and leave the comma locale set for later tests.
    std::setlocale(LC_ALL, oldC.c_str());
    std::locale::global(oldCpp);
}

// The shared reader must accept and refuse exactly what std::from_chars does
// here, where the C++ library has it for floating point.
template <class T>
void expectReadsAsFromChars(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        T want{}, got{};
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), want);
        // from_chars stops at the first character it can't use and still reports success: "12abc"
        // gives 12. Requiring the end pointer to reach the end of the text turns that into a
        // refusal.
        const bool wantOk = ec == std::errc() && p == t.data() + t.size();
        ASSERT_EQ(readNumber(t, got), wantOk);
        if (!wantOk) continue;
        if constexpr (std::is_floating_point_v<T>) {
            // NaN is unequal to itself, so the comparison at the end of the loop would fail even
            // for a correct result.
            if (std::isnan(want)) {
                EXPECT_TRUE(std::isnan(got));
                continue;
            }
            // Needed besides the equality check, because -0.0 == 0.0 is true and a lost sign would
            // go unnoticed.
            EXPECT_EQ(std::signbit(got), std::signbit(want));
        }
        EXPECT_EQ(got, want);
    }
}

TEST(ReadNumber, AcceptsAndRefusesWhatFromCharsDoes) {
    // Mixes forms that from_chars refuses, such as a leading plus, spaces and a decimal comma,
    // with values at the edge of float: 1e39 is too large and 1e-46 too small for a float. The
    // same list is then read as double, where both fit.
    const std::vector<std::string> floats = {
        "0", "-0", "1", "1.5", "-2.25", ".5", "5.", "1e3", "1E-3", "0.1", "3.4028235e38", "1e39", "-1e39",
        "1e-39", "1e-46", "0e999", "0.000e5", "inf", "-inf", "nan", "INF", "+1", " 1", "1 ", "", "-", ".",
        "e5", "1e", "1e+", "0x10", "1,5", "12abc", "16777217", "0.0166666675", "1.17549435e-38",
        "123456789012345678901234567890", "4.9e-324",
    };
    expectReadsAsFromChars<float>(floats);
    std::vector<std::string> doubles = floats;
    for (const char* t : {"1e308", "1e309", "-1e309", "4.9e-324", "2e-324", "2.2250738585072014e-308",
                          "0.1000000000000000055511151231257827", "9007199254740993"})
        doubles.push_back(t);
    expectReadsAsFromChars<double>(doubles);
    // Random doubles written by %.17g come back bit for bit.
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::vector<std::string> texts;
    char buf[64];
    for (int i = 0; i < 2000; ++i) {
        // Seventeen digits are enough to restore any double and nine to restore any float. Many of
        // these exponents lie outside float's range, so the float pass also covers refusals.
        std::snprintf(buf, sizeof buf, i % 2 ? "%.17g" : "%.9g", mantissa(rng) * std::pow(10.0, exponent(rng)));
        texts.push_back(buf);
    }
    expectReadsAsFromChars<double>(texts);
    expectReadsAsFromChars<float>(texts);

    // Holds the limits of a 32-bit int and the values one beyond them, which int must refuse and
    // long long must accept.
    const std::vector<std::string> ints = {"0", "-0", "42", "-42", "2147483647", "2147483648", "-2147483648",
                                           "-2147483649", "+1", "1.0", "", "-", "07", "1e3", " 1"};
    expectReadsAsFromChars<int>(ints);
    expectReadsAsFromChars<long long>(ints);
    expectReadsAsFromChars<unsigned long long>({"0", "18446744073709551615", "18446744073709551616", "-1"});
}

TEST(FormatFixed, RoundsTheExactValueHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The tie is judged on the stored binary value, not on the decimal in the source: 0.125 is
    // exactly half and goes to 0.13, while 1.005 is stored slightly below and gives 1.00. A carry
    // may lengthen the number, as 999.95 becomes 1000.0. The minus sign is decided after rounding,
    // so -0.4 with no decimals is 0.
    const Case cases[] = {
        {0.125, 2, "0.13"},  // exactly half in binary: away from zero
        {6.25, 1, "6.3"},
        {-6.25, 1, "-6.3"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},       // not to even
        {-2.5, 0, "-3"},
        {2.675, 2, "2.67"},  // 2.67499999... in binary
        {1.005, 2, "1.00"},  // 1.00499999...
        {0.045, 2, "0.04"},  // 0.04499999...
        {-0.05, 1, "-0.1"},  // 0.05000000000000000277...
        {9.995, 2, "9.99"},  // 9.99499999...
        {999.95, 1, "1000.0"},
        {99.5, 0, "100"},
        {45.0, 1, "45.0"},
        {45.0, 0, "45"},
        {0.0, 3, "0.000"},
        {-0.0, 1, "0.0"},    // no minus on a zero
        {-0.4, 0, "0"},
        {-0.04, 1, "0.0"},
        {-0.004, 2, "0.00"},
        {4.9e-324, 2, "0.00"},
        {1234567.891, 2, "1234567.89"},  // no grouping
        {1e21, 0, "1000000000000000000000"},
        {0.1, 20, "0.10000000000000000555"},  // every digit is the double's own
        {7.0, -3, "7"},                       // fewer than 0 decimals: none
        {kNaN, 2, "NaN"},
        {kInf, 2, "Infinity"},
        {-kInf, 0, "-Infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.decimals));
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text);
    }
    // A float widened to double keeps its own exact value: 0.125f is exact.
    EXPECT_EQ(formatFixed(0.125f, 2), "0.13");
    // The double 0.045 in the table gives 0.04; the nearest float lies just above the half and
    // gives 0.05.
    EXPECT_EQ(formatFixed(0.045f, 2), "0.05");  // 0.04500000178... as a float
}

TEST(JsonString, EscapesAndKeepsTheResultValidUtf8) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"", R"("")"},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"tab\tline\nend\x01\x1f", R"("tab\u0009line\u000aend\u0001\u001f")"},
        {std::string("nul\0in", 6), R"("nul\u0000in")"},
        {"/ and \x7f stay", "\"/ and \x7f stay\""},
        {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},  // é € 😀
        {"a\x80z", ("\"a" + fffd + "z\"")},                                 // stray continuation byte
        {"\xC0\xAF", ("\"" + fffd + fffd + "\"")},                          // overlong '/'
        {"\xE0\x80\x80", ("\"" + fffd + fffd + fffd + "\"")},               // overlong NUL
        {"\xED\xA0\x80", ("\"" + fffd + fffd + fffd + "\"")},               // a surrogate
        {"\xF4\x90\x80\x80", ("\"" + fffd + fffd + fffd + fffd + "\"")},    // past U+10FFFF
        {"\xF5x", ("\"" + fffd + "x\"")},
        {"cut \xE2\x82", ("\"cut " + fffd + fffd + "\"")},                  // truncated at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        std::string out;
        appendJsonString(out, c.in);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
}  // namespace dusk::engine
