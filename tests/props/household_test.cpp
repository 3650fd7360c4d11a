// The household props: the fridges and the television swap volumes, buttons
// and models by button actions; the couch, the barrier button and the wall
// switch show their button while the camera's centre ray rests on them.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/enemies/snapshot_reader.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// A step of an action as the trace shows it: "obj=true", "obj=false",
// "anim:obj:param=true" or "log:TEXT".
struct ActionCase {
    const char* name;
    const char* script;
    // Each value is pasted into the scene's JSON as it stands, so an object id or text has to
    // bring its own quotes, as in "\"t1\"".
    std::map<std::string, std::string> fields;  // field -> object id or JSON value
    const char* action;
    // Compared as an ordered list with the trace, so swapping two steps of an action fails its
    // case.
    std::vector<std::string> steps;
};

// Builds the whole trace line, since the caller compares lines for equality: frame 0 and
// "t1=false" give {"f":0,"ev":"active","obj":"t1","value":false}. The value is copied unquoted, as
// a JSON boolean.
std::string traceLine(int f, const std::string& step) {
    const std::string fr = "{\"f\":" + std::to_string(f) + ",";
    // The prefixed forms are tested first because a step without a known prefix is taken as
    // "obj=value".
    if (step.rfind("log:", 0) == 0) return fr + R"("ev":"log","msg":")" + step.substr(4) + "\"}";
    if (step.rfind("anim:", 0) == 0) {
        // The search for the second colon starts at 5, just past "anim:". In
        // "anim:top:openDoor=true" a is 8 and eq is 17, which cuts out "top", "openDoor" and
        // "true".
        const size_t a = step.find(':', 5), eq = step.find('=');
        return fr + R"("ev":"anim","obj":")" + step.substr(5, a - 5) + R"(","param":")" + step.substr(a + 1, eq - a - 1) +
               R"(","value":)" + step.substr(eq + 1) + "}";
    }
    const size_t eq = step.find('=');
    return fr + R"("ev":"active","obj":")" + step.substr(0, eq) + R"(","value":)" + step.substr(eq + 1) + "}";
}

/// One object per field; each object an action shows starts hidden and each
/// it hides starts shown, so every step writes its line. The action runs in
/// frame 0's input, before any start or every-frame hook.
RunResult runAction(const ActionCase& c) {
    // Holds just the ids that a show or hide step names; an id missing here is one the action
    // leaves alone.
    std::map<std::string, bool> startShown;
    std::string fields, objects;
    for (const auto& [field, value] : c.fields) {
        if (!fields.empty()) fields += ", ";
        fields += "\"" + field + "\": " + value;
    }
    for (const std::string& s : c.steps) {
        // These steps say nothing about visibility. Without the skip, "anim:top:openDoor=true"
        // would be stored under the key "anim:top:openDoor".
        if (s.rfind("log:", 0) == 0 || s.rfind("anim:", 0) == 0) continue;
        const size_t eq = s.find('=');
        // The start is the opposite of the step: "t1=false" stores true and "t2=true" stores
        // false. With an id named by two steps the last would win, so a case should name each
        // object once.
        startShown[s.substr(0, eq)] = s.substr(eq + 1) == "false";
    }
    // Fields whose object gets an Animator. A prop with a differently named animator field needs
    // that name added here, or its object is built without the component.
    const std::set<std::string> animators = {"FridgeTopDoor", "FridgeDownDoor", "AnimOpen", "SwitchAnim"};
    for (const auto& [field, value] : c.fields) {
        if (field == "SwiftCouch" || field == "SwitchString") continue;  // texts, not objects
        // Strips the surrounding quotes, "\"t1\"" to t1. This holds for quoted ids only, so a
        // field with a number, a boolean or a plain text must be skipped above.
        const std::string id = value.substr(1, value.size() - 2);
        objects += R"({ "id": ")" + id + "\"";
        // Objects the action leaves alone start hidden: a look-at prop hides
        // its button in the frame anyway, as its ray finds nothing here.
        objects += std::string(R"(, "active": )") + (startShown.count(id) && startShown[id] ? "true" : "false");
        // Keyed by field, while the camera below is keyed by id, because its field is "cam" in two
        // props and "raycastCamera" in the third. No object may match both tests, as it would then
        // get two "components" keys.
        if (animators.count(field)) objects += R"(, "components": [ { "type": "Animator", "controller": "sm" } ])";
        if (id == "cam") objects += R"(, "components": [ { "type": "Camera" } ])";
        // The trailing comma is valid because the "props" object always follows in the scene.
        objects += " },";
    }
    SceneFixture fx;
    // The controller has one state and no transitions, so setting a parameter writes its own line
    // but no "play" line that would upset the expected steps.
    fx.addScene("House", R"({ "format": 1, "name": "House",
      "animations": { "still": { "length": 1 }, "sm": { "start": "idle", "states": { "idle": "still" } } },
      "objects": [ )" + objects + R"(
        { "id": "props", "components": [ { "script": ")" + c.script + R"(", "fields": { )" + fields + R"( } } ] } ] })");
    // The snapshot is asked for in the same frame as the action, so it shows what the action left
    // behind before frame 1 can change anything.
    return fx.run("House", std::string("@0 call props ") + c.script + " " + c.action + "\n@0 snapshot\n",
                  {"--frames", "2"});
}

const std::map<std::string, std::string> kFridge = {
    {"Trigger1", "\"t1\""}, {"Trigger2", "\"t2\""}, {"Trigger3", "\"t3\""}, {"Trigger4", "\"t4\""},
    {"FridgeTopDoor", "\"top\""}, {"ButtonOpen", "\"bOpen\""}, {"ButtonClose", "\"bClose\""}};
// Takes the same two door actions as the other fridge, but has "ExtraTrigger" in place of a fourth
// volume; the Extra action is what shows it.
const std::map<std::string, std::string> kFridge1 = {
    {"Trigger1", "\"t1\""}, {"Trigger2", "\"t2\""}, {"Trigger3", "\"t3\""}, {"ExtraTrigger", "\"extra\""},
    {"FridgeDownDoor", "\"low\""}, {"ButtonOpen", "\"bOpen\""}, {"ButtonClose", "\"bClose\""}};
// Two models and two pairs of volumes and buttons; in each pair one is shown while the other is
// hidden, and Open and Close are exact opposites.
const std::map<std::string, std::string> kTv = {
    {"RetroTV", "\"tv\""}, {"RetroTV1", "\"tv1\""}, {"CloseTrigger", "\"closeT\""}, {"OpenTrigger", "\"openT\""},
    {"BTN_Open", "\"bOpen\""}, {"BTN_Close", "\"bClose\""}};
// "SwiftCouch" is the name of the animator parameter that the action sets, so "slide" turns up in
// the expected step and not as an object.
const std::map<std::string, std::string> kCouch = {
    {"button_1", "\"btn\""}, {"cam", "\"cam\""}, {"AnimOpen", "\"couch\""}, {"SwiftCouch", "\"slide\""}};
const std::map<std::string, std::string> kCouchButton = {
    {"button", "\"btn\""}, {"raycastCamera", "\"cam\""}, {"barriers", "\"barriers\""},
    {"button_red", "\"red\""}, {"button_blue", "\"blue\""}};
// "SwitchString" names the animator parameter in the same way: "flip" is what the expected
// "anim:sw:flip=true" refers to.
const std::map<std::string, std::string> kSwitcher = {
    {"button", "\"btn\""}, {"cam", "\"cam\""}, {"SwitchAnim", "\"sw\""}, {"SwitchString", "\"flip\""},
    {"wall_open", "\"wOpen\""}, {"wall_close", "\"wClose\""}};

TEST(PropsHousehold, ActionsSwitchTheirObjectsInOrder) {
    const std::vector<ActionCase> cases = {
        {"Fridge open", "Fridge", kFridge, "OpenTopDoor", {"t1=false", "t2=true", "anim:top:openDoor=true", "bOpen=false"}},
        // Closing sets "openDoor" to false, which it already is: no line.
        {"Fridge close", "Fridge", kFridge, "CloseTopDoor", {"t3=false", "t4=true", "bClose=false"}},
        {"Fridge_1 open", "Fridge_1", kFridge1, "OpenTopDoor",
         {"t1=false", "t2=true", "anim:low:openDoor=true", "bOpen=false"}},
        // Closing the lower door shows no volume.
        {"Fridge_1 close", "Fridge_1", kFridge1, "CloseTopDoor", {"t3=false", "bClose=false"}},
        {"Fridge_1 extra", "Fridge_1", kFridge1, "Extra", {"extra=true"}},
        {"tv open", "tvOpen", kTv, "Open",
         {"closeT=true", "openT=false", "bOpen=false", "bClose=true", "tv=false", "tv1=true"}},
        {"tv close", "tvOpen", kTv, "Close",
         {"closeT=false", "openT=true", "bOpen=true", "bClose=false", "tv=true", "tv1=false"}},
        {"Couch", "Couch", kCouch, "OnButtonClick_1", {"anim:couch:slide=true"}},
        {"CouchButton", "CouchButton", kCouchButton, "OnButtonClick",
         {"barriers=false", "red=false", "blue=true", "btn=false", "log:HIM"}},
        {"Switcher", "Switcher", kSwitcher, "ButtonClick", {"wClose=false", "wOpen=true", "anim:sw:flip=true"}},
    };
    // Every case gets a fresh scene, so Close is tested without an Open before it and no case
    // depends on another's order.
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = runAction(c);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> want, got;
        for (const std::string& s : c.steps) want.push_back(traceLine(0, s));
        // Takes in the whole of frame 0, not just the action's own lines, so a start or
        // every-frame hook that changed something in that frame would fail the case too. Only the
        // snapshot and scene lines are left out.
        for (const std::string& l : r.grep("{\"f\":0,"))
            if (l.find("\"ev\":\"snapshot\"") == std::string::npos && l.find("\"ev\":\"scene\"") == std::string::npos)
                got.push_back(l);
        EXPECT_EQ(got, want) << r.dump();
        // A look-at prop's action uses it up.
        if (c.fields.count("SwiftCouch") || c.fields.count("raycastCamera") || c.fields.count("SwitchString")) {
            // Each of the three fields tested above belongs to one look-at prop, so having any of
            // them marks the case as one. "isOpen" turning false is how these scripts record that
            // they are used up.
            EXPECT_EQ(fieldOf(snapshotAt(r, 0), "props", c.script, "isOpen"), "false");
        }
    }
}

TEST(PropsHousehold, TvOpenTwiceIsOpenOnce) {
    SceneFixture fx;
    // The scene starts with "tv" shown and "tv1" hidden, so the first Open has something to change
    // on all six objects.
    fx.addScene("Tv", R"({ "format": 1, "name": "Tv", "objects": [
      { "id": "tv" }, { "id": "tv1", "active": false }, { "id": "closeT", "active": false }, { "id": "openT" },
      { "id": "bOpen" }, { "id": "bClose", "active": false },
      { "id": "set", "components": [ { "script": "tvOpen", "fields": { "RetroTV": "tv", "RetroTV1": "tv1",
          "CloseTrigger": "closeT", "OpenTrigger": "openT", "BTN_Open": "bOpen", "BTN_Close": "bClose" } } ] } ] })");
    RunResult r = fx.run("Tv", "@0 call set tvOpen Open\n@0 snapshot\n@1 call set tvOpen Open\n@1 snapshot\n",
                         {"--frames", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first seven characters, {"f":0, and {"f":1, are the only part meant to differ. The cut
    // fits single-digit frames only.
    EXPECT_EQ(snapshotAt(r, 0).substr(7), snapshotAt(r, 1).substr(7));
    // Equal snapshots alone would miss an object switched away and back within the frame; the
    // trace would show it.
    EXPECT_TRUE(r.grep("{\"f\":1,\"ev\":\"active\"").empty()) << r.dump();
}

TEST(PropsHousehold, OnlyTheCouchLetsTheSceneStartItUsed) {
    struct Case {
        const char* script;
        int status;
    };
    // Status 0 means the scene was accepted with "isOpen" set, status 2 that it was refused
    // because the script does not let a scene set that field.
    for (const Case& c : {Case{"Couch", 0}, Case{"CouchButton", 2}, Case{"Switcher", 2}}) {
        SCOPED_TRACE(c.script);
        SceneFixture fx;
        fx.addScene("U", std::string(R"({ "format": 1, "name": "U", "objects": [
          { "id": "p", "components": [ { "script": ")") + c.script + R"(", "fields": { "isOpen": false } } ] } ] })");
        EXPECT_EQ(fx.run("U", "", {"--frames", "1"}).status, c.status);
    }
}

TEST(PropsHousehold, LookAtButtonIsHiddenWhenTheRayFindsNothing) {
    // Only the button and the camera are set; the other fields stay out, so this also checks that
    // looking works without them.
    for (const auto& [script, fields] : {std::pair{"Couch", "\"button_1\": \"btn\", \"cam\": \"cam\""},
                                         std::pair{"CouchButton", "\"button\": \"btn\", \"raycastCamera\": \"cam\""},
                                         std::pair{"Switcher", "\"button\": \"btn\", \"cam\": \"cam\""}}) {
        SCOPED_TRACE(script);
        SceneFixture fx;
        fx.addScene("E", std::string(R"({ "format": 1, "name": "E", "objects": [
          { "id": "btn" }, { "id": "cam", "components": [ { "type": "Camera" } ] },
          { "id": "p", "components": [ { "script": ")") + script + R"(", "fields": { )" + fields + R"( } } ] } ] })");
        RunResult r = fx.run("E", "@0 snapshot\n", {"--frames", "3"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The button starts shown and the script runs for three frames, yet one line is expected:
        // hiding an object that is already hidden writes nothing.
        EXPECT_EQ(r.grep(R"("ev":"active")"),
                  (std::vector<std::string>{R"({"f":0,"ev":"active","obj":"btn","value":false})"}))
            << r.dump();
        // The component must still be listed as enabled, so the button was not hidden by a script
        // that then switched itself off.
        EXPECT_NE(snapshotAt(r, 0).find(std::string(R"("script":")") + script + R"(","enabled":true,"fields":{)"),
                  std::string::npos);
    }
}

// ---- With physics: the centre ray -------------------------------------------------------------------

struct LookProp {
    const char* script;
    const char* fields;   // button, camera and the prop's own
    const char* action;
    // The scenes do not set the range, so this number has to be changed together with the script's
    // default.
    float range;          // its code default
    const char* matching; // tag or layer of a target it accepts
};
// The couch is recognised by layer, the other two by tag. Where an animator is needed the field
// points at "cam", which carries one in this scene.
const LookProp kLookProps[] = {
    {"Couch", R"("button_1": "btn", "cam": "cam", "AnimOpen": "cam", "SwiftCouch": "slide")", "OnButtonClick_1", 5,
     R"("layer": "couch")"},
    {"CouchButton", R"("button": "btn", "raycastCamera": "cam")", "OnButtonClick", 3, R"("tag": "button")"},
    {"Switcher", R"("button": "btn", "cam": "cam", "SwitchAnim": "cam", "SwitchString": "flip")", "ButtonClick", 3,
     R"("tag": "switch")"},
};

/// The camera at the origin looks along +z; a unit box faces it at `face`,
/// an optional plain box in front at `blocker`.
RunResult runLook(const LookProp& p, const std::string& target, float face, float blocker, const std::string& input) {
    // The box is one unit deep, so its centre lies half a unit behind its face: a face at 1.5 puts
    // the centre at 2.
    std::string objects = R"({ "id": "btn", "active": false },
        { "id": "cam", "components": [ { "type": "Camera" }, { "type": "Animator", "controller": "sm" } ] },
        { "id": "target", )" + target + R"(, "position": [0, 0, )" + std::to_string(face + 0.5f) + R"(],
          "components": [ { "type": "BoxCollider" } ] },)";
    // Zero stands for no blocker. The wall is 0.1 thick, so a blocker of 1.0 gives a centre at
    // 1.05 and a near face at exactly 1.0.
    if (blocker > 0)
        objects += R"({ "id": "wall", "position": [0, 0, )" + std::to_string(blocker + 0.05f) +
                   R"(], "scale": [3, 3, 0.1], "components": [ { "type": "BoxCollider" } ] },)";
    SceneFixture fx;
    // The layer has to be declared here for the couch's target to name it; the tagged targets do
    // not use it.
    fx.addScene("Look", R"({ "format": 1, "name": "Look", "layers": { "10": "couch" },
      "animations": { "still": { "length": 1 }, "sm": { "start": "idle", "states": { "idle": "still" } } },
      "objects": [ )" + objects + R"(
        { "id": "p", "components": [ { "script": ")" + p.script + R"(", "fields": { )" + p.fields + R"( } } ] } ] })");
    return fx.run("Look", input, {"--frames", "10"});
}

TEST(PropsHouseholdPhysics, ButtonFollowsTheNearestHitWithinRange) {
    for (const LookProp& p : kLookProps) {
        SCOPED_TRACE(p.script);
        struct Case {
            const char* name;
            bool matching;
            float face;
            float blocker;
            bool shown;
        };
        // The limit is inclusive. For the couch, with range 5, a face at 5 still shows the button
        // and one at 5.25 does not. These distances are exact in binary floating point, so the
        // boundary case does not hang on rounding.
        const Case cases[] = {
            {"in range", true, 1.5f, 0, true},
            {"exactly at range", true, p.range, 0, true},
            {"beyond range", true, p.range + 0.25f, 0, false},
            {"not the prop", false, 1.5f, 0, false},
            {"behind something", true, 1.5f, 1.0f, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The non-matching target has neither the tags nor the couch's layer, so one
            // replacement serves all three props.
            RunResult r = runLook(p, c.matching ? p.matching : R"("tag": "Untagged")", c.face, c.blocker, "");
            ASSERT_EQ(r.status, 0) << r.err;
            // The button starts hidden, so a hit that lasts all ten frames writes one line and a
            // miss writes none.
            EXPECT_EQ(r.grep(R"("obj":"btn")").size(), c.shown ? 1u : 0u) << r.dump();
        }
    }
}

TEST(PropsHouseholdPhysics, UsedPropHidesItsButtonForGood) {
    for (const LookProp& p : kLookProps) {
        SCOPED_TRACE(p.script);
        // The camera and target stay put after the call in frame 3, so frames 4 to 9 keep offering
        // the prop the same hit.
        RunResult r = runLook(p, p.matching, 1.5f, 0, std::string("@3 call p ") + p.script + " " + p.action + "\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.has(R"({"f":0,"ev":"active","obj":"btn","value":true})")) << r.dump();
        EXPECT_TRUE(r.has(R"({"f":3,"ev":"active","obj":"btn","value":false})")) << r.dump();
        // Exactly two lines, the show in frame 0 and the hide in frame 3, prove that the button
        // did not come back while the ray still rested on the prop.
        EXPECT_EQ(r.grep(R"("obj":"btn")").size(), 2u) << r.dump();
    }
}

}  // namespace
}  // namespace dusk::test
