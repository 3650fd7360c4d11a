/*
 * Feeds input scripts to the parser as text or as a file, and checks the commands or the one error
 * line that comes back. A good script is compared as a list: describeAll turns each parsed command
 * into a short string through describe, so a wrong frame, line, order or field shows up as a text
 * difference. A bad one is compared by its exact message, with file name and line number in front.
 * DoorSchema stands behind the call command in these tests, and InputOptions decides which
 * facilities are on and where the frames end.
 */
#include "engine/input/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/schema.h"

namespace dusk::engine {
namespace {

// One script class, with an action of every parameter kind.
class DoorSchema : public SchemaProvider {
public:
    // The last field of an action says whether a script may call it. lockInternal is the one entry
    // with false, which is what produces the "is not a public action" error instead of "has no
    // action".
    DoorSchema() {
        door_.name = "Door";
        door_.actions = {
            {"open", ParamKind::None, true},       {"setKeys", ParamKind::Int, true},
            {"setSpeed", ParamKind::Float, true},  {"setLocked", ParamKind::Bool, true},
            {"say", ParamKind::Text, true},        {"lockInternal", ParamKind::None, false},
        };
    }
    // The match is exact, so "door" is an unknown class. The pointer leads into this object, so
    // the schema has to live as long as anything that uses the ClassSchema found through it.
    const ClassSchema* findClass(std::string_view name) const override { return name == "Door" ? &door_ : nullptr; }

private:
    ClassSchema door_;
};

// Switches on the three capabilities and leaves the other options at their defaults. Without them
// the parser answers "not available yet" to move, look, touch, ad, and the keys Space and
// LeftShift.
InputOptions allOn() {
    InputOptions o;
    o.capabilities = {true, true, true};
    return o;
}

// "F:LINE KIND fields" for a compact comparison of whole scripts.
std::string describe(const InputCommand& c) {
    // %g drops trailing zeros and keeps six significant digits, so 1e2 in a script is described as
    // 100 and 2.5 stays 2.5. The expected strings rely on this form.
    auto num = [](float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
        return std::string(buf);
    };
    std::string s = std::to_string(c.frame) + ":" + std::to_string(c.line) + " ";
    switch (c.kind) {
        case InputKind::Key: return s + "key " + c.name;
        case InputKind::Keyboard: return s + "keyboard " + c.name;
        case InputKind::Mouse: return s + "mouse " + std::to_string(c.number);
        case InputKind::Click: return s + "click " + c.obj;
        case InputKind::Slide: return s + "slide " + c.obj + " " + num(c.value);
        case InputKind::Type: return s + "type " + c.obj + " [" + c.text + "]";
        case InputKind::Put:
        case InputKind::Turn:
            // Put and turn carry the same three numbers and differ in the word alone, so they
            // share one case.
            return s + (c.kind == InputKind::Put ? "put " : "turn ") + c.obj + " " + num(c.vec.x) + " " +
                   num(c.vec.y) + " " + num(c.vec.z);
        // Move fills x and z of the vector while look fills x and y. Printing exactly those fields
        // makes a number stored in the wrong axis visible.
        case InputKind::Move: return s + "move " + num(c.vec.x) + " " + num(c.vec.z);
        case InputKind::Look: return s + "look " + num(c.vec.x) + " " + num(c.vec.y);
        case InputKind::AdClose: return s + "ad close";
        case InputKind::AdAvailable: return s + "ad available " + (c.flag ? "true" : "false");
        case InputKind::AppPause: return s + "app pause";
        case InputKind::AppResume: return s + "app resume";
        case InputKind::Snapshot: return s + "snapshot";
        case InputKind::Touch: {
            // A phase that is neither Down nor Move is printed as up.
            const char* phase = c.phase == TouchPhase::Down ? "down" : c.phase == TouchPhase::Move ? "move" : "up";
            return s + "touch " + std::to_string(c.number) + " " + phase + " " + num(c.vec.x) + " " + num(c.vec.y);
        }
        case InputKind::Call: {
            s += "call " + c.obj + " " + c.script + "." + c.action;
            // The argument is optional even for an action that has a parameter. "call door Door
            // setKeys" must end here as "Door.setKeys", without reading a value that was not
            // given.
            if (!c.hasArg) return s;
            switch (c.param) {
                // The action's parameter kind picks the field that is read: number, value, flag or
                // text. The kind is printed too, so "setKeys 3.0" has to arrive as the integer 3
                // and not as a float.
                case ParamKind::Int: return s + " int " + std::to_string(c.number);
                case ParamKind::Float: return s + " float " + num(c.value);
                case ParamKind::Bool: return s + " bool " + (c.flag ? "true" : "false");
                case ParamKind::Text: return s + " text [" + c.text + "]";
                // An argument on an action that takes none would show as "?", which no expected
                // string contains.
                case ParamKind::None: return s + " ?";
            }
        }
    }
    // Reached by a kind or parameter kind that has no case above. The "?" then makes the
    // comparison fail with a readable line.
    return s + "?";
}

// Keeps the order of script.commands, so comparing the lists also checks the parser's sorting.
std::vector<std::string> describeAll(const InputScriptResult& r) {
    std::vector<std::string> out;
    for (const InputCommand& c : r.script.commands) out.push_back(describe(c));
    return out;
}

TEST(InputScript, GoodScriptInFrameOrderKeepingFileOrderWithinAFrame) {
    const std::string text =
        "\xEF\xBB\xBF# a test run\n"
        "\n"
        "@5 click start   # after a blank: a comment\n"
        "@2 key E\r\n"
        "   @2 type name   Ada Lovelace   # trailing blanks and comment go\n"
        "@2 type quote \"say \\\"hi\\\" # kept \\\\ done\"  # this one goes\n"
        "@2 type empty \"\"\n"
        "@2 type hash a#b \\n\n"
        "@0 keyboard f\n"
        "@0\tmouse 0\n"
        "@1 slide volume 0.25\n"
        "@3 put player 1 2.5 -3\n"
        "@3 turn player 0 90 1e2\n"
        "@4 app pause\n"
        "@4 app resume\n"
        "@4 call door Door open\n"
        "@4 call door Door setKeys 2\n"
        "@4 call door Door setKeys 3.0\n"
        "@4 call door Door setSpeed 0.25\n"
        "@4 call door Door setLocked true\n"
        "@4 call door Door say hello there  # greet\n"
        "@4 call door Door say \"quoted arg\"\n"
        "@4 call door Door setKeys\n"
        "@4 snapshot\n"
        "@2 key Escape\n"
        "@599 snapshot\n"
        "@600 snapshot\n"
        "@0 keyboard late";  // no newline at the end
    DoorSchema schema;
    InputOptions opts;
    opts.frameLimit = 600;
    InputScriptResult r = parseInputScript(text, "run.txt", schema, opts);
    // Stops here on a parse error, since front() further down needs a frame that has commands.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(describeAll(r), (std::vector<std::string>{
                                  "0:9 keyboard f",
                                  "0:10 mouse 0",
                                  "0:28 keyboard late",
                                  "1:11 slide volume 0.25",
                                  "2:4 key E",
                                  "2:5 type name [Ada Lovelace]",
                                  "2:6 type quote [say \"hi\" # kept \\ done]",
                                  "2:7 type empty []",
                                  "2:8 type hash [a#b \\n]",
                                  "2:25 key Escape",
                                  "3:12 put player 1 2.5 -3",
                                  "3:13 turn player 0 90 100",
                                  "4:14 app pause",
                                  "4:15 app resume",
                                  "4:16 call door Door.open",
                                  "4:17 call door Door.setKeys int 2",
                                  "4:18 call door Door.setKeys int 3",
                                  "4:19 call door Door.setSpeed float 0.25",
                                  "4:20 call door Door.setLocked bool true",
                                  "4:21 call door Door.say text [hello there]",
                                  "4:22 call door Door.say text [quoted arg]",
                                  "4:23 call door Door.setKeys",
                                  "4:24 snapshot",
                                  "5:3 click start",
                                  "599:26 snapshot",
                              }));
    EXPECT_EQ(r.script.frame(2).size(), 6u);
    EXPECT_EQ(r.script.frame(4).front().line, 14);
    // Frame 6 lies between used frames but has no command of its own; asking for it gives an empty
    // range.
    EXPECT_TRUE(r.script.frame(6).empty());
    EXPECT_TRUE(r.script.frame(600).empty());

    // Without a limit nothing is left out.
    EXPECT_EQ(parseInputScript(text, "run.txt", schema).script.frame(600).size(), 1u);
}

// Runs the gated commands through the parser with the capabilities on. Here the number after touch
// is a finger, and the down, move and up of finger 1 share frame 1, so their file order has to
// survive.
TEST(InputScript, LaterFacilitiesParseWhenSwitchedOn) {
    DoorSchema schema;
    InputScriptResult r = parseInputScript(
        "@0 move 0.5 -1\n@0 look 10 -5\n@0 key Space\n@0 key LeftShift\n@1 touch 1 down 100 200\n"
        "@1 touch 1 move 110 200\n@1 touch 1 up 110 200\n@2 ad close\n@2 ad available false\n",
        "t", schema, allOn());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(describeAll(r),
              (std::vector<std::string>{"0:1 move 0.5 -1", "0:2 look 10 -5", "0:3 key Space", "0:4 key LeftShift",
                                        "1:5 touch 1 down 100 200", "1:6 touch 1 move 110 200",
                                        "1:7 touch 1 up 110 200", "2:8 ad close", "2:9 ad available false"}));
}

// One row of the table below. The message is given without the "in.txt:3: " prefix, which the test
// adds itself.
struct BadLine {
    const char* line;
    const char* message;
    bool allOn = false;  // the later facilities switched on
};

// Each row is parsed in a script of its own, because parsing ends at the first error. The messages
// are compared whole, so changing a word in the parser means changing it here.
TEST(InputScript, BadLinesStopWithFileLineAndMessage) {
    // The rows go from the frame to the command name and then to its arguments. A minus sign is
    // reported as a negative frame even when the number is no integer, as in "@-2.5". For setKeys,
    // 2.5 is refused although 3.0 is accepted in the good script, and 3000000000 is refused
    // because it is above 2147483647, the largest 32-bit integer.
    const BadLine cases[] = {
        {"key E", "expected @FRAME at the start of the line"},
        {"@", "missing frame number after @"},
        {"@ 3 key E", "missing frame number after @"},
        {"@-1 key E", "negative frame \"@-1\""},
        {"@-2.5 key E", "negative frame \"@-2.5\""},
        {"@1.5 key E", "frame \"@1.5\" is not an integer"},
        {"@x snapshot", "frame \"@x\" is not an integer"},
        {"@+1 snapshot", "frame \"@+1\" is not an integer"},
        {"@99999999999999999999 snapshot", "frame \"@99999999999999999999\" is out of range"},
        {"@3", "missing command after @3"},
        {"@3   # nothing but a comment", "missing command after @3"},
        {"@1 jump", "unknown command \"jump\""},
        {"@1 Key E", "unknown command \"Key\""},
        {"@1 key", "wrong number of arguments: expected \"key NAME\""},
        {"@1 key E E", "wrong number of arguments: expected \"key NAME\""},
        {"@1 key Q", "unknown key \"Q\": expected E, Escape, Space or LeftShift"},
        {"@1 keyboard", "wrong number of arguments: expected \"keyboard NAME\""},
        {"@1 mouse", "wrong number of arguments: expected \"mouse N\""},
        {"@1 mouse x", "\"x\" is not an integer"},
        {"@1 mouse 1.5", "\"1.5\" is not an integer"},
        {"@1 mouse -1", "a mouse button must not be negative: \"-1\""},
        {"@1 click", "wrong number of arguments: expected \"click OBJ\""},
        {"@1 click a b", "wrong number of arguments: expected \"click OBJ\""},
        {"@1 slide s", "wrong number of arguments: expected \"slide OBJ VALUE\""},
        {"@1 slide s abc", "\"abc\" is not a number"},
        {"@1 slide s 0.5x", "\"0.5x\" is not a number"},
        {"@1 slide s nan", "\"nan\" is not a number"},
        {"@1 slide s inf", "\"inf\" is not a number"},
        {"@1 slide s 1e99", "\"1e99\" is not a number"},  // no 32-bit float
        {"@1 type box", "wrong number of arguments: expected \"type OBJ TEXT\""},
        {"@1 type box # a comment", "wrong number of arguments: expected \"type OBJ TEXT\""},
        {"@1 type box \"open", "the quoted text has no closing quote"},
        {"@1 type box \"end\\\"", "the quoted text has no closing quote"},
        {"@1 type box \"a\" b", "unexpected text after the closing quote"},
        {"@1 type box \"a\"b", "unexpected text after the closing quote"},
        {"@1 put p 1 2", "wrong number of arguments: expected \"put OBJ X Y Z\""},
        {"@1 put p 1 2 3 4", "wrong number of arguments: expected \"put OBJ X Y Z\""},
        {"@1 turn p 1 2 z", "\"z\" is not a number"},
        {"@1 app", "wrong number of arguments: expected \"app pause\" or \"app resume\""},
        {"@1 app quit", "unknown command \"app quit\""},
        {"@1 app pause now", "wrong number of arguments: expected \"app pause\""},
        {"@1 snapshot now", "wrong number of arguments: expected \"snapshot\""},
        {"@1 call a", "wrong number of arguments: expected \"call OBJ SCRIPT ACTION [ARG]\""},
        {"@1 call a Door", "wrong number of arguments: expected \"call OBJ SCRIPT ACTION [ARG]\""},
        {"@1 call a Nope go", "unknown script class \"Nope\""},
        {"@1 call a door open", "unknown script class \"door\""},
        {"@1 call a Door fly", "Door has no action \"fly\""},
        {"@1 call a Door lockInternal", "Door.lockInternal is not a public action"},
        {"@1 call a Door open now", "Door.open takes no argument"},
        {"@1 call a Door setKeys two", "Door.setKeys takes an integer, not \"two\""},
        {"@1 call a Door setKeys 2.5", "Door.setKeys takes an integer, not \"2.5\""},
        {"@1 call a Door setKeys 3000000000", "Door.setKeys takes an integer, not \"3000000000\""},
        {"@1 call a Door setKeys 2 3", "Door.setKeys takes one argument"},
        {"@1 call a Door setSpeed fast", "Door.setSpeed takes a number, not \"fast\""},
        {"@1 call a Door setLocked yes", "Door.setLocked takes true or false, not \"yes\""},
        {"@1 call a Door setLocked True", "Door.setLocked takes true or false, not \"True\""},
        {"@1 call a Door say \"x", "the quoted text has no closing quote"},
        // Facilities of later work, switched off: refused whatever their arguments.
        {"@1 move 0 1", "not available yet"},
        {"@1 move", "not available yet"},
        {"@1 look 5 0", "not available yet"},
        {"@1 key Space", "not available yet"},
        {"@1 key LeftShift", "not available yet"},
        {"@1 touch 0 down 1 2", "not available yet"},
        {"@1 ad close", "not available yet"},
        {"@1 ad available true", "not available yet"},
        {"@1 ad whatever", "not available yet"},
        // ... and switched on, their own argument checks.
        {"@1 move 1", "wrong number of arguments: expected \"move X Z\"", true},
        {"@1 look 1 up", "\"up\" is not a number", true},
        {"@1 touch 0 press 1 2", "expected down, move or up, not \"press\"", true},
        {"@1 touch -1 down 1 2", "a finger number must not be negative: \"-1\"", true},
        {"@1 touch 0 down 1", "wrong number of arguments: expected \"touch N down|move|up X Y\"", true},
        {"@1 ad", "wrong number of arguments: expected \"ad close\" or \"ad available true|false\"", true},
        {"@1 ad open", "unknown command \"ad open\"", true},
        {"@1 ad close now", "wrong number of arguments: expected \"ad close\"", true},
        {"@1 ad available maybe", "expected true or false, not \"maybe\"", true},
    };
    DoorSchema schema;
    for (const BadLine& c : cases) {
        // Adds the script line to a failure message; otherwise all rows would fail at the same
        // place in this loop.
        SCOPED_TRACE(c.line);
        // The bad line is the third; the frame limit does not spare it.
        const std::string text = "# header\n@0 key E\n" + std::string(c.line) + "\n@1 snapshot\n";
        // Rows without the third field run with default options, which is what makes the "not
        // available yet" rows fail as expected.
        InputOptions opts = c.allOn ? allOn() : InputOptions{};
        // With a limit of 1 only frame 0 is kept, so a valid command at @1 would be dropped
        // silently. An invalid one there must still be reported.
        opts.frameLimit = 1;
        InputScriptResult r = parseInputScript(text, "in.txt", schema, opts);
        EXPECT_EQ(r.error, "in.txt:3: " + std::string(c.message));
        EXPECT_TRUE(r.script.commands.empty());
    }
}

TEST(InputScript, StopsAtTheFirstBadLine) {
    DoorSchema schema;
    InputScriptResult r = parseInputScript("@0 key E\n\n@1 bogus\n@2 also bad\n", "x", schema);
    EXPECT_EQ(r.error, "x:3: unknown command \"bogus\"");
}

TEST(InputScript, ReadsFilesAndNamesThemAsGiven) {
    DoorSchema schema;
    // The relative path has to come back as it was passed, followed by the system's own text for a
    // missing file. There is no line number, as no line was read.
    InputScriptResult missing = readInputScript("no/such/input.txt", schema);
    EXPECT_EQ(missing.error, "no/such/input.txt: cannot read the input script: No such file or directory");

    // mkdtemp replaces the six X in place, so this must be a writable string. Afterwards tmpl
    // holds the name of the folder that was made.
    std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "dusk-input-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path p = std::filesystem::path(tmpl) / "in.txt";
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before it is read. The commands stand in reverse frame order to show that files are sorted
    // too.
    std::ofstream(p) << "@3 click start\n@1 keyboard f\n";
    InputScriptResult good = readInputScript(p.string(), schema);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(describeAll(good), (std::vector<std::string>{"1:2 keyboard f", "3:1 click start"}));

    std::ofstream(p) << "@0 snapshot\n@1 turn x 1 2\n";
    EXPECT_EQ(readInputScript(p.string(), schema).error,
              p.string() + ":2: wrong number of arguments: expected \"turn OBJ X Y Z\"");

    const std::string dir = tmpl;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dusk::engine
