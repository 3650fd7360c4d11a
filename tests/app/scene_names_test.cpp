// Scene names that come from the game's data are names, never paths: whatever
// a level's field holds, only a scene of the content folder can load, and
// `check` warns about exactly the names that `run` refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace dusk::test {
namespace {

// A kinematic box inside a ChangeScene volume: it enters at the first step.
std::string changeSceneTo(const std::string& target) {
    return R"({ "format": 1, "name": "Here", "objects": [
      { "id": "box", "position": [0, 1, 0],
        "components": [ { "type": "Rigidbody", "kinematic": true }, { "type": "BoxCollider" } ] },
      { "id": "volume", "position": [0, 1, 0],
        "components": [ { "type": "BoxCollider", "size": [4, 4, 4], "trigger": true },
                        { "script": "ChangeScene", "fields": { "NightScene": ")" + target + R"(" } } ] } ] })";
}

TEST(AppSceneNames, ANameFromTheDataThatIsAPathLoadsNothing) {
    SceneFixture fx;
    fx.addScene("There", R"({ "format": 1, "name": "There", "objects": [ { "id": "arrived" } ] })");
    // A scene file outside the content folder, and one inside named by path.
    const std::string outside = fx.addFile("elsewhere/Evil.json",
                                           R"({ "format": 1, "name": "Evil", "objects": [ { "id": "evil" } ] })");
    const std::string inside = fx.dir() + "/scenes/There.json";
    const std::vector<std::string> names = {
        outside, inside, "../scenes/There", "scenes/There", "There.json", "/etc/passwd", "..", ".", "",
        "sub\\\\There",  // a JSON "\\": one backslash
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        fx.addScene("Here", changeSceneTo(name));
        RunResult r = fx.run("Here", "", {"--frames", "5"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.grep(R"("op":"loaded","name":"There")").empty()) << r.dump();
        EXPECT_TRUE(r.grep(R"("op":"loaded","name":"Evil")").empty()) << r.dump();
        const auto errors = r.grep(R"("ev":"error")");
        ASSERT_EQ(errors.size(), 1u) << r.dump();
        EXPECT_NE(errors[0].find(R"(no scene named \")" + name + R"(\")"), std::string::npos) << errors[0];

        // check's warning agrees with run.
        RunResult c = runCli({"check", fx.dir() + "/scenes/Here.json"});
        EXPECT_EQ(c.status, 0) << c.err;
        EXPECT_NE(c.err.find("warning: no scene named"), std::string::npos) << c.err;
    }

    // The plain name still loads.
    fx.addScene("Here", changeSceneTo("There"));
    RunResult r = fx.run("Here", "", {"--frames", "5"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.grep(R"("op":"loaded","name":"There")").size(), 1u) << r.dump();
    EXPECT_TRUE(r.grep(R"("ev":"error")").empty()) << r.dump();
}

}  // namespace
}  // namespace dusk::test
