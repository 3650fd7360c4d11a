// Prefab instances: ids, overrides, nesting, joined tables, and errors inside
// prefabs with the instance they sit in. Also `check` over a content folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/scene/check.h"
#include "engine/scene/loader.h"
#include "tests/engine/scene/fake_schemas.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Gives each test its own folder tree with content/scenes and content/prefabs. The tests pass the
// loader only the path of a scene file, so this layout is what lets it find the prefabs by name.
class ContentFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps runs of several builds on one machine apart.
        root = fs::temp_directory_path() /
               ("dusk_scene_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run with the same process id may have left, since a stale prefab
        // or scene would change the results.
        fs::remove_all(root);
        fs::create_directories(root / "content" / "scenes");
        fs::create_directories(root / "content" / "prefabs");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes a file below root, making its folders first, and returns the full path, which is how
    // the expected messages begin. The stream is a temporary, so the file is flushed and closed
    // before the path is returned.
    std::string write(const std::string& rel, const std::string& text) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    // Only builds the path where a prefab would be; it creates nothing.
    std::string prefab(const std::string& name) const { return (root / "content" / "prefabs" / (name + ".json")).string(); }

    fs::path root;
    FakeSchemas schemas;
};

// Places door once directly (d1) and once inside house (h/d), so that the same prefab is seen at
// two depths. The expected indices below follow from the order of objects in Main.json.
TEST_F(ContentFolder, InstancesOverridesAndNesting) {
    write("content/prefabs/door.json",
          R"({"name": "door", "materials": {"wood": {"kind": "surface", "color": [1, 0, 0, 1]}}, "templates": [{"id": "spark"}],
 "objects": [{"id": "frame", "tag": "Door", "components": [{"type": "Rigidbody", "kinematic": true},
   {"type": "Text", "text": "closed"}, {"type": "Text", "text": "second"},
   {"script": "menu", "fields": {"menuday": "leaf", "count": 1, "spawn": "spark", "where": "frame"}}],
   "children": [{"id": "leaf", "position": [0, 1, 0]}]}]})");
    write("content/prefabs/house.json",
          R"({"name": "house", "objects": [{"id": "house", "children": [
   {"id": "d", "prefab": "door", "position": [5, 0, 0], "overrides": {"leaf": {"name": "Leaf2"}}}]}]})");
    // The instance d1 sets position and active itself and also in its overrides, with different
    // values, to show which one counts. Its material "wood" is the same as the one in door.json,
    // which lets the two tables join.
    std::string main = write("content/scenes/Main.json", R"({"name": "Main", "materials": {"wood": {"kind": "surface", "color": [1, 0, 0, 1]}},
 "objects": [
  {"id": "target"},
  {"id": "d1", "prefab": "door", "position": [1, 0, 0], "active": false, "overrides": {
     "frame": {"position": [9, 9, 9], "active": true, "tag": "Open",
               "components": {"Text#2": {"text": "over"}, "menu": {"fields": {"menuday": "target"}}}},
     "leaf": {"layer": 0}}},
  {"id": "h", "prefab": "house"},
  {"id": "user", "components": [{"script": "menu", "fields": {"menuday": "d1/leaf", "where": "h/d/leaf", "spawn": "d1/spark"}}]}
 ]})");
    auto r = loadSceneFile(main, schemas);
    for (const auto& e : r.errors) ADD_FAILURE() << e.text();
    ASSERT_TRUE(r.ok());
    const SceneDesc& s = *r.scene;
    std::vector<std::string> ids;
    for (const auto& o : s.objects) ids.push_back(o.id);
    // The instance's id replaces that of the prefab's root (frame becomes d1), and objects below
    // it get the instance's id as a prefix. Through two levels, leaf becomes h/d/leaf. Templates
    // from prefabs go to the end of the list, as a scene's own do.
    EXPECT_EQ(ids, (std::vector<std::string>{"target", "d1", "d1/leaf", "h", "h/d", "h/d/leaf", "user", "d1/spark",
                                             "h/d/spark"}));
    // Each instance of door brings its own copy of the template spark, so two instances give two
    // templates.
    EXPECT_EQ(s.templates, (std::vector<int32_t>{7, 8}));

    const ObjectDesc& d1 = s.objects[1];
    // The name comes from the prefab's root, whose id is "frame" and which gives no name; the
    // instance's id d1 does not replace it.
    EXPECT_EQ(d1.name, "frame");
    // The instance itself has no tag, so the override replaces the prefab's "Door".
    EXPECT_EQ(d1.tag, "Open");
    EXPECT_EQ(d1.position, (dusk::Vec3{1, 0, 0}));  // the instance's pose wins over overrides
    // As with the position, the instance's own false beats the true in the overrides.
    EXPECT_FALSE(d1.active);
    EXPECT_EQ(std::get<TextDesc>(d1.components[1].settings).text, "closed");
    // "Text#2" means the second component of type Text, counted from 1. It sits at index 2 because
    // a Rigidbody comes first, and the first Text keeps its "closed".
    EXPECT_EQ(std::get<TextDesc>(d1.components[2].settings).text, "over");
    EXPECT_TRUE(std::get<RigidbodyDesc>(d1.components[0].settings).kinematic);
    const auto& menu = d1.components[3].fields;
    // Still four fields: overriding "menuday" changes the existing entry and does not add a fifth.
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[0].value.object, 0);  // replaced in place by the override, in the scene's ids
    EXPECT_EQ(menu[1].value.i, 1);
    // "spark" inside the prefab means this instance's own copy, d1/spark at 7, and not the one of
    // h/d at 8.
    EXPECT_EQ(menu[2].value.object, 7);
    EXPECT_EQ(menu[3].value.object, 1);  // the prefab's root stands for the instance

    // The override for leaf names only its layer, so the position from the prefab stays.
    EXPECT_EQ(s.objects[2].position, (dusk::Vec3{0, 1, 0}));
    EXPECT_EQ(s.objects[2].parent, 1);
    EXPECT_EQ(s.objects[4].position, (dusk::Vec3{5, 0, 0}));
    EXPECT_EQ(s.objects[4].parent, 3);
    // This override is written in house.json, so a prefab can change the objects of a prefab
    // nested in it.
    EXPECT_EQ(s.objects[5].name, "Leaf2");
    // The scene's own objects reach into instances by the joined ids: d1/leaf is 2, h/d/leaf is 5
    // and the template d1/spark is 7.
    const auto& user = s.objects[6].components[0].fields;
    EXPECT_EQ(user[0].value.object, 2);
    EXPECT_EQ(user[1].value.object, 5);
    EXPECT_EQ(user[2].value.object, 7);
    EXPECT_EQ(s.materials.count("wood"), 1u);
}

// One scene collects a different mistake in almost every object, which shows that loading goes on
// after a bad instance and reports the rest as well.
TEST_F(ContentFolder, ErrorsInsidePrefabsNameTheirInstance) {
    write("content/prefabs/broken.json", R"({"name": "broken", "objects": [{"id": "x", "components": [{"type": "Foo"}]}]})");
    write("content/prefabs/house2.json", R"({"name": "house2", "objects": [{"id": "r", "children": [{"id": "in", "prefab": "broken"}]}]})");
    write("content/prefabs/loop.json", R"({"name": "loop", "objects": [{"id": "r", "children": [{"id": "again", "prefab": "loop"}]}]})");
    // This "wood" has no colour while Bad.json makes it green, so the two definitions clash
    // instead of joining.
    write("content/prefabs/red.json", R"({"name": "red", "materials": {"wood": {"kind": "surface"}}, "objects": [{"id": "r"}]})");
    write("content/prefabs/wrongname.json", R"({"name": "other", "objects": [{"id": "r"}]})");
    write("content/prefabs/door.json",
          R"({"name": "door", "objects": [{"id": "frame", "components": [{"type": "Text"}, {"type": "Text"}]}]})");
    std::string bad = write("content/scenes/Bad.json",
                            "{\"name\": \"Bad\", \"materials\": {\"wood\": {\"kind\": \"surface\", \"color\": [0, 1, 0, 1]}}, \"objects\": [\n"
                            "{\"id\": \"b\", \"prefab\": \"broken\"},\n"
                            "{\"id\": \"h2\", \"prefab\": \"house2\"},\n"
                            "{\"id\": \"l\", \"prefab\": \"loop\"},\n"
                            "{\"id\": \"x\", \"prefab\": \"nope\"},\n"
                            "{\"id\": \"r\", \"prefab\": \"red\"},\n"
                            R"({"id": "o", "prefab": "door", "overrides": {"frame": {"components": {"Text#3": {}}}, "ghost": {}}},)" "\n"
                            "{\"id\": \"w\", \"prefab\": \"wrongname\"}\n"
                            "]}");
    auto r = loadSceneFile(bad, schemas);
    EXPECT_FALSE(r.ok());
    std::vector<std::string> lines;
    for (const auto& e : r.errors) lines.push_back(e.text());
    // Lines and columns count from 1. In broken.json the value "Foo" starts at column 68, hence
    // 1:68; a wrong key, such as "ghost" at 7:86, is pointed at itself. After an error inside a
    // prefab come the instances that led there, innermost first: h2/in, then h2. Mistakes made in
    // the scene's own text have no such ending.
    const std::vector<std::string> expected = {
        prefab("broken") + R"(:1:68: objects[0].components[0].type: unknown component type "Foo" (instance b at )" + bad + ":2:1)",
        prefab("broken") + R"(:1:68: objects[0].components[0].type: unknown component type "Foo" (instance h2/in at )" +
            prefab("house2") + ":1:57) (instance h2 at " + bad + ":3:1)",
        prefab("loop") + R"(:1:81: objects[0].children[0].prefab: prefab "loop" includes itself (instance l at )" + bad + ":4:1)",
        bad + R"(:5:23: objects[3].prefab: no prefab named "nope")",
        prefab("red") + R"(:1:31: materials.wood: material "wood" is defined differently in )" + bad + " (instance r at " + bad +
            ":6:1)",
        bad + R"(:7:70: objects[5].overrides.frame.components["Text#3"]: object "frame" has no Text#3)",
        bad + R"(:7:86: objects[5].overrides.ghost: no object "ghost" in prefab door)",
        prefab("wrongname") + R"(:1:10: name: name "other" does not match the file name wrongname.json (instance w at )" + bad +
            ":8:1)",
    };
    // Comparing whole lists also fixes the order, which follows the objects in the scene, and
    // shows that no further errors follow from the first ones.
    EXPECT_EQ(lines, expected);
}

TEST_F(ContentFolder, CheckValidatesScenesAndPrefabsAndWarnsOnSceneNames) {
    std::string a = write("content/scenes/A.json",
                          R"({"name": "A", "clips": {"c": "sounds/none.wav"}, "materials": {"m": {"texture": "textures/none.png"}}, "objects": [{"id": "m", "components": [{"script": "menu", "fields": {"nextScene": "B"}}]}]})");
    std::string b = write("content/scenes/B.json",
                          "{\"name\": \"B\", \"objects\": [{\"id\": \"m\", \"components\": [{\"script\": \"menu\", \"fields\": {\"nextScene\": \"\"}}]},\n"
                          R"({"id": "n", "components": [{"script": "menu", "fields": {"nextScene": "Nowhere"}}]}]})");
    std::string two = write("content/prefabs/two.json", R"({"name": "two", "objects": [{"id": "a"}, {"id": "b"}]})");
    // With no files named, the check takes in both the scenes and the prefabs of the content
    // folder, including prefabs that no scene uses.
    CheckReport report = checkFiles({}, root / "content", schemas);
    // The position 1:28 is the opening bracket of the "objects" list, since the mistake is in the
    // list as a whole.
    EXPECT_EQ(report.errors, std::vector<std::string>{two + ":1:28: objects: a prefab holds exactly one root object"});
    // Scene A's reference to "B" gives no warning because B.json lies in the same folder. Missing
    // sound and texture files are only warnings too, each placed at the value that names the file.
    EXPECT_EQ(report.warnings,
              (std::vector<std::string>{a + R"(:1:30: clips.c: warning: no sound file "sounds/none.wav")",
                                        a + R"(:1:81: materials.m.texture: warning: no texture file "textures/none.png")",
                                        b + R"(:1:97: objects[0].components[0].fields.nextScene: warning: no scene named "")",
                                        b + R"(:2:71: objects[1].components[0].fields.nextScene: warning: no scene named "Nowhere")"}));

    // A file given by path finds its scenes next to it, and warnings alone are no error.
    std::string c = write("loose/C.json",
                          R"({"name": "C", "objects": [{"id": "m", "components": [{"script": "menu", "fields": {"nextScene": "D"}}]}]})");
    write("loose/D.json", R"({"name": "D"})");
    CheckReport loose = checkFiles({c}, std::nullopt, schemas);
    EXPECT_TRUE(loose.errors.empty());
    EXPECT_TRUE(loose.warnings.empty());
}

}  // namespace
}  // namespace dusk::test
