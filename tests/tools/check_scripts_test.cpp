// tools/check_scripts.py on small script trees: a sound tree passes, and each
// way of breaking the layout is reported at the file that breaks it.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Tree = std::map<std::string, std::string>;  // path -> text; "" removes it

// Text for the two app files of the sound tree. The "never called" case keeps these declarations
// but swaps in a call list without registerBetaScripts.
const std::string kDecl =
    "void registerAlphaScripts(engine::Registry& registry);\n"
    "void registerBetaScripts(engine::Registry& registry);\n";
const std::string kCall = "    registerAlphaScripts(r);\n    registerBetaScripts(r);\n";

// A tree the checker must accept, including the harder layouts. The classes menu and Menu differ
// only in letter case, so their files carry _lower and _upper; Zamanlayıcı lives in a file with a
// plain ASCII name; and beta/watcher.cpp may include alpha/foo_bar.h because watcher.h holds a
// Ref<FooBar>. Each broken case starts from this tree.
Tree soundTree() {
    return {
        {"app/game_scripts.h", kDecl},
        {"app/game_scripts.cpp", kCall},
        {"alpha/scripts.cpp",
         "#include \"engine/script/registry.h\"\n#include \"alpha/foo_bar.h\"\n"
         "void registerAlphaScripts(engine::Registry& r) {\n"
         "    r.add<FooBar>(\"FooBar\");\n    r.add<menu>(\"menu\");\n    r.add<Menu>(\"Menu\");\n"
         "    r.add<Zamanlayıcı>(\"Zamanlayıcı\");\n}\n"},
        {"alpha/foo_bar.h", "#include \"platform/script.h\"\nclass FooBar : public dusk::Script {};\n"},
        {"alpha/foo_bar.cpp", "#include \"alpha/foo_bar.h\"\n#include \"alpha/shared_step.h\"\n"},
        {"alpha/shared_step.h", "inline int step() { return 1; }\n"},
        {"alpha/menu_lower.h", "class menu final : public dusk::Script {};\n"},
        {"alpha/menu_upper.h", "class Menu : public dusk::Script {};\n"},
        {"alpha/zamanlayici.h", "class Zamanlayıcı : public dusk::Script {};\n"},
        {"beta/scripts.cpp",
         "#include \"beta/watcher.h\"\nvoid registerBetaScripts(engine::Registry& r) {\n"
         "    r.add<Watcher>(\"Watcher\");\n}\n"},
        {"beta/watcher.h", "class FooBar;\nclass Watcher : public dusk::Script {\n    dusk::Ref<FooBar> watched;\n};\n"},
        {"beta/watcher.cpp", "#include \"beta/watcher.h\"\n#include \"alpha/foo_bar.h\"\n"},
    };
}

struct Outcome {
    int status = 0;
    std::string report;
};

// Writes the tree to a folder of its own, runs the Python checker on it as a child process, and
// returns the exit status with everything it printed.
Outcome runCheck(const Tree& tree) {
    static std::atomic<int> counter{0};
    const fs::path root = fs::temp_directory_path() /
                          ("duskhouse-layout-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    for (const auto& [path, text] : tree) {
        // An empty text leaves the file out, which is how a case removes a file from the sound
        // tree.
        if (text.empty()) continue;
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << text;
    }
    // Standard error is merged into the pipe, so a Python traceback lands in the report and shows
    // up in the failure message. The single quotes keep paths with spaces in one piece.
    const std::string cmd = "python3 '" + std::string(DUSK_SOURCE_DIR) + "/tools/check_scripts.py' --root '" +
                            root.string() + "' 2>&1";
    Outcome o;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        // Lines longer than the buffer arrive in pieces and are joined again by appending. Reading
        // to the end before pclose keeps the child from blocking on a full pipe.
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) o.report += buf;
        const int st = ::pclose(p);
        // pclose returns a wait status, not the exit code: an exit with 1 is usually 256 there. A
        // child ended by a signal becomes -1, so it matches neither the 0 nor the 1 the tests
        // expect.
        o.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    } else {
        o.status = -1;
    }
    fs::remove_all(root);
    return o;
}

TEST(ScriptLayoutCheck, SoundTreePasses) {
    const Outcome o = runCheck(soundTree());
    EXPECT_EQ(o.status, 0) << o.report;
    // The report must be empty too, so a warning printed with status 0 also fails the test.
    EXPECT_EQ(o.report, "");
}

TEST(ScriptLayoutCheck, EachBreakIsReportedWhereItIs) {
    // One way to break the layout: change is laid over the sound tree, and expected is the message
    // that must result.
    struct Case {
        const char* what;
        Tree change;
        std::string expected;  // a line of the report
    };
    const Case cases[] = {
        {"class in a file named after something else",
         {{"alpha/foo_bar.h", ""}, {"alpha/foo_bars.h", "class FooBar : public dusk::Script {};\n"}},
         "alpha/scripts.cpp: class \"FooBar\" has no file named after it (alpha/foo_bar.h)"},
        {"two classes in one file",
         {{"alpha/foo_bar.h", "class FooBar : public dusk::Script {};\nclass Menu : public dusk::Script {};\n"}},
         "alpha/foo_bar.h: defines FooBar, Menu: one script class a file"},
        {"file named after the class but holding another",
         {{"alpha/foo_bar.h", "class FooBar;\nclass Other : public dusk::Script {};\n"}},
         "alpha/foo_bar.h: does not define FooBar, registered as \"FooBar\""},
        {"letter-case twin without its suffix",
         {{"alpha/menu_lower.h", ""}, {"alpha/menu.h", "class menu : public dusk::Script {};\n"}},
         "alpha/scripts.cpp: class \"menu\" has no file named after it (alpha/menu_lower.h)"},
        {"script including the engine",
         {{"alpha/foo_bar.cpp", "#include \"alpha/foo_bar.h\"\n#include \"engine/core/engine.h\"\n"}},
         "alpha/foo_bar.cpp: includes \"engine/core/engine.h\": script files see platform/ only (the list, "
         "scripts.cpp, sees the registry)"},
        {"another folder's header without a reference to its class",
         {{"beta/watcher.h", "class Watcher : public dusk::Script {};\n"}},
         "beta/watcher.cpp: includes \"alpha/foo_bar.h\", but no script here holds a Ref<> to a class it defines"},
        {"another folder's helper header",
         {{"beta/watcher.cpp", "#include \"beta/watcher.h\"\n#include \"alpha/shared_step.h\"\n"}},
         "beta/watcher.cpp: includes \"alpha/shared_step.h\", but no script here holds a Ref<> to a class it "
         "defines"},
        {"a folder's list never called",
         {{"app/game_scripts.cpp", "    registerAlphaScripts(r);\n"}},
         "app/game_scripts.cpp: does not call registerBetaScripts"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one break from leaking into the next.
        Tree tree = soundTree();
        // Replaces a file or adds a new one; renaming takes two entries, the old path with "" and
        // the new path with its text.
        for (const auto& [path, text] : c.change) tree[path] = text;
        const Outcome o = runCheck(tree);
        EXPECT_EQ(o.status, 1) << c.what << "\n" << o.report;
        // The added newline makes the message match through to the end of its line, so a longer
        // message with the same beginning does not count. Other lines may stand in the report, as
        // one break can lead to several messages.
        EXPECT_NE(o.report.find(c.expected + "\n"), std::string::npos) << c.what << "\n" << o.report;
    }
}

}  // namespace
