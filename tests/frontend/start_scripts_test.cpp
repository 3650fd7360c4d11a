// Scripts that act once, when they start: the version label and the two
// cursor scripts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

std::string cursor(int f, const char* lock, bool visible) {
    return "{\"f\":" + std::to_string(f) + ",\"ev\":\"cursor\",\"lock\":\"" + lock + "\",\"visible\":" +
           (visible ? "true" : "false") + ",\"by\":\"engine\"}";
}

TEST(FrontendVersionText, AlwaysShowsTheGameVersion) {
    // Whatever the scene gave the label, it reads the version once started;
    // a label that already reads it writes no change.
    struct Case {
        const char* sceneText;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"", true}, {"Version 1.0", true}, {"<color=#ff0000>v?</color>", true}, {"Version 2.6", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneText);
        SceneFixture fx;
        fx.addScene("V", std::string(R"({ "format": 1, "name": "V", "objects": [
          { "id": "label", "components": [ { "type": "Text", "rich": true, "text": ")") + c.sceneText + R"(" } ] },
          { "id": "ctl", "components": [ { "script": "VersionText", "fields": { "VSText": "label" } } ] } ] })");
        RunResult r = fx.run("V", "@3 snapshot\n", {"--frames", "4"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> want =
            c.changes ? std::vector<std::string>{R"({"f":0,"ev":"text","obj":"label","value":"Version 2.6"})"}
                      : std::vector<std::string>{};
        EXPECT_EQ(r.grep("\"ev\":\"text\""), want) << r.dump();
    }
}

TEST(FrontendCursor, SetsTheEngineCursorOnceWhenStarted) {
    struct Case {
        const char* name;
        std::string objects;  // the scene's objects
        std::string input;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"CursorOpen clear: locked, then hidden",
         R"({ "id": "c", "components": [ { "script": "CursorOpen", "fields": { "cursor": false } } ] })", "",
         {cursor(0, "locked", true), cursor(0, "locked", false)}},
        {"CursorOpen left out: the code default is clear",
         R"({ "id": "c", "components": [ { "script": "CursorOpen" } ] })", "",
         {cursor(0, "locked", true), cursor(0, "locked", false)}},
        // Already visible: only the lock mode changes.
        {"CursorOpen set: confined and shown",
         R"({ "id": "c", "components": [ { "script": "CursorOpen", "fields": { "cursor": true } } ] })", "",
         {cursor(0, "confined", true)}},
        {"cursoropen: confined and shown",
         R"({ "id": "c", "components": [ { "script": "cursoropen" } ] })", "", {cursor(0, "confined", true)}},
        // cursoropen after a locking CursorOpen undoes both settings, each its own line.
        {"cursoropen after CursorOpen clear",
         R"({ "id": "a", "components": [ { "script": "CursorOpen" } ] },
            { "id": "b", "components": [ { "script": "cursoropen" } ] })", "",
         {cursor(0, "locked", true), cursor(0, "locked", false), cursor(0, "confined", false),
          cursor(0, "confined", true)}},
        // On a hidden object it acts when that object is first shown, not before.
        {"CursorOpen shown later",
         R"({ "id": "ctl", "components": [ { "script": "Night", "fields": { "LoadingUI": "late" } } ] },
            { "id": "late", "active": false, "components": [ { "script": "CursorOpen" } ] })",
         "@3 call ctl Night BetaTest\n@5 call ctl Night BetaTest\n",
         {cursor(3, "locked", true), cursor(3, "locked", false)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFixture fx;
        fx.addScene("C", R"({ "format": 1, "name": "C", "objects": [ )" + c.objects + " ] }");
        RunResult r = fx.run("C", c.input, {"--frames", "8"});
        ASSERT_EQ(r.status, 0) << r.err << r.dump();
        EXPECT_EQ(r.grep("\"ev\":\"cursor\""), c.want) << r.dump();
    }
}

}  // namespace
}  // namespace dusk::test
