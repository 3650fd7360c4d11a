#pragma once
// Runs `duskhouse run` in-process on small scene files written to a temporary
// content folder, or on the shipped content, and hands back the trace.
//
//     SceneFixture fx;
//     fx.addScene("Tiny", R"({ "format": 1, "name": "Tiny", "objects": [...] })");
//     RunResult r = fx.run("Tiny", "@2 click start\n@3 snapshot\n", {"--frames", "10"});
//     EXPECT_EQ(r.status, 0);
//     EXPECT_TRUE(r.has(R"({"f":2,"ev":"active","obj":"menu","value":false})"));
//     EXPECT_TRUE(r.inOrder({R"(...line a...)", R"(...line b...)"}));

#include <string>
#include <string_view>
#include <vector>

namespace dusk::test {

struct RunResult {
    int status = 0;
    std::string out;                 // standard output, less the trace
    std::string err;                 // standard error
    std::vector<std::string> trace;  // the trace, one JSON line each

    /// An exact trace line.
    bool has(std::string_view line) const;
    /// Index of the first exact line, or -1.
    int indexOf(std::string_view line) const;
    /// Every line given appears, in this order (others may come between).
    bool inOrder(const std::vector<std::string>& lines) const;
    /// Lines containing `fragment`.
    std::vector<std::string> grep(std::string_view fragment) const;
    /// The trace joined with newlines (for failure messages).
    std::string dump() const;
};

/// The duskhouse command line, in-process: args as after the program name.
/// `stdinText` feeds `--input -`.
RunResult runCli(const std::vector<std::string>& args, const std::string& stdinText = "");

/// The repository's content folder.
std::string contentDir();

/// A temporary content folder with scenes/ and prefabs/, removed afterwards.
class SceneFixture {
public:
    SceneFixture();
    ~SceneFixture();
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    const std::string& dir() const { return dir_; }
    /// Writes scenes/NAME.json.
    void addScene(const std::string& name, const std::string& json);
    /// Writes prefabs/NAME.json.
    void addPrefab(const std::string& name, const std::string& json);
    /// Writes any file under the folder; returns its path.
    std::string addFile(const std::string& relPath, const std::string& text);

    /// `run SCENE --content DIR --store :memory: --trace - --input FILE` plus `extra`.
    RunResult run(const std::string& scene, const std::string& input,
                  const std::vector<std::string>& extra = {}) const;

private:
    std::string dir_;
};

/// Like SceneFixture::run, on the shipped content.
RunResult runContent(const std::string& scene, const std::string& input,
                     const std::vector<std::string>& extra = {});

}  // namespace dusk::test
