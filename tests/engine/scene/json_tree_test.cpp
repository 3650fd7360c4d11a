// The positioned JSON tree: where values sit, what paths look like, and where
// bad JSON is reported.

#include "engine/scene/json_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace dusk::test {
namespace {

using engine::parseJson;

TEST(JsonTree, PositionsCountCharactersAndTabs) {
    // "é" is two bytes but one column; a tab is one column.
    auto doc = parseJson("{\"é\":\t[1,\n  {\"8\": true}]}");
    ASSERT_FALSE(doc.syntaxError);
    const auto& arr = doc.value().members()[0].value;
    EXPECT_EQ(arr.column, 7u);
    const auto& inner = arr.items()[1];
    EXPECT_EQ(inner.line, 2u);
    EXPECT_EQ(inner.column, 3u);
    EXPECT_EQ(inner.members()[0].column, 4u);
    EXPECT_EQ(engine::jsonPath(inner.members()[0].value), "é[1][\"8\"]");
}

TEST(JsonTree, NumbersOutsideSimdjsonRangeAreStillJson) {
    auto doc = parseJson(R"({"big": 1e999, "huge": 123456789012345678901234567890, "n": -2.0})");
    ASSERT_FALSE(doc.syntaxError) << doc.problems[0].message;
    EXPECT_FALSE(doc.value().get("big")->integral);
    EXPECT_TRUE(doc.value().get("huge")->integral);
    EXPECT_TRUE(doc.value().get("n")->integral);
    EXPECT_EQ(doc.value().get("n")->integer(), -2);
}

TEST(JsonTree, BadJsonIsOneProblemAtItsFirstBadCharacter) {
    struct Case {
        std::string text;
        uint32_t line, column;
        std::string path;
    };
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
        if (c.text.size() < 100) {
            EXPECT_EQ(doc.problems[0].path, c.path) << c.text;
        }
    }
}

}  // namespace
}  // namespace dusk::test
