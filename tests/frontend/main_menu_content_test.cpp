// The shipped menu and sandbox level: every level button is reachable from
// the start screen and its loading panel takes the player into the level; the
// demo script's run is clean and repeats byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/store/store.h"
#include "tests/support/harness.h"
#include "tests/support/trace_check.h"

namespace dusk::test {
namespace {

// Plays the menu and the sandbox level with scripted clicks and compares the resulting trace with
// lines built here. The small helpers write the expected lines exactly as the trace prints them or
// pick lines and snapshots out of a run. Expected frames are derived from the frame of the click:
// a loading panel waits 30 frames, reports progress over three and is destroyed two frames after
// the scene has loaded.
std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }

// The value is printed as a bare JSON word, without quotes, and the closing brace makes this a
// complete line.
std::string active(int frame, const std::string& obj, bool value) {
    return f(frame) + "\"ev\":\"active\",\"obj\":\"" + obj + "\",\"value\":" + (value ? "true" : "false") + "}";
}

// The value goes in without escaping, so it must not contain a quote or backslash.
std::string text(int frame, const std::string& obj, const std::string& value) {
    return f(frame) + "\"ev\":\"text\",\"obj\":\"" + obj + "\",\"value\":\"" + value + "\"}";
}

// Used with the op "load" for the start of a load and "loaded" for its end; for an async load
// these fall in different frames.
std::string sceneLine(int frame, const char* op, const std::string& name, bool async) {
    return f(frame) + "\"ev\":\"scene\",\"op\":\"" + op + "\",\"name\":\"" + name + "\",\"async\":" +
           (async ? "true" : "false") + "}";
}

// The comma after the frame and the quote after the event close both, so neither can match just
// the beginning of a longer one.
std::vector<std::string> linesAt(const RunResult& r, int frame, const std::string& ev) {
    return r.grep(f(frame) + "\"ev\":\"" + ev + "\"");
}

// Tests the beginning of each line and returns the first match, or an empty string, in which no
// object is ever found.
std::string snapshotAt(const RunResult& r, int frame) {
    for (const std::string& l : r.trace)
        if (l.rfind(f(frame) + "\"ev\":\"snapshot\"", 0) == 0) return l;
    return {};
}

// The closing quote and comma keep "load1" from being found through "load1_bar".
bool hasObject(const std::string& snapshot, const std::string& id) {
    return snapshot.find("{\"id\":\"" + id + "\",") != std::string::npos;
}

// Gives an empty string when the file cannot be opened.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string demoScript() { return readFile(std::string(DUSK_SOURCE_DIR) + "/demo/menu_to_level.txt"); }

// One way from the start screen to a level. The panel's id is also the stem of its title and
// percent objects, as in load1_title and load1_percent.
struct LevelPath {
    std::vector<const char*> clicks;  // from the start screen, two frames apart
    const char* panel;
    const char* title;
};

TEST(ContentMainMenu, EveryLevelButtonLeadsThroughItsLoadingPanelIntoTheLevel) {
    const std::vector<LevelPath> paths = {
        {{"btn_start", "btn_storyMode", "btn_chapter1", "btn_day"}, "load1", "Day 1"},
        {{"btn_start", "btn_storyMode", "btn_chapter2", "btn_day1"}, "load1_a", "Day 2"},
        {{"btn_start", "btn_storyMode", "btn_chapter3", "btn_day2"}, "load1_s", "Day 3"},
        {{"btn_start", "btn_storyMode", "btn_chapter4", "btn_day3"}, "load1_b", "Day 4"},
        {{"btn_start", "btn_storyMode", "btn_chapter1", "btn_night"}, "load2", "Night 1"},
        {{"btn_start", "btn_storyMode", "btn_chapter2", "btn_night1"}, "load2_a", "Night 2"},
        {{"btn_start", "btn_storyMode", "btn_chapter3", "btn_night2"}, "load2_s", "Night 3"},
        {{"btn_start", "btn_storyMode", "btn_chapter4", "btn_night3"}, "load2_b", "Night 4"},
        {{"btn_start", "btn_parkourMode", "btn_space1"}, "load3_a", "Space 1"},
        {{"btn_start", "btn_parkourMode", "btn_space2"}, "load3_b", "Space 2"},
        {{"btn_start", "btn_parkourMode", "btn_space3"}, "load3_c", "Space 3"},
        {{"btn_start", "btn_parkourMode", "btn_space4"}, "load_3space", "Space 4"},
        {{"btn_start", "btn_storyMode", "btn_story1"}, "load4_a", "Story 1"},
        {{"btn_start", "btn_storyMode", "btn_story2"}, "load4_b", "Story 2"},
        {{"btn_start", "btn_storyMode", "btn_story3"}, "load4_s", "Story 3"},
    };
    // The space levels after the first and the story levels are bought with
    // keys: this player has bought them all.
    // A folder of its own: other checkouts run this test at the same time.
    std::string dir = (std::filesystem::path(::testing::TempDir()) / "dusk-menu-bought-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X characters in place, so dir must be a
    // writable string, and the store's path can only be built afterwards.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string storePath = dir + "/store.db";
    {
        // The inner scope destroys the store before the runs below are given the same file.
        engine::StoreOpenResult s = engine::Store::open(storePath);
        ASSERT_TRUE(s.ok()) << s.error;
        for (const char* flag : {"free", "SaveNeighborHouse", "TheMurderer", "TheEnd"})
            ASSERT_TRUE(s.store->set(flag, 1).ok());
    }
    // All paths share the one prepared store, and each gets a run of its own from the start
    // screen.
    for (const LevelPath& p : paths) {
        const std::string panel = p.panel;
        SCOPED_TRACE(panel);
        std::string input;
        int frame = 0;
        for (const char* b : p.clicks) {
            // The first click comes at frame 2, so a path of four buttons ends at frame 8 and one
            // of three at frame 6.
            frame += 2;
            input += "@" + std::to_string(frame) + " click " + b + "\n";
        }
        // The last click shows the panel, so a path of four buttons has shown = 8 and loadAt = 38.
        const int shown = frame, loadAt = shown + 30;  // 0.5 s delay
        // Six more frames cover the panel's end at loadAt + 4.
        RunResult r = runContent("MainMenu", input, {"--frames", std::to_string(loadAt + 6), "--store", storePath});
        ASSERT_EQ(r.status, 0) << r.err;
        // Each click lands on a shown button and changes something.
        for (int c = 2; c <= shown; c += 2) EXPECT_FALSE(linesAt(r, c, "active").empty()) << "frame " << c;
        EXPECT_TRUE(r.has(active(shown, panel, true))) << r.dump();
        EXPECT_TRUE(r.has(active(shown, "keyCounter", false))) << r.dump();
        EXPECT_TRUE(r.has(text(shown, panel + "_title", p.title))) << r.dump();
        // Compares the full list of percent lines, so a repeated, missing or extra step fails.
        // Progress moves by a third per frame, with the text rounded to one decimal.
        EXPECT_EQ(r.grep("\"obj\":\"" + panel + "_percent\""),
                  (std::vector<std::string>{text(loadAt, panel + "_percent", "33.3%"),
                                            text(loadAt + 1, panel + "_percent", "66.7%"),
                                            text(loadAt + 2, panel + "_percent", "100.0%")}))
            << r.dump();
        // The first day and night levels, the first two story levels and the
        // first two space levels have their own scenes; the other buttons lead
        // to the sandbox for now.
        const std::string level = panel == "load1"     ? "DayHouse"
                                  : panel == "load4_a" ? "Story1"
                                  : panel == "load3_a" ? "Parkour1"
                                  : panel == "load3_b" ? "Parkour2"
                                  : panel == "load2"   ? "NightHouse"
                                  : panel == "load4_b" ? "Story2"
                                                       : "Sandbox";
        // The scene is reported loaded in the frame that shows 100.0%, and the panel outlives it
        // by two frames, so it must survive the change of scene.
        EXPECT_TRUE(r.inOrder({sceneLine(loadAt, "load", level, true), sceneLine(loadAt + 2, "loaded", level, true),
                               f(loadAt + 4) + "\"ev\":\"destroy\",\"obj\":\"" + panel + "\"}"}))
            << r.dump();
        EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    }
    std::filesystem::remove_all(dir);
}

TEST(ContentMainMenu, BackButtonsOptionsStorePageAndQuit) {
    // An empty list of changes is a check too: it says that the click switches no object on or
    // off.
    struct Step {
        const char* click;
        std::vector<std::pair<const char*, bool>> changes;  // active lines of that frame, in order
    };
    // The steps form one walk, each starting on the page the previous one left open. A step put in
    // or taken out changes what the later clicks can reach and shifts their frames.
    const std::vector<Step> steps = {
        {"btn_options", {{"menuday", false}, {"options", true}}},
        {"btn_optionsBack", {{"menuday", true}, {"options", false}}},
        {"btn_store", {}},
        {"btn_start", {{"menuday", false}, {"select", true}}},
        {"btn_storyMode", {{"storyPage", true}, {"modePage", false}}},
        {"btn_chapter2", {{"select_2", true}, {"chapterList", false}}},
        {"btn_select_2_back", {{"chapterList", true}, {"select_2", false}}},
        {"btn_storyBack", {{"storyPage", false}, {"modePage", true}}},
        {"btn_parkourMode", {{"parkourPage", true}, {"modePage", false}}},
        {"btn_parkourBack", {{"parkourPage", false}, {"modePage", true}}},
        {"btn_modeBack", {{"select", false}, {"menuday", true}}},
        {"btn_quit", {}},
    };
    std::string input;
    // Step i clicks at frame 2i + 2, so the first of the twelve is at 2 and the last, the quit
    // button, at 24.
    for (size_t i = 0; i < steps.size(); ++i)
        input += "@" + std::to_string(2 * i + 2) + " click " + steps[i].click + "\n";
    // This click comes after the quit and must leave no mark; the 60 frames would leave room for
    // it if the run went on.
    RunResult r = runContent("MainMenu", input + "@40 click btn_start\n", {"--frames", "60"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].click);
        const int frame = static_cast<int>(2 * i + 2);
        std::vector<std::string> want;
        for (const auto& [obj, value] : steps[i].changes) want.push_back(active(frame, obj, value));
        // The whole list is compared in order, so an extra change fails as well as a missing one.
        EXPECT_EQ(linesAt(r, frame, "active"), want) << r.dump();
    }
    // Frame 6 belongs to the third step, the store button, whose effect is this line and no change
    // of objects.
    EXPECT_TRUE(r.has(f(6) + R"("ev":"url","address":"market://details?id=com.duskhouse.game"})")) << r.dump();
    // Quit has to be the very last line, which shows that the run ended at frame 24 and not at its
    // frame limit.
    EXPECT_EQ(r.trace.back(), f(24) + "\"ev\":\"quit\"}") << r.dump();
}

TEST(ContentMainMenu, DemoGoesFromTheStartScreenIntoTheLevel) {
    RunResult r = runContent("MainMenu", demoScript());
    ASSERT_EQ(r.status, 0) << r.err;
    // The demo clicks at frames 10, 20, 30 and 40. From the last one follow the load at 40 + 30 =
    // 70, its end at 72 and the panel's removal at 74.
    EXPECT_TRUE(r.inOrder({
        sceneLine(0, "loaded", "MainMenu", false),
        f(0) + R"("ev":"cursor","lock":"confined","visible":true,"by":"engine"})",
        text(0, "versionLabel", "Version 2.6"),
        active(10, "menuday", false), active(10, "select", true),
        active(20, "storyPage", true), active(20, "modePage", false),
        active(30, "select_1", true), active(30, "chapterList", false),
        active(40, "select", false), active(40, "select_1", false), active(40, "load1", true),
        text(40, "load1_title", "Day 1"), f(40) + R"("ev":"anim","obj":"load1","play":"anim1"})",
        active(40, "keyCounter", false),
        sceneLine(70, "load", "DayHouse", true),
        text(70, "load1_percent", "33.3%"), text(71, "load1_percent", "66.7%"), text(72, "load1_percent", "100.0%"),
        sceneLine(72, "loaded", "DayHouse", true),
        f(74) + R"("ev":"destroy","obj":"load1"})",
    })) << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();

    // Frame 80 is six frames after the panel went, so the snapshot should hold the level alone.
    const std::string snap = snapshotAt(r, 80);
    ASSERT_FALSE(snap.empty()) << r.dump();
    for (const char* id : {"houseFloor", "player", "player/cam", "dayHouseMenuBtn", "dayHouseLoadMenu"})
        EXPECT_TRUE(hasObject(snap, id)) << id << "\n" << snap;
    // The menu's objects must be gone along with the panel and its bar, since the panel lived on
    // for a while after the load.
    for (const char* id : {"menuday", "menuController", "load1", "load1_bar"})
        EXPECT_FALSE(hasObject(snap, id)) << id << "\n" << snap;
    // The whole script is done well within 300 frames.
    std::istringstream lines(demoScript());
    for (std::string l; std::getline(lines, l);) {
        // Only lines that begin with @ carry a frame number; others are passed over, and stoi
        // would throw on text without digits.
        if (l.rfind('@', 0) == 0) {
            // Drops the @ and lets stoi stop at the space after the number.
            EXPECT_LT(std::stoi(l.substr(1)), 300) << l;
        }
    }
}

TEST(ContentMainMenu, DemoTraceIsCleanAndRepeats) {
    const std::string input = demoScript();
    RunResult a = runContent("MainMenu", input);
    // The script is read once and played twice, so a difference between the traces can only come
    // from the runs.
    RunResult b = runContent("MainMenu", input);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.trace, b.trace);

    EXPECT_EQ(checkTrace(a.trace), std::vector<std::string>{});
}

TEST(ContentMainMenu, CheckFindsNoErrorsOrWarnings) {
    // No scene file is named here, only the content folder.
    RunResult r = runCli({"check", "--content", contentDir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
}

TEST(ContentSandbox, MenuButtonLoadsTheMainMenuBack) {
    // Frames count from 0, so 46 frames just reach the snapshot at 45.
    RunResult r = runContent("Sandbox", "@5 click btn_menu\n@45 snapshot\n", {"--frames", "46"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The same delay as in the menu applies on the way back: the click at 5 gives the load at 35,
    // its end at 37 and the panel's removal at 39.
    EXPECT_TRUE(r.inOrder({sceneLine(0, "loaded", "Sandbox", false), active(5, "load_menu", true),
                           text(5, "load_menu_title", "Main Menu"), active(5, "hud", false),
                           sceneLine(35, "load", "MainMenu", true), text(37, "load_menu_percent", "100.0%"),
                           sceneLine(37, "loaded", "MainMenu", true), f(39) + R"("ev":"destroy","obj":"load_menu"})"}))
        << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
    const std::string snap = snapshotAt(r, 45);
    EXPECT_TRUE(hasObject(snap, "menuday")) << snap;
    // An object of the sandbox that was still present would mean the old scene had not been
    // unloaded.
    EXPECT_FALSE(hasObject(snap, "floor")) << snap;
    EXPECT_FALSE(hasObject(snap, "load_menu")) << snap;
}

}  // namespace
}  // namespace dusk::test
