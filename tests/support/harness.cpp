/*
 * Runs the command line inside the test process and gathers its exit status, error text and trace
 * into a RunResult. SceneFixture::run and runContent each build an argument list and pass it to
 * runCli, which swaps "-" for files in a fresh folder, reads the trace back and then deletes the
 * folder. RunResult's queries are plain scans over those trace lines.
 */
#include "tests/support/harness.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/cli.h"

namespace dusk::test {

namespace fs = std::filesystem;

namespace {

// The process id keeps parallel test processes apart and the counter keeps calls within one
// process apart, as in "duskhouse-run-4242-0". Process ids get reused, so a folder left by an
// earlier process is cleared first.
std::string freshDir(const std::string& what) {
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("duskhouse-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string();
}

void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> readLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::ifstream in(p, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

bool RunResult::has(std::string_view line) const { return indexOf(line) >= 0; }

int RunResult::indexOf(std::string_view line) const {
    for (size_t i = 0; i < trace.size(); ++i)
        if (trace[i] == line) return static_cast<int>(i);
    return -1;
}

// One forward pass in which each match is used up, so a line wanted twice must occur twice: for
// the trace a, b, a the list {a, a} holds and {b, b} does not. An empty list holds.
bool RunResult::inOrder(const std::vector<std::string>& lines) const {
    size_t at = 0;
    for (const std::string& want : lines) {
        while (at < trace.size() && trace[at] != want) ++at;
        if (at == trace.size()) return false;
        ++at;
    }
    return true;
}

std::vector<std::string> RunResult::grep(std::string_view fragment) const {
    std::vector<std::string> out;
    for (const std::string& l : trace)
        if (l.find(fragment) != std::string::npos) out.push_back(l);
    return out;
}

std::string RunResult::dump() const {
    std::string s;
    for (const std::string& l : trace) s += l + "\n";
    return s + "stderr:\n" + err;
}

RunResult runCli(const std::vector<std::string>& argsIn, const std::string& stdinText) {
    // In-process: files stand in for standard input and for a trace on "-".
    std::string dir = freshDir("run");
    std::vector<std::string> args = argsIn;
    fs::path tracePath = fs::path(dir) / "trace.jsonl";
    bool traced = false;
    // Stopping one short of the end keeps args[i + 1] valid; a flag given last, without a value,
    // goes to the command line untouched.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--input" && args[i + 1] == "-") {
            writeFile(fs::path(dir) / "input.txt", stdinText);
            args[i + 1] = (fs::path(dir) / "input.txt").string();
        } else if (args[i] == "--trace") {
            if (args[i + 1] == "-") args[i + 1] = tracePath.string();
            else tracePath = args[i + 1];
            traced = true;
        }
    }
    RunResult r;
    std::ostringstream err;
    r.status = dusk::app::runCommandLine(args, err);
    r.err = err.str();
    // The trace may lie inside dir, so it has to be read before the folder goes.
    if (traced) r.trace = readLines(tracePath);
    fs::remove_all(dir);
    return r;
}

std::string contentDir() { return std::string(DUSK_SOURCE_DIR) + "/content"; }

SceneFixture::SceneFixture() : dir_(freshDir("content")) {
    fs::create_directories(fs::path(dir_) / "scenes");
    fs::create_directories(fs::path(dir_) / "prefabs");
}

SceneFixture::~SceneFixture() {
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

void SceneFixture::addScene(const std::string& name, const std::string& json) {
    writeFile(fs::path(dir_) / "scenes" / (name + ".json"), json);
}

void SceneFixture::addPrefab(const std::string& name, const std::string& json) {
    writeFile(fs::path(dir_) / "prefabs" / (name + ".json"), json);
}

std::string SceneFixture::addFile(const std::string& relPath, const std::string& text) {
    fs::path p = fs::path(dir_) / relPath;
    writeFile(p, text);
    return p.string();
}

RunResult SceneFixture::run(const std::string& scene, const std::string& input,
                            const std::vector<std::string>& extra) const {
    std::vector<std::string> args{"run", scene, "--content", dir_, "--store", ":memory:", "--trace", "-",
                                  "--input", "-"};
    // Extras go in before runCli scans the list, so an "--input" or "--trace" among them is
    // handled too.
    args.insert(args.end(), extra.begin(), extra.end());
    return runCli(args, input);
}

RunResult runContent(const std::string& scene, const std::string& input, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"run", scene, "--content", contentDir(), "--store", ":memory:", "--trace", "-",
                                  "--input", "-"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runCli(args, input);
}

}  // namespace dusk::test
