// Broken scene files: each must be refused with exactly the expected message
// lines (file:line:column, JSON path, message), in file order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/loader.h"
#include "tests/engine/scene/fake_schemas.h"

namespace dusk::test {
namespace {

using engine::loadSceneText;

// Loads the text with fresh schemas and returns the errors as printed lines, in the order the
// loader gave them. It also checks on each call that ok() agrees with there being no errors. The
// default file name matters: the scene's "name" has to match it, which is why the texts in these
// tests call their scene T.
std::vector<std::string> errorLines(const std::string& text, const std::string& file = "T.json") {
    FakeSchemas schemas;
    auto r = loadSceneText(text, file, schemas);
    std::vector<std::string> lines;
    for (const auto& e : r.errors) lines.push_back(e.text());
    EXPECT_EQ(r.ok(), lines.empty());
    return lines;
}

// Line 1 declares what the cases refer to; the case's objects start on line 3.
const std::string kHeader =
    R"({"format": 1, "name": "T", "layers": {"8": "hold"}, "materials": {"sky": {"kind": "skybox"}, "wood": {"kind": "surface"}}, )"
    R"("clips": {"beep": "sounds/beep.wav"}, "animations": {"doorOpen": {"length": 1, "events": [{"time": 1, "script": "SceneLoader", "action": "DoneAnim"}]}, )"
    R"("door": {"parameters": {"open": false}, "start": "closed", "states": {"closed": "doorOpen"}}, )"
    R"("bad": {"length": 1, "events": [{"time": 0, "script": "SceneLoader", "action": "Nope"}]}}, "templates": [{"id": "bullet"}],)"
    "\n\"objects\": [\n";

std::string scene(const std::string& objects) { return kHeader + objects + "\n]}"; }

// One broken input: what labels the case when it fails, objects is the content of the scene's
// "objects" array, and expected lists the complete error lines in order.
struct Case {
    const char* what;
    std::string objects;
    std::vector<std::string> expected;
};

// Script fields on line 3: `"KEY": VALUE` puts VALUE at column 62 + len(KEY).
const std::string kMenu = R"({"id": "a", "components": [{"script": "menu", "fields": {)";
// Wraps one field, written as a key and its value, into an object "a" whose single component is
// the menu script. The text before the field is 57 characters long, so the key starts at column
// 58. With "count", the quotes, colon and space bring the value to 62 + 5 = 67.
std::string menuField(const std::string& field) { return kMenu + field + "}}]}"; }

// The path that the field errors share; a case adds the field's name and the message.
const std::string kFields = "objects[0].components[0].fields.";

// Covers errors that come from an object's own text as well as those that need the rest of the
// scene, such as references, layers and clips. Many cases let object "a" refer to itself: it
// exists, but carries only the menu script, so a field that wants a Button, a collider or
// keyCounter fails on the component and not on the id.
TEST(SceneErrors, ObjectsComponentsAndFields) {
    // Positions follow a pattern. An unknown key is reported at the key, column 58 for a field,
    // and a bad value at the value. Something missing from a component is reported at the
    // component's opening brace, column 28 for the first one. A bad list element is reported at
    // the element: in ["hold","nope"] the bracket is at 66, "hold" takes 67 to 72, and "nope"
    // starts at 74 with the path mask[1].
    const std::vector<Case> cases = {
        {"unknown component type", R"({"id": "a", "components": [{"type": "Foo"}]})",
         {R"(T.json:3:37: objects[0].components[0].type: unknown component type "Foo")"}},
        {"script classes are case-sensitive", R"({"id": "a", "components": [{"script": "Menu"}]})",
         {R"(T.json:3:39: objects[0].components[0].script: unknown script "Menu")"}},
        {"unknown field", menuField(R"("Foo": 1)"), {"T.json:3:58: " + kFields + R"(Foo: unknown field "Foo" for script menu)"}},
        {"run-time field", menuField(R"("state": 1)"),
         {"T.json:3:58: " + kFields + R"(state: unknown field "state" for script menu)"}},
        {"opaque field", menuField(R"("loadOp": null)"),
         {"T.json:3:58: " + kFields + R"(loadOp: unknown field "loadOp" for script menu)"}},
        {"integer with a fraction", menuField(R"("count": 2.5)"), {"T.json:3:67: " + kFields + "count: expected an integer"}},
        {"integer out of range", menuField(R"("count": 3000000000)"),
         {"T.json:3:67: " + kFields + "count: integer out of 32-bit range"}},
        {"null for a number", menuField(R"("count": null)"), {"T.json:3:67: " + kFields + "count: expected an integer"}},
        {"flag as a number", menuField(R"("flag": 1)"), {"T.json:3:66: " + kFields + "flag: expected true or false"}},
        {"text as a number", menuField(R"("title": 5)"), {"T.json:3:67: " + kFields + "title: expected a string"}},
        {"short vector", menuField(R"("dir": [1, 2])"), {"T.json:3:65: " + kFields + "dir: expected [x, y, z]"}},
        {"colour of three", menuField(R"("tint": [1, 1, 1])"), {"T.json:3:66: " + kFields + "tint: expected [r, g, b, a]"}},
        {"unknown enum member", menuField(R"("mode": "Anim3")"),
         {"T.json:3:66: " + kFields + R"(mode: no member "Anim3" (expected one of Anim1, Anim2))"}},
        {"unknown enum value", menuField(R"("mode": 7)"),
         {"T.json:3:66: " + kFields + "mode: no member with value 7 (expected one of Anim1, Anim2)"}},
        {"unknown layer in a mask", menuField(R"("mask": ["hold","nope"])"),
         {"T.json:3:74: " + kFields + R"(mask[1]: no layer named "nope")"}},
        {"no such object", menuField(R"("menuday": "ghost")"),
         {"T.json:3:69: " + kFields + R"(menuday: no object with id "ghost")"}},
        {"component of the wrong kind", menuField(R"("select": "a")"),
         {"T.json:3:68: " + kFields + R"(select: object "a" has no Button)"}},
        {"script of the wrong class", menuField(R"("Key": "a")"),
         {"T.json:3:65: " + kFields + R"(Key: object "a" has no script keyCounter)"}},
        {"no collider of any kind", menuField(R"("body": "a")"),
         {"T.json:3:66: " + kFields + R"(body: object "a" has no collider)"}},
        {"an object is not a template", menuField(R"("spawn": "a")"),
         {"T.json:3:67: " + kFields + R"(spawn: no template with id "a")"}},
        {"unknown material", menuField(R"("mat": "nope")"), {"T.json:3:65: " + kFields + R"(mat: no material "nope")"}},
        {"unknown clip", menuField(R"("sound": "x")"), {"T.json:3:67: " + kFields + R"(sound: no clip "x")"}},
        {"bad list element", menuField(R"("targets": ["a", 3])"),
         {"T.json:3:75: " + kFields + "targets[1]: expected an object id"}},
        {"missing id", R"({"name": "x"})", {R"(T.json:3:1: objects[0].id: missing key "id")"}},
        {"duplicate id", "{\"id\": \"a\"},\n{\"id\": \"a\"}", {R"(T.json:4:8: objects[1].id: duplicate id "a")"}},
        {"template ids share the file's", R"({"id": "bullet"})", {R"(T.json:3:8: objects[0].id: duplicate id "bullet")"}},
        {"slash in an id", R"({"id": "a/b"})", {R"(T.json:3:8: objects[0].id: id "a/b" contains '/')"}},
        {"hash in an id", R"({"id": "a#1"})", {R"(T.json:3:8: objects[0].id: id "a#1" contains '#')"}},
        {"repeated key", R"({"id": "a", "id": "b"})", {R"(T.json:3:13: objects[0].id: key "id" given twice)"}},
        {"unknown object key", R"({"id": "a", "colour": 1})", {R"(T.json:3:13: objects[0].colour: unknown key "colour")"}},
        {"unknown layer name", R"({"id": "a", "layer": "nope"})", {R"(T.json:3:22: objects[0].layer: no layer named "nope")"}},
        {"layer index out of range", R"({"id": "a", "layer": 32})",
         {"T.json:3:22: objects[0].layer: a layer index is an integer 0-31"}},
        {"unknown setting", R"({"id": "a", "components": [{"type": "Rigidbody", "mas": 1}]})",
         {R"(T.json:3:50: objects[0].components[0].mas: unknown setting "mas" for Rigidbody)"}},
        {"mass must be positive", R"({"id": "a", "components": [{"type": "Rigidbody", "mass": 0}]})",
         {"T.json:3:58: objects[0].components[0].mass: must be more than 0"}},
        {"enabled is a flag", R"({"id": "a", "components": [{"type": "Camera", "enabled": "no"}]})",
         {"T.json:3:58: objects[0].components[0].enabled: expected true or false"}},
        {"component without a kind", R"({"id": "a", "components": [{"enabled": true}]})",
         {R"(T.json:3:28: objects[0].components[0]: a component needs "type" or "script")"}},
        {"light kind", R"({"id": "a", "components": [{"type": "Light", "kind": "area"}]})",
         {R"(T.json:3:54: objects[0].components[0].kind: expected "directional", "point" or "spot")"}},
        {"controller must be a state machine", R"({"id": "a", "components": [{"type": "Animator", "controller": "doorOpen"}]})",
         {R"(T.json:3:63: objects[0].components[0].controller: no state machine "doorOpen" in animations)"}},
        {"clip event needs the script on the object", R"({"id": "a", "components": [{"type": "Animator", "controller": "door"}]})",
         {R"(T.json:3:28: objects[0].components[0]: clip "doorOpen": object "a" has no script SceneLoader)"}},
        {"clip event needs the action",
         R"({"id": "a", "components": [{"type": "ClipAnimation", "clips": ["bad"]}, {"script": "SceneLoader"}]})",
         {R"(T.json:3:28: objects[0].components[0]: clip "bad": script SceneLoader has no action "Nope")"}},
        {"hinge needs a body", R"({"id": "a", "components": [{"type": "HingeJoint"}]})",
         {"T.json:3:28: objects[0].components[0]: HingeJoint needs a Rigidbody on its object"}},
        {"hinge body needs a Rigidbody",
         R"({"id": "a", "components": [{"type": "Rigidbody"}, {"type": "HingeJoint", "connectedBody": "bullet"}]})",
         {R"(T.json:3:91: objects[0].components[1].connectedBody: object "bullet" has no Rigidbody)"}},
        {"touch button needs one input and a Rect", R"({"id": "a", "components": [{"type": "TouchButton"}]})",
         {R"(T.json:3:28: objects[0].components[0]: TouchButton needs "key" or "mouse")",
          "T.json:3:28: objects[0].components[0]: TouchButton needs a Rect on its object"}},
        {"touch button key and mouse",
         R"({"id": "a", "components": [{"type": "Rect"}, {"type": "TouchButton", "key": "E", "mouse": 0}]})",
         {R"(T.json:3:82: objects[0].components[1].mouse: give either "key" or "mouse")"}},
        {"mesh collider on a dynamic body",
         R"({"id": "a", "components": [{"type": "Rigidbody"}, {"type": "Mesh"}, {"type": "MeshCollider"}]})",
         {"T.json:3:69: objects[0].components[2]: a MeshCollider cannot belong to a dynamic Rigidbody (make it kinematic)"}},
        {"every error in file order",
         "{\"id\": \"a\", \"layer\": \"nope\", \"components\": [{\"type\": \"Foo\"}]},\n{\"id\": \"a\", \"bogus\": 1}",
         {R"(T.json:3:22: objects[0].layer: no layer named "nope")",
          R"(T.json:3:54: objects[0].components[0].type: unknown component type "Foo")",
          R"(T.json:4:8: objects[1].id: duplicate id "a")", R"(T.json:4:13: objects[1].bogus: unknown key "bogus")"}},
    };
    for (const Case& c : cases) EXPECT_EQ(errorLines(scene(c.objects)), c.expected) << c.what;
}

// The button's binding sits on line 4; its action value starts at column 103.
std::string withBinding(const std::string& binding) {
    return scene("{\"id\": \"m\", \"components\": [{\"script\": \"menu\"}]},\n"
                 R"({"id": "b", "components": [{"type": "Button", "onClick": [{"target": "m", "script": "menu", )" +
                 binding + "}]}]}");
}

// Checks a button's onClick entries against the actions declared in FakeSchemas: the action must
// exist and be public, and its parameter kind decides which "arg" is accepted.
TEST(SceneErrors, Bindings) {
    const std::string at = "objects[1].components[0].onClick[0].";
    // Columns shift with the length of the action's name. "Day" with its quotes fills 103 to 107,
    // so the key "arg" starts at 110 and its value at 117; "Toggle" is three letters longer, which
    // moves the value to 120. The last case leaves out "arg" although Day takes an integer, and
    // the unknown key is still the only error.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"("action": "Nope")", "T.json:4:103: " + at + R"(action: script menu has no action "Nope")"},
        {R"("action": "secret")", "T.json:4:103: " + at + R"(action: action "secret" of script menu is not public)"},
        {R"("action": "Day", "arg": 1.5)", "T.json:4:117: " + at + "arg: expected an integer"},
        {R"("action": "Toggle", "arg": 1)", "T.json:4:120: " + at + "arg: expected true or false"},
        {R"("action": "Say", "arg": 2)", "T.json:4:117: " + at + "arg: expected a string"},
        {R"("action": "Close", "arg": 1)", "T.json:4:119: " + at + R"(arg: action "Close" takes no argument)"},
        {R"("action": "Day", "when": 1)", "T.json:4:110: " + at + R"(when: unknown key "when")"},
    };
    for (const auto& [binding, expected] : cases)
        EXPECT_EQ(errorLines(withBinding(binding)), std::vector<std::string>{expected}) << binding;

    // The target must carry the class, and a binding needs all three keys.
    std::string wrongTarget = scene(
        R"({"id": "b", "components": [{"type": "Button", "onClick": [{"target": "b", "script": "menu", "action": "Day"}]}]})");
    EXPECT_EQ(errorLines(wrongTarget),
              std::vector<std::string>{R"(T.json:3:70: objects[0].components[0].onClick[0].target: object "b" has no script menu)"});
    std::string noAction = scene(R"({"id": "b", "components": [{"type": "Button", "onClick": [{"target": "b"}]}]})");
    // Both missing keys are reported in one load, at the binding's opening brace in column 59,
    // since an absent key has no position of its own. The parentheses around the vector keep the
    // comma between its elements from splitting the macro's arguments.
    EXPECT_EQ(errorLines(noAction),
              (std::vector<std::string>{R"(T.json:3:59: objects[0].components[0].onClick[0].script: missing key "script")",
                                        R"(T.json:3:59: objects[0].components[0].onClick[0].action: missing key "action")"}));
    // Floats take integers, and a slider binding may leave its arg out.
    EXPECT_TRUE(errorLines(withBinding(R"("action": "SetVolume", "arg": 2)")).empty());
}

TEST(SceneErrors, FileLevel) {
    // Each text holds a single fault, which also shows what may be left out: "format" and
    // "objects" are absent from most cases without an error, while a missing "name" is one. In the
    // first skybox case the material is declared after the settings that use it. The message says
    // it is not a skybox, not that it is unknown, so references must be resolved without regard to
    // the order of sections.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"format": 2, "name": "T"})", "T.json:1:12: format: unsupported format (expected 1)"},
        {R"({"name": "U"})", R"(T.json:1:10: name: name "U" does not match the file name T.json)"},
        {R"({"format": 1})", R"(T.json:1:1: name: missing key "name")"},
        {R"({"name": "T", "settings": {"skybox": "wood"}, "materials": {"wood": {"kind": "surface"}}})",
         R"(T.json:1:38: settings.skybox: material "wood" is not a skybox)"},
        {R"({"name": "T", "settings": {"skybox": "none"}})", R"(T.json:1:38: settings.skybox: no material "none")"},
        {R"({"name": "T", "layers": {"40": "x"}})", R"(T.json:1:26: layers["40"]: a layer key is an index 0-31)"},
        {R"({"name": "T", "object": []})", R"(T.json:1:15: object: unknown key "object")"},
        {R"({"name": "T", "materials": {"m": {"kind": "surface", "top": [0, 0, 0, 1]}}})",
         R"(T.json:1:54: materials.m.top: unknown key "top" for a surface material)"},
        {R"({"name": "T", "clips": {"c": "../secret.wav"}})",
         "T.json:1:30: clips.c: a clip path is relative to the content folder, inside it"},
        {R"({"name": "T", "settings": {"ambience": "../wind.wav"}})",
         "T.json:1:40: settings.ambience: a clip path is relative to the content folder, inside it"},
        {R"({"name": "T", "settings": {"ambienceVolume": -1}})", "T.json:1:46: settings.ambienceVolume: must be 0 or more"},
        {R"({"name": "T", "materials": {"m": {"texture": "/etc/x.png"}}})",
         "T.json:1:46: materials.m.texture: a texture path is relative to the content folder, inside it"},
        {R"({"name": "T", "materials": {"m": {"tile": 0}}})", "T.json:1:43: materials.m.tile: must be more than 0"},
        {R"({"name": "T", "animations": {"m": {"start": "x", "states": {"x": "nope"}}}})",
         R"(T.json:1:66: animations.m.states.x: no clip "nope" in animations)"},
        {R"({"name": "T", "animations": {"c": {}, "m": {"start": "x", "states": {"x": "c"}, "transitions": [{"from": "any", "to": "x", "when": {"open": true}}]}}})",
         R"(T.json:1:133: animations.m.transitions[0].when.open: no parameter "open")"},
        {"[1]", "T.json:1:1: expected an object"},
    };
    // Comparing with a list of one line also proves that a single fault does not set off follow-up
    // errors.
    for (const auto& [text, expected] : cases) EXPECT_EQ(errorLines(text), std::vector<std::string>{expected}) << text;
}

// Text that is not valid JSON gives a single syntax error and no scene errors at all. The first
// case would otherwise also complain about the layer "nope", which stands after the double comma.
TEST(SceneErrors, BadJsonStopsAtItsFirstError) {
    // The position is that of the first character that cannot continue the text, not the start of
    // the value it spoils. In tru} the value starts at column 20, but the brace at 23 is reported;
    // in 01 it is the 1 at 21. Text that ends too early is reported one column past its last
    // character, 13 for a text of 12, and an empty file at 1:1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"name\": \"T\",\n  \"objects\": [{\"id\": \"a\",, \"layer\": \"nope\"}]}", "T.json:2:26: objects[0]: "},
        {"{\"name\": \"T\", \"objects\": [\n{\"id\": \"a\" \"layer\": 1}]}", "T.json:2:12: objects[0]: "},
        {"{\"name\": \"T\"", "T.json:1:13: "},
        {"{\"name\": \"T\", \"x\": tru}", "T.json:1:23: x: "},
        {"{\"name\": \"T\", \"x\": 01}", "T.json:1:21: x: "},
        {"{\"name\": \"T\"} x", "T.json:1:15: "},
        {"{\"name\": \"T\",\t\"x\": \"\xC3\xA9\x01\"}", "T.json:1:22: x: "},
        {"", "T.json:1:1: "},
    };
    for (const auto& [text, prefix] : cases) {
        auto lines = errorLines(text);
        // Has to be an ASSERT, because lines[0] below must not be read when the list is empty.
        ASSERT_EQ(lines.size(), 1u) << text;
        // Only the beginning is compared, so the place and path are fixed while the wording of the
        // syntax message is left open. The full line is printed on failure.
        EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix) << lines[0];
    }
}

}  // namespace
}  // namespace dusk::test
