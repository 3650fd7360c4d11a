#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/clip.h"
#include "tests/engine/anim/recording_host.h"

namespace dusk::engine::anim {
namespace {

using test::RecordingHost;
using Calls = std::vector<std::string>;

// A clip whose single track shows which state is posing: x is `mark`, y
// climbs from 0 to 1 over one second. Events at 0 and 0.5 name the clip.
std::shared_ptr<const ClipDef> clip(const std::string& key, double mark, bool loop = false) {
    auto c = std::make_shared<ClipDef>();
    c->key = key;
    c->length = 1;
    c->loop = loop;
    const float x = static_cast<float>(mark);
    c->tracks.push_back(TrackDef{"", TrackProperty::Position, {{0, {x, 0, 0}}, {1, {x, 1, 0}}}});
    c->events = {{0, "Door", key + "Start"}, {0.5, "Door", key + "Half"}};
    return c;
}

// States idle, open, shut; "open" goes idle -> open, "shut" goes any -> shut.
std::shared_ptr<const MachineDef> doorMachine() {
    auto m = std::make_shared<MachineDef>();
    m->parameters = {{"open", false}, {"shut", false}};
    m->start = "idle";
    m->states = {{"idle", clip("idle", 1)}, {"open", clip("open", 2)}, {"shut", clip("shut", 3)}};
    m->transitions = {{"idle", "open", {{"open", true}}}, {"any", "shut", {{"shut", true}}}};
    return m;
}

TEST(Animator, StepAdvancesPosesFiresThenTakesOneTransitionIntoItsStart) {
    RecordingHost host;
    Animator a(doorMachine());
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_TRUE(host.calls.empty());  // entering the start state writes nothing

    a.advance(0.5, host);
    EXPECT_EQ(host.take(), (Calls{"pose '' position 1 0.5 0", "event Door.idleStart", "event Door.idleHalf"}));

    a.setBool("open", true, host);
    a.advance(0.25, host);
    // The old state's step comes first; the new one starts at 0 in the same
    // step, with its pose and its events at 0.
    EXPECT_EQ(host.take(), (Calls{"param open true", "pose '' position 1 0.75 0", "play open",
                                  "pose '' position 2 0 0", "event Door.openStart"}));
    EXPECT_EQ(a.currentState(), "open");
    EXPECT_EQ(a.elapsed(), 0);

    a.advance(0.5, host);
    EXPECT_EQ(host.take(), (Calls{"pose '' position 2 0.5 0", "event Door.openHalf"}));
    EXPECT_DOUBLE_EQ(a.normalizedTime(), 0.5);
}

TEST(Animator, AtMostOneTransitionPerStepAndAnyNeverReentersItsTarget) {
    RecordingHost host;
    host.recordPoses = false;
    Animator a(doorMachine());
    a.setBool("open", true, host);
    a.setBool("shut", true, host);
    host.take();

    a.advance(0.1, host);  // idle -> open (first in file order); not on to shut yet
    EXPECT_EQ(a.currentState(), "open");
    a.advance(0.1, host);  // open -> shut by "any"
    EXPECT_EQ(a.currentState(), "shut");
    EXPECT_EQ(host.take(), (Calls{"event Door.idleStart", "play open", "event Door.openStart", "play shut",
                                  "event Door.shutStart"}));
    for (int i = 0; i < 10; ++i) a.advance(0.1, host);  // "shut" still holds: no re-entry
    EXPECT_EQ(a.currentState(), "shut");
    EXPECT_NEAR(a.elapsed(), 1.0, 1e-12);
    EXPECT_EQ(host.take(), (Calls{"event Door.shutHalf"}));
}

TEST(Animator, PlayEntersAtOnceAndAMissingStateWritesOnlyAnError) {
    RecordingHost host;
    host.recordPoses = false;
    Animator a(doorMachine());
    a.advance(0.7, host);
    a.play("shut", host);
    EXPECT_EQ(a.currentState(), "shut");
    EXPECT_EQ(a.elapsed(), 0);
    a.play("Shut", host);  // names are exact
    EXPECT_EQ(a.currentState(), "shut");
    a.advance(0.1, host);  // events at 0 fire in the first step of the played state
    EXPECT_EQ(host.take(), (Calls{"event Door.idleStart", "event Door.idleHalf", "play shut",
                                  "error the state machine has no state \"Shut\"", "event Door.shutStart"}));
}

TEST(Animator, UndeclaredParametersAreKeptAndDriveNothing) {
    RecordingHost host;
    auto m = std::make_shared<MachineDef>(*doorMachine());
    m->transitions.push_back({"idle", "open", {{"ghost", true}}});  // inert: "ghost" is not declared
    Animator a(m);
    a.setBool("ghost", false, host);  // kept at false: no change, no line
    EXPECT_FALSE(a.getBool("ghost"));
    a.setBool("ghost", true, host);
    a.setBool("ghost", true, host);
    a.setBool("open", false, host);  // declared, unchanged
    a.setBool("late", true, host);
    EXPECT_EQ(host.take(), (Calls{"param ghost true", "param late true"}));
    EXPECT_TRUE(a.getBool("ghost"));
    EXPECT_FALSE(a.getBool("never"));
    EXPECT_EQ(a.parameters(), (std::vector<std::pair<std::string, bool>>{
                                  {"open", false}, {"shut", false}, {"ghost", true}, {"late", true}}));
    host.recordPoses = false;
    a.advance(0.1, host);
    EXPECT_EQ(a.currentState(), "idle");
}

TEST(Animator, SwitchedOffStandsStillAndKeepsItsState) {
    RecordingHost host;
    Animator a(doorMachine());
    a.advance(0.2, host);
    a.setBool("open", true, host);
    a.setEnabled(false, host);
    a.setEnabled(false, host);
    host.take();
    for (int i = 0; i < 5; ++i) a.advance(0.5, host);
    EXPECT_TRUE(host.calls.empty());  // no time, pose, event or transition
    EXPECT_EQ(a.currentState(), "idle");
    EXPECT_DOUBLE_EQ(a.elapsed(), 0.2);

    a.play("shut", host);  // still enters and writes
    a.setEnabled(true, host);
    EXPECT_EQ(host.take(), (Calls{"play shut", "enabled true"}));

    Animator off(doorMachine(), false);
    off.advance(1, host);
    EXPECT_TRUE(host.calls.empty());
}

TEST(Animator, EventHandlerThatPlaysEndsTheStep) {
    RecordingHost host;
    host.recordPoses = false;
    Animator a(doorMachine());
    a.setBool("open", true, host);
    host.take();
    host.onEvent = [&](std::string_view action) {
        if (action == "idleStart") a.play("shut", host);
    };
    a.advance(0.6, host);  // idleHalf not fired, no transition taken
    EXPECT_EQ(host.take(), (Calls{"event Door.idleStart", "play shut"}));
    EXPECT_EQ(a.currentState(), "shut");
    host.onEvent = nullptr;
    a.advance(0.1, host);  // the played state starts in the next step
    EXPECT_EQ(host.take(), (Calls{"event Door.shutStart"}));
}

TEST(Animator, CheckNamesWhatIsWrong) {
    auto with = [](auto change) {
        MachineDef m = *doorMachine();
        change(m);
        return checkMachine(m);
    };
    EXPECT_EQ(with([](MachineDef&) {}), "");
    EXPECT_EQ(with([](MachineDef& m) { m.states.clear(); }), "a state machine needs at least one state");
    EXPECT_EQ(with([](MachineDef& m) { m.start = "gone"; }), "start state \"gone\" is not a state");
    EXPECT_EQ(with([](MachineDef& m) { m.states[1].name = "idle"; }), "state \"idle\" is declared twice");
    EXPECT_EQ(with([](MachineDef& m) { m.states[2].clip = nullptr; }), "state \"shut\" has no clip");
    EXPECT_EQ(with([](MachineDef& m) { m.parameters.push_back({"open", true}); }),
              "parameter \"open\" is declared twice");
    EXPECT_EQ(with([](MachineDef& m) { m.transitions[0].to = "nowhere"; }),
              "transitions[0]: to \"nowhere\" is not a state");
    EXPECT_EQ(with([](MachineDef& m) { m.transitions[1].from = "Any"; }),
              "transitions[1]: from \"Any\" is not a state");
    EXPECT_EQ(with([](MachineDef& m) { m.transitions[1].when = {{"ghost", true}}; }),
              "transitions[1]: when names \"ghost\", not a declared parameter");
}

}  // namespace
}  // namespace dusk::engine::anim
