/*
 * Feeds tagged strings to parseRich and compares the whole returned list of runs, text and style
 * together, so a wrong split, a lost run or a style that leaks past its closing tag fails. A table
 * covers the b, i, color and size tags, and the unknown or malformed ones that must come back as
 * literal text. A second test passes its own base style and expects each closed tag to return to
 * it. The small builders make the expected styles, and PrintTo makes a mismatch readable.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace dusk::text {

// Found by GoogleTest through the argument's namespace, for readable failures.
void PrintTo(const Run& r, std::ostream* os) {
    *os << "{\"" << r.text << "\" b=" << r.style.bold << " i=" << r.style.italic << " rgba=" << r.style.color.r
        << "," << r.style.color.g << "," << r.style.color.b << "," << r.style.color.a << " size=" << r.style.size << "}";
}

namespace {

// Each builder changes one aspect of a default RunStyle, so the table also pins that parseRich
// without a base starts from those same defaults.
RunStyle plain() { return RunStyle{}; }
RunStyle bold() { RunStyle s; s.bold = true; return s; }
RunStyle italic() { RunStyle s; s.italic = true; return s; }
RunStyle boldItalic() { RunStyle s; s.bold = s.italic = true; return s; }
RunStyle colored(float r, float g, float b, float a = 1) { RunStyle s; s.color = {r, g, b, a}; return s; }
RunStyle sized(float n) { RunStyle s; s.size = n; return s; }

struct Case {
    const char* name;
    std::string input;
    std::vector<Run> runs;
};

TEST(RichText, ParsesTheFourTagsAndKeepsEverythingElseAsWritten) {
    // A hex channel is its byte over 255, so 80 is 128 / 255, about 0.502, and not 0.5.
    const float ff = 1, x80 = 128 / 255.0f;
    // In "a<<b>x" the first < stays with the a and the second still opens bold. In
    // "<b><i>x</b>y</i>z" the </b> takes away bold alone, so y is still italic.
    const std::vector<Case> cases = {
        {"plain", "hello world", {{"hello world", plain()}}},
        {"empty", "", {}},
        {"only tags", "<b></b>", {}},
        {"bold", "a<b>b</b>c", {{"a", plain()}, {"b", bold()}, {"c", plain()}}},
        {"italic", "<i>x</i>", {{"x", italic()}}},
        {"nested", "<b>x<i>y</i>z</b>", {{"x", bold()}, {"y", boldItalic()}, {"z", bold()}}},
        {"closed out of order", "<b><i>x</b>y</i>z", {{"x", boldItalic()}, {"y", italic()}, {"z", plain()}}},
        {"unclosed runs to the end", "a<b>bc", {{"a", plain()}, {"bc", bold()}}},
        {"rgb opaque", "<color=#FF8000>o</color>", {{"o", colored(ff, x80, 0)}}},
        {"rgba", "<color=#ff000080>r</color>", {{"r", colored(ff, 0, 0, x80)}}},
        {"colour nests and restores", "<color=#FF0000>r<color=#0000FF>b</color>r</color>w",
         {{"r", colored(1, 0, 0)}, {"b", colored(0, 0, 1)}, {"r", colored(1, 0, 0)}, {"w", plain()}}},
        {"size", "<size=40>big</size>", {{"big", sized(40)}}},
        {"fractional size", "<size=12.5>s", {{"s", sized(12.5f)}}},
        {"unknown tag as written", "<u>x</u>", {{"<u>x</u>", plain()}}},
        {"unknown among known", "<b><door></b>", {{"<door>", bold()}}},
        {"named colour as written", "<color=red>x</color>", {{"<color=red>x</color>", plain()}}},
        {"short hex as written", "<color=#FFF>x", {{"<color=#FFF>x", plain()}}},
        {"bad hex digit as written", "<color=#GG0000>x", {{"<color=#GG0000>x", plain()}}},
        {"zero size as written", "<size=0>x", {{"<size=0>x", plain()}}},
        {"negative size as written", "<size=-4>x", {{"<size=-4>x", plain()}}},
        {"size with junk as written", "<size=12px>x", {{"<size=12px>x", plain()}}},
        {"stray close as written", "a</b>c", {{"a</b>c", plain()}}},
        {"stray lt", "1 < 2", {{"1 < 2", plain()}}},
        {"lt before a tag", "<3<b>x</b>", {{"<3", plain()}, {"x", bold()}}},
        {"lt right before a tag", "a<<b>x", {{"a<", plain()}, {"x", bold()}}},
        {"unterminated tag", "a<b", {{"a<b", plain()}}},
        {"case matters", "<B>x</B>", {{"<B>x</B>", plain()}}},
        {"adjacent same style merges", "<b>a</b><b>b</b>", {{"ab", bold()}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseRich(c.input), c.runs) << c.name << ": " << c.input;
    }
}

TEST(RichText, StartsFromTheBaseStyle) {
    RunStyle base;
    base.color = {0.2f, 0.4f, 0.6f, 0.5f};
    base.size = 18;
    base.italic = true;
    RunStyle boldBase = base;
    boldBase.bold = true;
    // Copied from base and not boldBase, because </b> comes before <size=30>; the base's colour,
    // alpha and italic must survive the size change.
    RunStyle big = base;
    big.size = 30;
    EXPECT_EQ(parseRich("a<b>b</b><size=30>c</size>d", base),
              (std::vector<dusk::text::Run>{{"a", base}, {"b", boldBase}, {"c", big}, {"d", base}}));
}

}  // namespace
}  // namespace dusk::text
