// What the loader refuses or bounds whatever a file holds: the object limit
// for prefabs that fan out, files over 64 MB, files that are not regular or
// lead outside the content folder, numbers no float holds; and what it takes
// that it used to refuse, a byte-order mark.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/scene/check.h"
#include "engine/scene/json_tree.h"
#include "engine/scene/loader.h"
#include "tests/engine/scene/fake_schemas.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Gives each test its own directory tree under the system's temporary folder. The content folder
// sits one level below root, so a test can place files beside it that are outside the content yet
// still removed by TearDown.
class SceneLimits : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("dusk_limits_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended early may have left behind. Otherwise mkfifo and
        // create_symlink would fail on names that already exist.
        fs::remove_all(root);
        content = root / "content";
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "prefabs");
    }
    void TearDown() override { fs::remove_all(root); }

    // Creates missing parent folders, so tests can write to places SetUp did not make, such as
    // elsewhere and kept. The temporary stream is closed at the end of its statement, so the file
    // is complete before its path is returned.
    std::string write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // Joins the errors with one newline after each. Comparing the whole string with a single
    // expected line therefore also proves that there was no second error.
    std::string errors(const SceneLoadResult& r) const {
        std::string s;
        for (const SceneError& e : r.errors) s += e.text() + "\n";
        return s;
    }

    fs::path root;
    fs::path content;
    FakeSchemas schemas;
};

TEST_F(SceneLimits, PrefabsThatFanOutStopAtTheObjectLimit) {
    // Ten instances of the next prefab, seven deep: ten million objects.
    for (int d = 0; d < 7; ++d) {
        std::string kids;
        for (int i = 0; i < 10; ++i)
            kids += std::string(i ? "," : "") + R"({ "id": "c)" + std::to_string(i) + R"(", "prefab": "P)" +
                    std::to_string(d + 1) + R"(" })";
        // Each of P0 to P6 has a root object whose ten children are instances of the next prefab,
        // so the files stay tiny while the expanded scene grows tenfold with each level.
        write(content / "prefabs" / ("P" + std::to_string(d) + ".json"),
              R"({ "format": 1, "name": "P)" + std::to_string(d) + R"(", "objects": [ { "id": "r", "children": [)" +
                  kids + "] } ] }");
    }
    // P7 ends the chain with a plain object; without it the instances in P6 would name a prefab
    // that does not exist.
    write(content / "prefabs" / "P7.json", R"({ "format": 1, "name": "P7", "objects": [ { "id": "leaf" } ] })");
    const std::string scene = write(content / "scenes" / "Fan.json",
                                    R"({ "format": 1, "name": "Fan", "objects": [ { "id": "top", "prefab": "P0" } ] })");
    SceneLoadOptions o;
    // A low limit reaches the same check after a few thousand objects. The default is only
    // compared as a constant at the end of the test.
    o.maxObjects = 5000;
    SceneLoadResult r = loadSceneFile(scene, schemas, o);
    // Exactly one error is expected: the expansion has to stop at the limit, not report each
    // further object that does not fit.
    ASSERT_EQ(r.errors.size(), 1u) << errors(r);
    // At the object that would have been one too many, inside the instances it sits in.
    EXPECT_EQ(r.errors[0].text().rfind(content.string() + "/prefabs/P", 0), 0u) << errors(r);
    EXPECT_NE(r.errors[0].text().find("the scene holds more than 5000 objects once its prefabs are expanded"),
              std::string::npos)
        << errors(r);
    // The instance chain starts at the scene's own object, so the message leads from the prefab
    // file back to the scene that used it.
    EXPECT_NE(r.errors[0].text().find("(instance top/"), std::string::npos) << errors(r);
    EXPECT_EQ(kMaxSceneObjects, 1000000u);
}

TEST_F(SceneLimits, FilesOverSixtyFourMegabytesAreRefused) {
    std::string big = R"({ "format": 1, "name": "Big", "objects": [] })";
    // Pads the text to exactly one byte over the limit. Spaces after the closing brace are valid
    // JSON, so size is the only reason left to refuse the file.
    big.append(kMaxSceneFileBytes + 1 - big.size(), ' ');
    const std::string scene = write(content / "scenes" / "Big.json", big);
    SceneLoadResult r = loadSceneFile(scene, schemas);
    // The message carries the file name but no line or column, since it concerns the file as a
    // whole.
    EXPECT_EQ(errors(r), scene + ": larger than 64 MB, the limit for scene and prefab files\n");
    // The same bytes are now reached through a prefab reference, where the message has to name the
    // prefab as well as the limit.
    write(content / "prefabs" / "Huge.json", big);
    const std::string user = write(content / "scenes" / "User.json",
                                   R"({ "format": 1, "name": "User", "objects": [ { "id": "h", "prefab": "Huge" } ] })");
    EXPECT_NE(errors(loadSceneFile(user, schemas)).find("prefab \"Huge\": larger than 64 MB"), std::string::npos);
}

TEST_F(SceneLimits, OnlyRegularFilesInsideTheContentAreOpened) {
    // A FIFO would block a reader for ever; links may point anywhere.
    ASSERT_EQ(mkfifo((content / "prefabs" / "Pipe.json").c_str(), 0600), 0);
    // This folder is a sibling of content, inside root. The file is a well-formed prefab, so its
    // location is the only thing that can count against it.
    write(root / "elsewhere" / "Evil.json", R"({ "format": 1, "name": "Evil", "objects": [ { "id": "e" } ] })");
    fs::create_symlink(root / "elsewhere" / "Evil.json", content / "prefabs" / "Evil.json");
    fs::create_symlink(root / "elsewhere" / "Evil.json", content / "scenes" / "Evil.json");
    write(content / "kept" / "Alias.json", R"({ "format": 1, "name": "Alias", "objects": [ { "id": "f" } ] })");
    // A relative link resolves from the folder that holds it, here prefabs, so this one ends at
    // content/kept/Alias.json and stays inside.
    fs::create_symlink("../kept/Alias.json", content / "prefabs" / "Alias.json");  // inside: fine
    const std::string user = write(content / "scenes" / "User.json", R"({ "format": 1, "name": "User", "objects": [
      { "id": "a", "prefab": "Pipe" }, { "id": "b", "prefab": "Evil" }, { "id": "c", "prefab": "Alias" } ] })");
    SceneLoadOptions o;
    // Sets the folder that links are measured against; both the load and findScene below use these
    // options.
    o.contentDir = content;
    const std::string e = errors(loadSceneFile(user, schemas, o));
    EXPECT_NE(e.find("prefab \"Pipe\": not a regular file"), std::string::npos) << e;
    EXPECT_NE(e.find("prefab \"Evil\": leads outside the content folder"), std::string::npos) << e;
    EXPECT_EQ(e.find("Alias"), std::string::npos) << e;
    // The count rules out a third error that the searches above would miss, such as one about the
    // Alias instance that does not mention its name.
    EXPECT_EQ(loadSceneFile(user, schemas, o).errors.size(), 2u) << e;
    // The link scenes/Evil.json exists under the right name, but looking a scene up by name has to
    // apply the same boundary as opening a prefab.
    EXPECT_FALSE(findScene("Evil", o));

    // A sound clip likewise: check says why play will not open it.
    ASSERT_EQ(mkfifo((content / "pipe.ogg").c_str(), 0600), 0);
    fs::create_symlink(root / "elsewhere" / "Evil.json", content / "away.ogg");
    const std::string clips = write(content / "scenes" / "Clips.json",
        R"({ "format": 1, "name": "Clips", "clips": { "a": "pipe.ogg", "b": "away.ogg", "c": "none.ogg" },
           "settings": { "ambience": "gone.ogg" }, "objects": [] })");
    // Problems with sound files are collected as warnings, apart from the errors, and this option
    // asks for them.
    o.warnings = true;
    std::string w;
    for (const SceneError& x : loadSceneFile(clips, schemas, o).warnings) w += x.text() + "\n";
    EXPECT_NE(w.find("sound file \"pipe.ogg\": not a regular file"), std::string::npos) << w;
    EXPECT_NE(w.find("sound file \"away.ogg\": leads outside the content folder"), std::string::npos) << w;
    EXPECT_NE(w.find("no sound file \"none.ogg\""), std::string::npos) << w;
    EXPECT_NE(w.find("settings.ambience: warning: no sound file \"gone.ogg\""), std::string::npos) << w;

    // check says the same of the files themselves.
    CheckReport c = checkFiles({}, content, schemas);
    // The call names no files, yet the report is expected to cover both the prefabs and the scenes
    // folder. Its errors are already plain strings, unlike the SceneError values of a load.
    std::string all;
    for (const std::string& s : c.errors) all += s + "\n";
    EXPECT_NE(all.find("prefabs/Pipe.json: not a regular file"), std::string::npos) << all;
    EXPECT_NE(all.find("prefabs/Evil.json: leads outside the content folder"), std::string::npos) << all;
    EXPECT_NE(all.find("scenes/Evil.json: leads outside the content folder"), std::string::npos) << all;
}

TEST_F(SceneLimits, ByteOrderMarksAndNumbersOutOfRange) {
    SceneLoadResult bom = loadSceneText("\xEF\xBB\xBF{ \"format\": 1, \"name\": \"B\", \"objects\": [ { \"id\": \"a\" } ] }",
                                        "B.json", schemas);
    EXPECT_TRUE(bom.ok()) << errors(bom);
    // Positions count from after the mark.
    SceneLoadResult bad = loadSceneText("\xEF\xBB\xBF{ \"format\": 2, \"name\": \"B\", \"objects\": [] }", "B.json", schemas);
    // The brace is column 1 and "format" takes 3 to 10, so the value 2 stands at 13. Counting the
    // mark's three bytes would give 16.
    EXPECT_EQ(errors(bad), "B.json:1:13: format: unsupported format (expected 1)\n");

    struct Case {
        const char* value;
        const char* error;
    };
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the check has to
    // be made against float. A range error points at the number itself, column 68, while a wrong
    // shape points at the opening bracket, column 67. In the last case both faults are present and
    // only the shape is reported.
    const Case cases[] = {
        {R"("position": [1e39, 0, 0])", "B.json:1:68: objects[0].position[0]: number out of range"},
        {R"("scale": [1, -1e300, 1])", "B.json:1:68: objects[0].scale[1]: number out of range"},
        {R"("position": [1, 0])", "B.json:1:67: objects[0].position: expected [x, y, z]"},
        {R"("position": [1, "x", 1e39])", "B.json:1:67: objects[0].position: expected [x, y, z]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SceneLoadResult r = loadSceneText(
            std::string(R"({ "format": 1, "name": "B", "objects": [ { "id": "a", )") + c.value + " } ] }", "B.json",
            schemas);
        EXPECT_EQ(errors(r), std::string(c.error) + "\n");
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// The address space in use now, from /proc.
size_t addressSpaceBytes() {
    std::ifstream in("/proc/self/statm");
    size_t pages = 0;
    in >> pages;
    // The first number in statm is the size of the whole process in pages, so multiplying by the
    // page size gives bytes, the unit that RLIMIT_AS takes.
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

#endif

// The load runs in a forked child whose address space is capped at 64 MB above its current use.
// The child reports through its exit status, because expectations that fail there would never
// reach the parent's test result.
TEST_F(SceneLimits, RunningOutOfMemoryIsAnErrorNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit and the address sanitizer's shadow memory do not mix";
#else
    // 300,000 bare objects: under 5 MB of text, read well within the limit,
    // far more than 64 MB once built into objects.
    std::string text = R"({ "format": 1, "name": "Many", "objects": [)";
    for (int i = 0; i < 300000; ++i) text += std::string(i ? "," : "") + R"({ "id": "o)" + std::to_string(i) + R"(" })";
    text += "] }";
    // The text is built before the fork, so it is already part of the child's address space when
    // the cap is worked out, and the 64 MB are left for loading.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // In a child, so that the limit binds nothing else.
        const rlim_t limit = addressSpaceBytes() + (64u << 20);
        rlimit lim{limit, limit};
        // _exit ends the child at once, without the exit handlers and stream flushes it inherited
        // from the parent. It also keeps the child from returning into the test runner.
        if (setrlimit(RLIMIT_AS, &lim) != 0) _exit(4);
        try {
            SceneLoadResult r = loadSceneText(text, "Many.json", schemas);
            // Success means that the load came back with a failed result and at least one error to
            // show for it.
            _exit(!r.ok() && !r.errors.empty() ? 0 : 3);
        } catch (...) {
            _exit(5);  // what would have ended the game
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status, so this has to hold before WEXITSTATUS below
    // means anything.
    ASSERT_TRUE(WIFEXITED(status)) << "the load ended the process, signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: it loaded within the limit; 4: no limit could be set; 5: the loader threw";
#endif
}

}  // namespace
}  // namespace dusk::test
