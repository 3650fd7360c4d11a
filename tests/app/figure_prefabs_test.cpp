// The jointed figures (content/prefabs/MannequinFigure.json, EnemyFigure.json):
// their clips move the joints they have, each part's model opens, and the
// walk swings the legs where the idle keeps them still. The figure's objects
// are run headless with an Animator started on the clip in place of the
// prefab's ClipAnimation, which plays only when a script asks.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The world position an object has in a snapshot line ("" when absent).
std::string posOf(const std::string& snapshot, const std::string& id) {
    const size_t at = snapshot.find("{\"id\":\"" + id + "\"");
    if (at == std::string::npos) return "";
    const size_t from = snapshot.find("\"pos\":", at), to = snapshot.find(']', from);
    return snapshot.substr(from, to - from + 1);
}

TEST(FigurePrefabs, WalkSwingsTheLegsAndIdleOnlyTheUpperBody) {
    for (const std::string figure : {"Mannequin", "Enemy"}) {
        const std::string prefab = readText(contentDir() + "/prefabs/" + figure + "Figure.json");
        const std::string lower = figure == "Mannequin" ? "mannequin" : "enemy";
        const std::string player = R"({"type": "ClipAnimation", "clips": [")" + lower + R"(FigureIdle", ")" + lower +
                                   R"(FigureWalk"], "default": ")" + lower + R"(FigureIdle"})";
        ASSERT_NE(prefab.find(player), std::string::npos) << figure << ": the figure plays its clips from its root";
        for (const std::string clip : {"Idle", "Walk"}) {
            SCOPED_TRACE(figure + " " + clip);
            std::string scene = prefab;
            scene.replace(scene.find(player), player.size(), R"({"type": "Animator", "controller": "probe"})");
            scene.replace(scene.find("\"name\": \"" + figure + "Figure\""), 8 + figure.size() + 8, "\"name\": \"Probe\"");
            scene.replace(scene.find("\"animations\": {"), 15,
                          "\"animations\": {\"probe\": {\"parameters\": {}, \"start\": \"go\", \"states\": {\"go\": \"" +
                              lower + "Figure" + clip + "\"}, \"transitions\": []},");
            SceneFixture fx;
            const std::string file = fx.addFile("scenes/Probe.json", scene);
            // A quarter of the walk's stride apart.
            const RunResult r = runCli({"run", file, "--content", contentDir(), "--store", ":memory:", "--trace", "-",
                                        "--input", "-", "--frames", "30"},
                                       "@5 snapshot\n@20 snapshot\n");
            ASSERT_EQ(r.status, 0) << r.err;
            const auto shots = r.grep("\"ev\":\"snapshot\"");
            ASSERT_EQ(shots.size(), 2u) << r.dump();
            const bool legsMoved = posOf(shots[0], "leftLeg") != posOf(shots[1], "leftLeg");
            const bool headMoved = posOf(shots[0], "head") != posOf(shots[1], "head");
            const bool armMoved = posOf(shots[0], "rightArm") != posOf(shots[1], "rightArm");
            EXPECT_FALSE(posOf(shots[0], "leftLeg").empty());
            EXPECT_EQ(legsMoved, clip == "Walk");
            EXPECT_TRUE(headMoved);
            EXPECT_TRUE(armMoved);
        }
    }
}

}  // namespace
}  // namespace dusk::test
