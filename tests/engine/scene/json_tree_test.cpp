// The positioned JSON tree: where values sit, what paths look like, and where
// bad JSON is reported.

#include "engine/scene/json_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace dusk::test {
namespace {

using engine::parseJson;

TEST(JsonTree, PositionsCountCharactersAndTabs) {
    // "é" is two bytes but one column; a tab is one column.
    auto doc = parseJson("{\"é\":\t[1,\n  {\"8\": true}]}");
    ASSERT_FALSE(doc.syntaxError);
    const auto& arr = doc.value().members()[0].value;
    // The brace is column 1, the quoted key 2 to 4, the colon 5 and the tab 6, which puts the
    // bracket at 7. Counted in bytes it would be 8.
    EXPECT_EQ(arr.column, 7u);
    const auto& inner = arr.items()[1];
    EXPECT_EQ(inner.line, 2u);
    EXPECT_EQ(inner.column, 3u);
    EXPECT_EQ(inner.members()[0].column, 4u);
    // A key made of digits is written in quoted brackets, which tells it apart from the array
    // index [1] before it.
    EXPECT_EQ(engine::jsonPath(doc, inner.members()[0].value), "é[1][\"8\"]");
}

// One number is too large for a double and one too long for 64 bits, yet neither may count as a
// syntax error. Whether a number is integral goes by its value, not its spelling: -2.0 is integral
// and reads as -2.
TEST(JsonTree, NumbersOutsideSimdjsonRangeAreStillJson) {
    auto doc = parseJson(R"({"big": 1e999, "huge": 123456789012345678901234567890, "n": -2.0})");
    ASSERT_FALSE(doc.syntaxError) << doc.problems[0].message;
    EXPECT_FALSE(doc.value().get("big")->integral);
    EXPECT_TRUE(doc.value().get("huge")->integral);
    EXPECT_TRUE(doc.value().get("n")->integral);
    EXPECT_EQ(doc.value().get("n")->integer(), -2);
}

TEST(JsonTree, NumbersKeepTheirExactValues) {
    struct Case {
        const char* text;
        bool integral;
        int64_t integer;
        double number;
    };
    // integer() and number() are checked apart because each loses something different.
    // 9007199254740993 stays exact as an integer but rounds to ...992 as a double. Integers
    // outside the int64_t range clamp to its nearest end, so 18446744073709551615 gives INT64_MAX.
    // Whatever is not integral gives 0 from integer().
    const std::vector<Case> cases = {
        {"9007199254740993", true, 9007199254740993, 9007199254740992.0},  // beyond a double's integers
        {"-9223372036854775808", true, INT64_MIN, -9223372036854775808.0},
        {"18446744073709551615", true, INT64_MAX, 18446744073709551615.0},  // unsigned only
        {"-123456789012345678901234567890", true, INT64_MIN, -1.2345678901234568e29},
        {"1e3", true, 1000, 1000},
        {"-0.0", true, 0, -0.0},
        {"2.5", false, 0, 2.5},
        {"1e999", false, 0, HUGE_VAL},
        {"\"7\"", false, 0, 0},  // a string is no number
    };
    for (const Case& c : cases) {
        auto doc = parseJson(std::string("[") + c.text + "]");
        ASSERT_FALSE(doc.syntaxError) << c.text;
        const auto& v = doc.value().items()[0];
        EXPECT_EQ(v.integral, c.integral) << c.text;
        EXPECT_EQ(v.integer(), c.integer) << c.text;
        EXPECT_EQ(v.number(), c.number) << c.text;
    }
}

// The parser and the text are gone once the tree is read: strings, keys and
// paths must come from the tree alone, the same from a file as from memory.
TEST(JsonTree, StringsAndPathsOutliveTheParser) {
    // Holds a byte-order mark, an escaped newline, an escaped letter in a key, a repeated key and
    // a key of digits, so one text exercises each way that a stored string or path can differ from
    // the raw bytes.
    const std::string text =
        "\xEF\xBB\xBF{\"objects\": [{\"id\": \"a\\nb\"}, {\"id\": \"c\", \"k\\u00e9y\": [0, {\"deep\": [1, 2, \"x\"]}]}],"
        " \"objects\": 3, \"layers\": {\"8\": \"enemies\"}}";
    const auto file = std::filesystem::path(::testing::TempDir()) / "json_tree_paths.json";
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    engine::JsonDocument fromFile;
    ASSERT_TRUE(engine::parseJsonFile(file.string(), fromFile));
    // The file is deleted before anything is read from the tree, so nothing below can lean on it.
    std::filesystem::remove(file);
    std::vector<engine::JsonDocument> docs;
    // Moving the document into the vector, which may relocate it again as it grows, also checks
    // that paths do not depend on where the document object sits.
    docs.push_back(std::move(fromFile));
    docs.push_back(parseJson(text));
    const auto other = parseJson("[1]");
    for (const engine::JsonDocument& d : docs) {
        const engine::JsonDocument* doc = &d;
        ASSERT_FALSE(doc->syntaxError);
        ASSERT_EQ(doc->problems.size(), 1u);  // the second "objects", dropped
        EXPECT_EQ(doc->problems[0].message, "key \"objects\" given twice");
        // Columns follow the text as spelled: the escape in the second key counts as six
        // characters, and the byte-order mark counts as none. That places the quote of the second
        // "objects" at 84.
        EXPECT_EQ(doc->problems[0].column, 84u);
        const auto& root = doc->value();
        ASSERT_EQ(root.members().size(), 2u);
        const auto& objects = root.members()[0].value;
        EXPECT_EQ(objects.items()[0].get("id")->text(), "a\nb");
        const engine::JsonMember& odd = objects.items()[1].members()[1];
        EXPECT_EQ(odd.key(), "k\u00e9y");
        const auto& deep = odd.value.items()[1].get("deep")->items()[2];
        EXPECT_EQ(deep.text(), "x");
        EXPECT_EQ(engine::jsonPath(*doc, deep), "objects[1].k\u00e9y[1].deep[2]");
        EXPECT_EQ(engine::jsonPath(*doc, *root.get("layers")->get("8")), "layers[\"8\"]");
        // The extra argument names a key that the object lacks, and the path is extended by it.
        // This lets an error about a missing key say where it belongs.
        EXPECT_EQ(engine::jsonPath(*doc, objects.items()[1], "missing"), "objects[1].missing");
        EXPECT_EQ(engine::jsonPath(*doc, root), "");
        // A value of another document has no place in this one.
        EXPECT_EQ(engine::jsonPath(*doc, other.value().items()[0]), "");
    }
}

TEST(JsonTree, BadJsonIsOneProblemAtItsFirstBadCharacter) {
    struct Case {
        std::string text;
        uint32_t line, column;
        std::string path;
    };
    // The path names the place the parser had reached. In the first case the 2 is already
    // complete, so the stray brace at column 12 belongs to "a" itself; in the second an element
    // was still expected, hence b[0]. The last case nests 2000 arrays and is refused at the 1025th
    // bracket, so 1024 levels are accepted.
    const std::vector<Case> cases = {
        {"{\"a\": [1, 2}", 1, 12, "a"},
        {"{\"a\": 1, \"a\": 2, \"b\": [}", 1, 24, "b[0]"},  // the repeated key is dropped with the rest
        {"{\"a\": \"x\\q\"}", 1, 9, "a"},
        {"{\"a\": 1}\n\n  ]", 3, 3, ""},
        {std::string(2000, '[') + std::string(2000, ']'), 1, 1025, std::string()},
    };
    for (const Case& c : cases) {
        auto doc = parseJson(c.text);
        ASSERT_TRUE(doc.syntaxError) << c.text;
        ASSERT_EQ(doc.problems.size(), 1u) << c.text;
        EXPECT_EQ(doc.problems[0].line, c.line) << c.text;
        EXPECT_EQ(doc.problems[0].column, c.column) << c.text;
        // The deeply nested text is left out here, as its path would run through more than a
        // thousand levels and the table gives none.
        if (c.text.size() < 100) {
            EXPECT_EQ(doc.problems[0].path, c.path) << c.text;
        }
    }
}

}  // namespace
}  // namespace dusk::test
