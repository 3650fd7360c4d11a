// The engine's frame semantics, each shown by a small scene and the trace:
// creation, start, hidden objects, time scale, delayed calls and waits,
// destruction, immediate loads, kept objects and dead handles.

#include <gtest/gtest.h>

#include "tests/engine/core/engine_fixture.h"

namespace dusk::test {
namespace {

// Builds the whole line a probe's log message has in the trace, to compare byte for byte:
// logLine(0, "a create") gives {"f":0,"ev":"log","msg":"a create"}. The message goes in unescaped,
// so it must hold no quote or backslash.
std::string logLine(int64_t f, const std::string& msg) {
    return "{\"f\":" + std::to_string(f) + ",\"ev\":\"log\",\"msg\":\"" + msg + "\"}";
}

// Two probes: `a` shown, `b` hidden, `a` pointing at `b`.
const char* kPair = R"({ "format": 1, "name": "Pair", "objects": [
  { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a", "target": "b", "other": "b" } } ] },
  { "id": "b", "active": false,
    "components": [ { "script": "Probe", "fields": { "tag": "b", "logUpdate": true } } ],
    "children": [ { "id": "c", "components": [ { "script": "Probe", "fields": { "tag": "c", "logUpdate": true } } ] } ] }
] })";

struct Lifecycle : ::testing::Test {
    EngineFixture fx;
    // Sends an action without an argument to the Probe on the object with this id. The tests use
    // it inside the callback of fx.run, so the action falls in the frame whose number the callback
    // got. Ids made by the engine, such as "Next:a" or "bullet#2", work too.
    void call(const char* obj, const char* action) {
        fx.engine->inputCall(obj, "Probe", action, engine::ActionArg{});
    }
};

TEST_F(Lifecycle, CreationAndStartComeWithTheFirstShowing) {
    fx.scenes.add("Pair", kPair);
    fx.open("Pair");
    fx.run(5, [&](int64_t f) {
        if (f == 2) call("a", "Show");
    });
    // The opening: loaded, then a's creation; its start comes before its first frame.
    EXPECT_EQ(fx.lines()[0], R"({"f":0,"ev":"scene","op":"loaded","name":"Pair","async":false})");
    EXPECT_EQ(fx.lines()[1], logLine(0, "a create"));
    EXPECT_EQ(fx.lines()[2], logLine(0, "a start"));
    // Hidden until frame 2: b and its child run nothing before that.
    EXPECT_EQ(fx.frameOf("\"b "), 2) << fx.dump();
    // The escaped quote ties the search to the start of a message: "c matches "c create" but no
    // word that merely ends in c. The trailing space keeps out lines that name the object as
    // "obj":"c".
    EXPECT_EQ(fx.frameOf("\"c "), 2) << fx.dump();
    // Shown in step 1: created inside the call, after its `active` line, and
    // started and updated in this same frame.
    auto at = [&](const std::string& l) {
        // Finds the index of the first line equal to the whole text, or -1, so the checks below
        // can compare positions and not just presence.
        for (size_t i = 0; i < fx.lines().size(); ++i)
            if (fx.lines()[i] == l) return static_cast<int>(i);
        return -1;
    };
    int shown = at(R"({"f":2,"ev":"active","obj":"b","value":true})");
    // Stops the test here when the line is missing, since the next two checks count on from this
    // index.
    ASSERT_GE(shown, 0) << fx.dump();
    // Adjacent indices show that nothing is written between showing b and the creation hooks, and
    // that the parent's hook runs before the child's.
    EXPECT_EQ(at(logLine(2, "b create")), shown + 1);
    EXPECT_EQ(at(logLine(2, "c create")), shown + 2);
    EXPECT_LT(at(logLine(2, "b start")), at(logLine(2, "b update")));
    EXPECT_TRUE(fx.has(logLine(4, "c update")));
}

TEST_F(Lifecycle, TimeScaleZeroFreezesCountdownsButNotEveryFrameHooks) {
    // The countdown of 0.5 s lasts about 30 frames of 1/60 s, so it is still running when the
    // freeze comes in frame 5.
    const char* scene = R"({ "format": 1, "name": "Count", "objects": [
      { "id": "a", "components": [ { "script": "Probe",
        "fields": { "tag": "a", "countdown": 0.5, "counting": true } } ] } ] })";
    // Runs the scene in a fixture of its own and returns the frame in which the countdown reached
    // zero. A fresh engine each time means that the two runs differ in nothing but the freeze and
    // the thaw.
    auto zeroFrame = [&](bool freeze) {
        EngineFixture f;
        f.scenes.add("Count", scene);
        f.open("Count");
        // 200 frames leave room for the frozen run too: about 30 frames of countdown and 95 of
        // standstill end near frame 125.
        f.run(200, [&](int64_t fr) {
            if (freeze && fr == 5) f.engine->inputCall("a", "Probe", "Freeze", {});
            if (freeze && fr == 100) f.engine->inputCall("a", "Probe", "Thaw", {});
        });
        if (freeze) {
            // Frozen from frame 6 to 100: the hooks kept running all along.
            EXPECT_TRUE(f.has(R"({"f":5,"ev":"timescale","value":0})"));
            EXPECT_TRUE(f.has(R"({"f":100,"ev":"timescale","value":1})"));
        }
        return f.frameOf("a zero");
    };
    int64_t plain = zeroFrame(false);
    ASSERT_GT(plain, 0);
    // Freeze and thaw come at the same point of their frames, so the countdown loses exactly 100 -
    // 5 = 95 frames, whichever frame it would have ended in.
    EXPECT_EQ(zeroFrame(true), plain + 95);
}

TEST_F(Lifecycle, DelayedCallsAndWaitsAreDueToTheFrame) {
    fx.scenes.add("One", R"({ "format": 1, "name": "One", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a", "delay": 2.5, "logUpdate": true } } ] },
      { "id": "z", "components": [ { "script": "Probe", "fields": { "tag": "z" } } ] } ] })");
    fx.open("One");
    // The calls made in frame 10 fall due in frame 160, so the run has to go well past that.
    fx.run(200, [&](int64_t f) {
        if (f == 10) {
            // Invoke comes before Wait on purpose: both use the same delay of 2.5 s and fall due
            // in the same frame, where the order of the requests decides.
            call("a", "Invoke");
            call("a", "Wait");
            call("z", "WaitFrames");
        }
    });
    // 2.5 s at 1/60 s: 150 frames later, in step 4 (after the frame's updates),
    // the call before the wait (by request).
    EXPECT_TRUE(fx.has(logLine(10, "a wait begins")));
    // Positions of three lines that all belong to frame 160. The frame number alone cannot tell
    // their order, so their indices are compared.
    int ping = -1, ends = -1, update = -1;
    for (size_t i = 0; i < fx.lines().size(); ++i) {
        if (fx.lines()[i] == logLine(160, "a ping")) ping = static_cast<int>(i);
        if (fx.lines()[i] == logLine(160, "a wait ends")) ends = static_cast<int>(i);
        if (fx.lines()[i] == logLine(160, "a update")) update = static_cast<int>(i);
    }
    ASSERT_GE(ping, 0) << fx.dump();
    EXPECT_LT(update, ping);
    // The wait ends on the very next line after the ping, with nothing written in between.
    EXPECT_EQ(ends, ping + 1);
    // The search gives the first frame with a ping, so this also rules out an earlier one.
    EXPECT_EQ(fx.frameOf("a ping"), 160);
    // A next-frame wait resumes in the next frame; an end-of-frame wait begun
    // then resumes in that same frame.
    EXPECT_TRUE(fx.has(logLine(11, "z next frame")));
    EXPECT_TRUE(fx.has(logLine(11, "z end of frame")));
}

TEST_F(Lifecycle, ZeroDelayIsDueNextFrameAndAMissingMethodSchedulesNothing) {
    fx.scenes.add("One", R"({ "format": 1, "name": "One", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a" } } ] } ] })");
    fx.open("One");
    fx.run(5, [&](int64_t f) {
        if (f == 1) {
            call("a", "Invoke");
            call("a", "InvokeMissing");
        }
    });
    // The scene sets no delay. The call asked for in frame 1 still does not run at the end of that
    // frame but in frame 2.
    EXPECT_EQ(fx.frameOf("a ping"), 2);
    EXPECT_EQ(fx.frameOf("\"ev\":\"error\""), 1) << fx.dump();
    // The second search starts one character after the first hit, so finding nothing means the
    // method's name stands in the trace at most once: the failed request is not tried again in
    // later frames.
    EXPECT_EQ(fx.dump().find("NoSuchMethod", fx.dump().find("NoSuchMethod") + 1), std::string::npos);
}

TEST_F(Lifecycle, DestructionTakesEffectAtTheEndOfTheFrame) {
    fx.scenes.add("Two", R"({ "format": 1, "name": "Two", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a", "target": "b" } } ] },
      { "id": "b", "components": [ { "script": "Probe", "fields": { "tag": "b", "logUpdate": true } } ],
        "children": [ { "id": "c", "components": [ { "script": "Probe", "fields": { "tag": "c" } } ] } ] } ] })");
    fx.open("Two");
    // Frames 4 and 5 still run after the destruction in frame 3, so a b that lived on would show
    // itself by its update line.
    fx.run(6, [&](int64_t f) {
        if (f == 3) {
            call("a", "Kill");
            call("a", "Kill");  // a second request writes nothing more
        }
    });
    // b still runs in frame 3; then one destroy line, then the hooks of b and its child.
    EXPECT_TRUE(fx.has(logLine(3, "b update")));
    EXPECT_FALSE(fx.has(logLine(4, "b update")));
    // Everything written in frame 3 except the updates. Because the exact number of lines is
    // checked, an extra destroy line from the second Kill would fail the test.
    std::vector<std::string> tail;
    for (const auto& l : fx.lines())
        if (l.find("\"f\":3,") != std::string::npos && l.find("update") == std::string::npos) tail.push_back(l);
    ASSERT_EQ(tail.size(), 3u) << fx.dump();
    EXPECT_EQ(tail[0], R"({"f":3,"ev":"destroy","obj":"b"})");
    // The hooks run from the parent down: b first, then its child c, which nobody asked to destroy
    // by name.
    EXPECT_EQ(tail[1], logLine(3, "b gone"));
    EXPECT_EQ(tail[2], logLine(3, "c gone"));
}

TEST_F(Lifecycle, DelayedDestructionWaitsItsGameTime) {
    fx.scenes.add("Two", R"({ "format": 1, "name": "Two", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a", "target": "b", "delay": 1 } } ] },
      { "id": "b" } ] })");
    fx.open("Two");
    fx.run(80, [&](int64_t f) {
        if (f == 0) call("a", "KillLater");
    });
    // A delay of 1 s from frame 0 is 60 frames of 1/60 s, so the destroy line belongs to frame 60,
    // well inside the 80 frames run.
    EXPECT_EQ(fx.frameOf("\"ev\":\"destroy\""), 60);
}

TEST_F(Lifecycle, AnImmediateLoadSwitchesAfterTheFrame) {
    fx.scenes.add("One", R"({ "format": 1, "name": "One", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a", "sceneName": "Next", "logUpdate": true } } ] } ] })");
    fx.scenes.add("Next", R"({ "format": 1, "name": "Next", "objects": [
      { "id": "n", "components": [ { "script": "Probe", "fields": { "tag": "n" } } ] } ] })");
    fx.open("One");
    fx.run(4, [&](int64_t f) {
        if (f == 1) call("a", "Load");
    });
    // The order of a switch: the script runs on after asking for the load, its object gets its
    // update, and only then is the old scene taken down and the new one built. The new object is
    // created in frame 1 but starts in frame 2, unlike in an opening scene, where both fall in
    // frame 0.
    std::vector<std::string> want = {
        R"({"f":1,"ev":"scene","op":"load","name":"Next","async":false})",
        logLine(1, "a after load"),
        logLine(1, "a update"),
        logLine(1, "a gone"),
        R"({"f":1,"ev":"scene","op":"loaded","name":"Next","async":false})",
        logLine(1, "n create"),
        logLine(2, "n start"),
    };
    // Walks the trace once and moves on in the wanted list at each match. Other lines may stand
    // between the wanted ones, but if one is missing or out of order the count stays short of the
    // full size.
    size_t at = 0;
    for (const auto& l : fx.lines())
        if (at < want.size() && l == want[at]) ++at;
    EXPECT_EQ(at, want.size()) << fx.dump();
    EXPECT_FALSE(fx.has(logLine(2, "a update")));
}

TEST_F(Lifecycle, AKeptObjectSurvivesTheLoadAndAClashIsRenamed) {
    fx.scenes.add("One", R"({ "format": 1, "name": "One", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a", "sceneName": "Next", "logUpdate": true } } ] },
      { "id": "gone", "position": [5, 0, 0], "rotation": [0, 90, 0],
        "children": [ { "id": "inner", "position": [1, 0, 0], "components": [ { "script": "Probe", "fields": { "tag": "inner" } } ] } ] } ] })");
    fx.scenes.add("Next", R"({ "format": 1, "name": "Next", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "twin", "target": "a" } } ] } ] })");
    fx.open("One");
    fx.run(4, [&](int64_t f) {
        if (f == 1) {
            // inner is kept before a, the reverse of their order in the scene, so the snapshot can
            // show that the order of the Keep calls does not matter.
            call("inner", "Keep");
            call("a", "Keep");
            call("a", "Load");
        }
        if (f == 2) {
            call("a", "Hide");  // the kept a has no target: reports it once
            call("Next:a", "Hide");  // the new one reaches its own file's a: itself
        }
        if (f == 3) fx.engine->requestSnapshot();
    });
    // A kept object is not destroyed and made anew: its gone hook must stay silent in the frame of
    // the switch.
    EXPECT_FALSE(fx.has(logLine(1, "a gone")));
    EXPECT_TRUE(fx.has(logLine(3, "a update")));
    // The newcomer gets the scene's name as a prefix because the kept object already holds the id
    // a. Its target field still says "a" and yet finds the renamed object, so references are
    // resolved within their own file.
    EXPECT_TRUE(fx.has(R"({"f":2,"ev":"active","obj":"Next:a","value":false})")) << fx.dump();
    EXPECT_GE(fx.frameOf("Next:a"), 1);
    // The snapshot is asked for in frame 3, the last one run, and is the last line of the trace.
    const std::string snap = fx.lines().back();
    EXPECT_NE(snap.find(R"({"id":"a","active":true)"), std::string::npos) << snap;
    // Keeping a child does not keep its parent: "gone" goes with its scene although inner stays.
    EXPECT_EQ(snap.find(R"("id":"gone")"), std::string::npos);
    // Kept objects first in scene order, in their previous order; one that
    // was not a root becomes one with its world pose.
    EXPECT_LT(snap.find(R"("id":"a")"), snap.find(R"("id":"inner")"));
    EXPECT_LT(snap.find(R"("id":"inner")"), snap.find(R"("id":"Next:a")"));
    // The old parent stood at (5,0,0) turned 90 degrees about y, which takes inner's local (1,0,0)
    // to (0,0,-1). Together that is (5,0,-1), and the parent's turn becomes inner's own rotation.
    EXPECT_NE(snap.find(R"({"id":"inner","active":true,"layer":0,"parent":null,"pos":[5,0,-1],"rot":[0,90,0]})"),
              std::string::npos)
        << snap;
}

TEST_F(Lifecycle, HandlesToDestroyedObjectsDoNothingAndUnsetOnesReportOnce) {
    fx.scenes.add("Two", R"({ "format": 1, "name": "Two", "objects": [
      { "id": "a", "components": [ { "script": "Probe", "fields": { "tag": "a", "target": "b", "other": "b" } } ] },
      { "id": "b", "components": [ { "script": "Probe", "fields": { "tag": "b" } } ] },
      { "id": "lonely", "components": [ { "script": "Probe", "fields": { "tag": "lonely", "target": null } } ] } ] })");
    fx.open("Two");
    fx.run(5, [&](int64_t f) {
        if (f == 1) call("a", "Kill");
        // Kill in frame 1 takes effect at the end of that frame, so by frame 2 both of a's fields
        // point at an object that is gone.
        if (f == 2) call("a", "Poke");
        if (f == 3 || f == 4) call("lonely", "Poke");
    });
    EXPECT_TRUE(fx.has(logLine(2, "a poke gone null |0.000000"))) << fx.dump();
    // An unset field reads just like a handle to a destroyed object; only the error lines below
    // tell the two apart.
    EXPECT_TRUE(fx.has(logLine(3, "lonely poke gone null |0.000000"))) << fx.dump();
    // One error per script and field, at the first use only; the destroyed
    // target writes none.
    std::vector<std::string> errors;
    for (const auto& l : fx.lines())
        if (l.find("\"ev\":\"error\"") != std::string::npos) errors.push_back(l);
    // Two pokes of lonely, each using two unset fields, could write four errors. Two are left
    // because the poke in frame 4 repeats none of them.
    ASSERT_EQ(errors.size(), 2u) << fx.dump();
    EXPECT_NE(errors[0].find("\"f\":3"), std::string::npos);
    EXPECT_NE(errors[0].find("field target"), std::string::npos);
    EXPECT_NE(errors[1].find("field other"), std::string::npos);
}

TEST_F(Lifecycle, CopiesOfATemplateAreNumberedAndCreated) {
    fx.scenes.add("T", R"({ "format": 1, "name": "T",
      "templates": [ { "id": "bullet", "components": [ { "script": "Probe", "fields": { "tag": "bullet", "target": "trail" } } ],
                       "children": [ { "id": "trail" } ] } ],
      "objects": [ { "id": "gun", "components": [ { "script": "Probe", "fields": { "tag": "gun", "templ": "bullet" } } ] } ] })");
    fx.open("T");
    fx.run(3, [&](int64_t f) {
        if (f == 1) {
            call("gun", "Spawn");
            call("gun", "Spawn");
        }
        if (f == 2) {
            // The template names its target simply as "trail". Each copy must point at the child
            // made with it, which the trace shows as bullet#2/trail and not as the child of the
            // template or of bullet#1.
            call("bullet#2", "Hide");  // its target is its own copy of trail
            fx.engine->requestSnapshot();
        }
    });
    EXPECT_TRUE(fx.has(R"({"f":1,"ev":"spawn","obj":"bullet#1","template":"bullet"})")) << fx.dump();
    EXPECT_TRUE(fx.has(logLine(1, "bullet create")));
    EXPECT_TRUE(fx.has(R"({"f":2,"ev":"active","obj":"bullet#2/trail","value":false})")) << fx.dump();
    const std::string snap = fx.lines().back();
    // The quote and comma after the id matter: without them the search would also hit bullet#1 and
    // bullet#2.
    EXPECT_EQ(snap.find(R"({"id":"bullet",)"), std::string::npos);  // templates are left out
    EXPECT_LT(snap.find(R"("id":"gun")"), snap.find(R"("id":"bullet#1")"));
}

}  // namespace
}  // namespace dusk::test
