// The tests' trace checker: what the trace writer makes passes, and every way
// a line can break the trace's form is reported at its line.

#include "tests/support/trace_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/trace/trace.h"
#include "platform/math.h"

namespace dusk::test {
namespace {

using Lines = std::vector<std::string>;

// Ties the checker to the real writer: if TraceLine's number format or key order changes and the
// checker doesn't follow, this fails.
TEST(TraceCheck, WhatTheWriterMakesPasses) {
    using engine::TraceLine;
    Lines lines;
    lines.push_back(TraceLine(0, "scene").field("op", "loaded").field("name", "Tiny").field("async", false).finish());
    lines.push_back(TraceLine(0, "timescale").field("value", 1.0 / 60.0).finish());
    // The values from here on are chosen for their formatting: 123456.7f has to be cut to six
    // digits, 1e-7 needs an exponent, and -0.0f must come out as 0.
    lines.push_back(TraceLine(1, "light").field("obj", "lamp").field("intensity", 123456.7f).finish());
    lines.push_back(TraceLine(1, "audio").field("op", "oneshot").null("clip").field("volume", 1e-7)
                        .field("at", Vec3{-0.0f, 1e20f, 2.5f}).finish());
    lines.push_back(TraceLine(2, "store").field("key", "coins").field("value", -12345678).finish());
    lines.push_back(TraceLine(2, "ads").field("op", "init").field("appKey", "*****abcd").finish());
    lines.push_back(TraceLine(3, "anim").field("obj", "door").field("param", "open").field("value", true).finish());
    // Written by hand because its objects, scripts and store are nested. It follows the writer's
    // rules: no spaces, six significant digits and an explicit null for a missing parent.
    lines.push_back(R"({"f":3,"ev":"snapshot","objects":[{"id":"a","active":true,"layer":0,"parent":null,)"
                    R"("pos":[0,1.5,-2],"rot":[0,90,0]}],"scripts":[{"obj":"a","script":"menu","enabled":true,)"
                    R"("fields":{"speed":0.0166667}}],"store":{"coins":3},"timescale":1})");
    EXPECT_EQ(checkTrace(lines), Lines{});
}

TEST(TraceCheck, EachBrokenLineIsReported) {
    struct Case {
        const char* line;
        // The expected start of the first reported problem, beginning with the number of the line
        // it was found in.
        const char* problem;
    };
    // Most entries are well formed except for the one rule they test, so a different message
    // points to the wrong check firing first. The number entries are valid JSON with acceptable
    // values; only their spelling is wrong, such as 2.50 for 2.5, so the checker has to look at
    // the text and not just at the parsed value.
    const Case cases[] = {
        {R"({"f":0,"ev":"log","msg":"x")", "1: not JSON"},
        {R"([0,"log"])", "1: not an object"},
        {R"({"ev":"log","f":0,"msg":"x"})", "1: does not open with \"f\" and \"ev\""},
        {R"({"f":-1,"ev":"log","msg":"x"})", "1: \"f\" is not a frame number"},
        {R"({"f":0,"ev":"teleport","obj":"a"})", "1: unknown event \"teleport\""},
        {R"({"f":0,"ev":"active","obj":"a"})", "1: active lacks \"value\""},
        {R"({"f":0,"ev":"active","obj":"a","value":1})", "1: active.value is not true or false"},
        {R"({"f":0,"ev":"quality","level":2.5})", "1: quality.level is not an integer"},
        {R"({"f":0,"ev":"scene","op":"unload","name":"A","async":false})",
         "1: scene.op \"unload\" is not one it takes"},
        {R"({"f":0,"ev":"timescale","value":0.16666667})",
         "1: number 0.16666667 is not written as %.6g writes it (0.166667)"},
        {R"({"f":0,"ev":"timescale","value":2.50})", "1: number 2.50 is not written as %.6g writes it (2.5)"},
        {R"({"f":0,"ev":"timescale","value":-0})", "1: -0 is written 0"},
        {R"({"f":0,"ev":"ads","op":"init","event":"interstitialClosed","appKey":"****"})",
         "1: ads carries exactly one of \"op\" and \"event\""},
        {R"({"f":0,"ev":"ads","op":"launch"})", "1: ads op is not one the substitute has"},
        {R"({"f":0,"ev":"ads","op":"initAdUnits","appKey":"****"})", "1: ads initAdUnits lacks \"units\""},
        {R"({"f":0,"ev":"ads","op":"init","appKey":"secret-key"})",
         "1: ads.appKey shows more than its last four characters"},
        {R"({"f":0,"ev":"anim","obj":"a","param":"open"})",
         "1: anim carries \"param\" and \"value\", or \"play\", or \"enabled\""},
        {R"({"f":0,"ev":"nav","obj":"a"})", "1: nav carries \"dest\" or \"speed\""},
        {R"({"f":0,"ev":"audio","op":"play","clip":null,"volume":1})",
         "1: audio carries \"obj\", or (a one-shot at a point) \"at\""},
        {R"({"f":0,"ev":"snapshot","objects":[{"id":"a","active":true,"layer":0,"pos":[0,0,0],"rot":[0,0,0]}],)"
         R"("scripts":[],"store":{},"timescale":1})",
         "1: snapshot object lacks \"parent\""},
    };
    for (const Case& c : cases) {
        // Each case is passed as a trace of one line, which is why the expected messages all begin
        // with 1.
        const Lines problems = checkTrace({c.line});
        // Must stop the test when nothing was reported, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(problems.empty()) << c.line;
        // rfind with position 0 can match only at the very start, so this is a prefix test. Text
        // after the expected part, such as a parser's detail, is allowed.
        EXPECT_EQ(problems.front().rfind(c.problem, 0), 0u) << c.line << "\n" << problems.front();
    }
}

TEST(TraceCheck, FramesNeverGoBack) {
    // Frames may repeat (4, 4) and may skip (0 to 4), and only the step from 4 down to 3 is a
    // problem. Comparing the whole list also shows that the earlier lines cause no report.
    const Lines lines = {R"({"f":0,"ev":"log","msg":"a"})", R"({"f":4,"ev":"log","msg":"b"})",
                         R"({"f":4,"ev":"quit"})", R"({"f":3,"ev":"log","msg":"c"})"};
    EXPECT_EQ(checkTrace(lines), Lines{"4: frame 3 after frame 4"});
}

}  // namespace
}  // namespace dusk::test
