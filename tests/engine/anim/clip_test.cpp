/*
 * Checks how animation clips measure time, sample their tracks and fire events, using small clips
 * built in memory. The first tests call the free functions on a clip or track directly and compare
 * the returned number, vector or message. The ClipEvents fixture instead drives a ClipPlayer in
 * steps and compares the lines its RecordingHost wrote down. Taking those lines empties the host,
 * so a test takes them after play when it wants to see only what later steps record.
 */
#include "engine/anim/clip.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip_player.h"
#include "platform/math.h"
#include "tests/engine/anim/recording_host.h"

namespace dusk::engine::anim {
namespace {

using test::RecordingHost;
using Calls = std::vector<std::string>;

// Passes events and tracks through as given, unsorted and unchecked, so a test can build an
// invalid clip or list its events out of order.
std::shared_ptr<const ClipDef> makeClip(std::string key, double length, bool loop,
                                        std::vector<ClipEventDef> events = {}, std::vector<TrackDef> tracks = {}) {
    auto c = std::make_shared<ClipDef>();
    c->key = std::move(key);
    c->length = length;
    c->loop = loop;
    c->events = std::move(events);
    c->tracks = std::move(tracks);
    return c;
}

// The script is fixed as "Door", so a fired event is recorded as "event Door." followed by the
// action.
ClipEventDef ev(double t, std::string action) { return {t, "Door", std::move(action)}; }

TEST(Clip, NormalisedTime) {
    struct Case {
        double length;
        bool loop;
        double elapsed;
        double expect;
    };
    // Summed step by step rather than written as 1, so the cases meet the rounding error that a
    // real run of frames builds up.
    double sixtieths = 0;
    for (int i = 0; i < 60; ++i) sixtieths += 1.0 / 60.0;  // one ulp off 1
    const Case cases[] = {
        {2, false, 1, 0.5},
        {2, false, 2 - 1e-10, 1},     // within 1e-9 of a whole number
        {2, false, 2 - 1e-8, 1 - 5e-9},
        {2, false, 3, 1.5},           // a non-looping clip goes on past 1
        {0, false, 0, 1},             // length 0: 1 at once
        {0, true, 7, 1},
        {2, true, 3, 0.5},            // looping: the fractional part only
        {2, true, 2, 0},
        {2, true, 4 - 1e-10, 0},      // never reaches 1
        {1, true, sixtieths, 0},
        {1, false, sixtieths, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.loop ? " loop " : " once ") + std::to_string(c.elapsed));
        EXPECT_DOUBLE_EQ(normalizedTime(*makeClip("c", c.length, c.loop), c.elapsed), c.expect);
    }
}

TEST(Clip, TracksAreLinearBetweenKeysAndHeldOutside) {
    // Two keys share time 2, which makes a jump. Between 1 and 2 the track heads for the first of
    // them, so 1.5 gives half of (10, -4, 2). At 2 exactly the later key wins, and 3 is halfway
    // from 20 down to 0.
    const TrackDef track{"", TrackProperty::Position, {{1, {0, 0, 0}}, {2, {10, -4, 2}}, {2, {20, 0, 0}}, {4, {0, 0, 0}}}};
    const std::pair<double, Vec3> cases[] = {
        {0, {0, 0, 0}}, {1, {0, 0, 0}}, {1.5, {5, -2, 1}}, {2, {20, 0, 0}}, {3, {10, 0, 0}}, {9, {0, 0, 0}},
    };
    for (const auto& [t, v] : cases) {
        SCOPED_TRACE(t);
        std::optional<Vec3> got = sampleTrack(track, t);
        // Ends the test here if there is no value, since the lines below dereference it.
        ASSERT_TRUE(got);
        EXPECT_FLOAT_EQ(got->x, v.x);
        EXPECT_FLOAT_EQ(got->y, v.y);
        EXPECT_FLOAT_EQ(got->z, v.z);
    }
    // A default-made track gives no value at all, which is different from giving a zero vector.
    EXPECT_FALSE(sampleTrack(TrackDef{}, 1));
}

TEST(Clip, CheckNamesWhatIsWrong) {
    const std::pair<std::shared_ptr<const ClipDef>, std::string> cases[] = {
        {makeClip("ok", 1, true, {ev(0, "a"), ev(1, "b")}), ""},
        {makeClip("ok", 1, false, {ev(3, "late")}), ""},  // fires once the clip runs on past its end
        {makeClip("neg", -1, false), "length must be a finite number of seconds, 0 or more"},
        {makeClip("ev", 1, false, {ev(-0.5, "a")}), "events[0]: time must be a finite number of seconds, 0 or more"},
        {makeClip("ev", 1, true, {ev(0.5, "a"), ev(1.5, "b")}), "events[1]: time is past the end of a looping clip"},
        {makeClip("keys", 1, false, {}, {TrackDef{"", TrackProperty::Scale, {{0.5, {}}, {0.2, {}}}}}),
         "tracks[0].keys[1]: keys must be sorted by time"},
    };
    // Messages are compared whole, and the indexes in them count from 0: events[1] is the second
    // event.
    for (const auto& [clip, message] : cases) EXPECT_EQ(checkClip(*clip), message);
}

// Events as a ClipPlayer fires them: from below t at the end of the last step
// to t or beyond.
class ClipEvents : public ::testing::Test {
protected:
    // Most clips here are about events, so pose lines are left out; a test that wants them turns
    // recordPoses back on.
    ClipEvents() { host.recordPoses = false; }

    // Steps at 1/60 s until `frames` steps are done; "frame N" marks each step.
    Calls run(ClipPlayer& player, int frames) {
        Calls out;
        for (int i = 0; i < frames; ++i) {
            player.advance(1.0 / 60.0, host);
            // Frame numbers start at 0 in each call of run. Lines still waiting in the host from
            // before the call would be labelled with frame 0 too, hence the take() after play in
            // the tests.
            for (std::string& call : host.take()) out.push_back(std::to_string(i) + " " + call);
        }
        return out;
    }

    RecordingHost host;
};

TEST_F(ClipEvents, FireOnceWhenReachedIncludingZeroAndTheEnd) {
    // The events are listed out of time order on purpose: they must fire by time, not by their
    // place in the list.
    ClipPlayer player({makeClip("swing", 1, false, {ev(1, "end"), ev(0, "start"), ev(0.5, "half")})}, nullptr);
    EXPECT_TRUE(run(player, 3).empty());  // nothing plays until asked
    player.play("swing", host);
    EXPECT_EQ(host.take(), (Calls{"play swing"}));
    // Frame 29 reaches 30/60 = 0.5 and frame 59 reaches 1.0, whatever the
    // double sum's last ulp; nothing fires twice, and nothing past the end.
    EXPECT_EQ(run(player, 120), (Calls{"0 event Door.start", "29 event Door.half", "59 event Door.end"}));
    // 120 steps of 1/60 s are 2 s on a clip of 1 s, and a clip that doesn't loop keeps counting.
    EXPECT_NEAR(player.normalizedTime("swing"), 2.0, 1e-9);
}

TEST_F(ClipEvents, TimeSetForwardFiresWhatItPassesAndBackwardsNothing) {
    ClipPlayer player({makeClip("c", 1, false, {ev(0.25, "a"), ev(0.5, "b"), ev(0.75, "c")})}, nullptr);
    player.play("c", host);
    host.take();
    // "a" at 0.25 fires within these 18 steps, and its line is dropped with the result.
    run(player, 18);  // 0.3
    player.setNormalizedTime("c", 0.8, host);
    // The step runs from 0.3 to just past 0.8, so it crosses 0.5 and 0.75 and fires both, in time
    // order.
    EXPECT_EQ(run(player, 1), (Calls{"0 event Door.b", "0 event Door.c"}));
    player.setNormalizedTime("c", 0.1, host);  // backwards: nothing, not even "a" again
    EXPECT_TRUE(run(player, 1).empty());
    EXPECT_EQ(run(player, 12), (Calls{"7 event Door.a"}));  // 0.1 + 9/60 reaches 0.25
    player.setNormalizedTime("nope", 0.5, host);
    EXPECT_EQ(host.take(), (Calls{"error the clip animation has no clip \"nope\""}));
}

TEST_F(ClipEvents, LoopingFiresOncePerPassEndBeforeStart) {
    // At 0.5 s the end of one pass and the start of the next fall on the same instant. Step 30,
    // which is frame 29, reaches it and must fire "end" before "start".
    ClipPlayer player({makeClip("spin", 0.5, true, {ev(0, "start"), ev(0.5, "end"), ev(0.25, "mid")})}, nullptr);
    player.play("spin", host);
    host.take();
    EXPECT_EQ(run(player, 31), (Calls{"0 event Door.start", "14 event Door.mid", "29 event Door.end",
                                      "29 event Door.start"}));
    EXPECT_LT(player.normalizedTime("spin"), 1.0);
    // One step over more than two passes fires each pass's events in order.
    player.play("spin", host);
    host.take();
    // Playing again went back to 0, so 1.2 s covers passes 0 to 0.5 and 0.5 to 1, then the start
    // of a third. Its "mid" at 1.25 is not reached, which leaves seven events.
    player.advance(1.2, host);
    EXPECT_EQ(host.take(), (Calls{"event Door.start", "event Door.mid", "event Door.end", "event Door.start",
                                  "event Door.mid", "event Door.end", "event Door.start"}));
    // A time set below 0 is in a pass before the first, whose events count.
    player.setNormalizedTime("spin", -1, host);  // -0.5 s: backwards, nothing
    EXPECT_TRUE(run(player, 1).empty());
    // One step was taken above, so frame 13 is the 15th step from -0.5 s and lands on -0.25 s, the
    // middle of the pass that ends at 0.
    EXPECT_EQ(run(player, 15), (Calls{"13 event Door.mid"}));  // -0.25 s
}

TEST_F(ClipEvents, PlayerPlaysDefaultStopsAndScalesBySpeed) {
    host.recordPoses = true;
    const TrackDef slide{"lid", TrackProperty::Position, {{0, {0, 0, 0}}, {1, {0, 2, 0}}}};
    // The default clip is handed over apart from the list, and play without a name picks it.
    ClipPlayer player({makeClip("open", 1, false, {}, {slide})}, makeClip("idle", 0, false));
    EXPECT_EQ(player.defaultClip(), "idle");
    player.play(host);
    EXPECT_EQ(player.currentClip(), "idle");
    player.play("missing", host);
    EXPECT_EQ(player.currentClip(), "idle");  // unchanged
    player.setSpeed("open", 2, host);
    player.play("open", host);
    // At speed 2, 0.25 s of real time is 0.5 s of clip time, so the slide from 0 to 2 stands at y
    // = 1. The speed was set before play and survives it.
    player.advance(0.25, host);
    EXPECT_EQ(host.take(), (Calls{"play idle", "error the clip animation has no clip \"missing\"", "play open",
                                  "pose 'lid' position 0 1 0"}));
    EXPECT_DOUBLE_EQ(player.elapsed("open"), 0.5);
    player.stop();
    player.advance(0.25, host);
    EXPECT_TRUE(host.take().empty());
    EXPECT_FALSE(player.isPlaying());

    ClipPlayer none({}, nullptr);
    none.play(host);
    EXPECT_EQ(host.take(), (Calls{"error the clip animation has no default clip"}));
}

TEST_F(ClipEvents, SwitchedOffStandsStillButPlayStillWrites) {
    ClipPlayer player({makeClip("c", 1, false, {ev(0, "start")})}, nullptr);
    player.setEnabled(false, host);
    // Setting the same value again records nothing, so a single "enabled false" is expected.
    player.setEnabled(false, host);
    player.play("c", host);
    EXPECT_EQ(host.take(), (Calls{"enabled false", "play c"}));
    EXPECT_TRUE(run(player, 10).empty());
    EXPECT_EQ(player.elapsed("c"), 0);
    player.setEnabled(true, host);
    EXPECT_EQ(host.take(), (Calls{"enabled true"}));
    // No time passed while switched off, so the event at 0 is still due and fires in the first
    // step after switching on.
    EXPECT_EQ(run(player, 1), (Calls{"0 event Door.start"}));
}

TEST_F(ClipEvents, HandlerThatReplaysEndsTheStep) {
    ClipPlayer player({makeClip("c", 1, false, {ev(0.1, "a"), ev(0.2, "b")})}, nullptr);
    // Runs inside the player's own advance, so play is called while that step is still going
    // through its events.
    host.onEvent = [&](std::string_view action) {
        if (action == "a") player.play("c", host);
    };
    player.play("c", host);
    host.take();
    // A single step of 0.3 s covers both events, so only the replay in the handler can keep "b"
    // from firing.
    player.advance(0.3, host);
    EXPECT_EQ(host.take(), (Calls{"event Door.a", "play c"}));  // "b" not fired: the clip started over
    EXPECT_EQ(player.elapsed("c"), 0);
}

}  // namespace
}  // namespace dusk::engine::anim
