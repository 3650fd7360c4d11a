// The key wallet, the chapter locks and the advert scripts, run headless on
// small scenes. A store file shared by several runs stands for restarts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "tests/support/harness.h"
#include "tests/support/snapshot_view.h"
#include "tests/support/trace_check.h"

namespace dusk::test {
namespace {

namespace fs = std::filesystem;

// Plays scenes from scripted input, where "@4 ad close" acts at frame 4, and checks the JSON trace
// lines that come out. Expected lines are built as text and matched literally, so the order of the
// JSON keys matters; payments vary, so their amounts are read back from the trace and carried into
// later expectations. The trace reports an advert's close one frame after the input that asked for
// it, and rewards are paid in that later frame. Fixture tests keep their store in a temporary
// folder, and passing the same path to several runs carries keys and flags from one to the next.
std::string f(int frame) { return "{\"f\":" + std::to_string(frame) + ","; }
std::string active(int frame, const std::string& obj, bool v) {
    return f(frame) + "\"ev\":\"active\",\"obj\":\"" + obj + "\",\"value\":" + (v ? "true" : "false") + "}";
}
std::string storeLine(int frame, const std::string& key, int value) {
    return f(frame) + "\"ev\":\"store\",\"key\":\"" + key + "\",\"value\":" + std::to_string(value) + "}";
}
// The value goes in unescaped, so this suits plain texts without quotes or backslashes.
std::string textLine(int frame, const std::string& obj, const std::string& value) {
    return f(frame) + "\"ev\":\"text\",\"obj\":\"" + obj + "\",\"value\":\"" + value + "\"}";
}


// A menu with a wallet and its label, a rewarded-video button with its five
// HUD objects, a free-keys button, a key pickup, and one chapter lock.
const char* kMenu = R"({ "format": 1, "name": "Menu", "objects": [
  { "id": "player", "tag": "Player", "position": [0, 1, -6], "components": [ { "type": "CharacterBody" } ] },
  { "id": "label", "components": [ { "type": "Text", "text": "?" } ] },
  { "id": "wallet", "components": [ { "script": "MainKey", "fields": { "keyText": "label" } } ] },
  { "id": "hj", "active": false }, { "id": "hl", "active": false }, { "id": "hu", "active": false },
  { "id": "hp", "active": false }, { "id": "hr", "active": false },
  { "id": "ads", "components": [
      { "script": "KeyRewarded", "fields": { "appkey": "abcdef123456", "Key": "wallet",
        "joystick": "hj", "look": "hl", "jump": "hu", "paus": "hp", "run": "hr" } },
      { "script": "deneme", "fields": { "Key": "wallet" } } ] },
  { "id": "noPay", "components": [ { "script": "Rewarded", "fields": { "appkey": "abcdef123456" } } ] },
  { "id": "pickup", "position": [0, 1, 0], "components": [
      { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
      { "script": "destroy", "fields": { "Key": "pickupLook", "keys": "wallet" } } ] },
  { "id": "pickupLook" },
  { "id": "closed" }, { "id": "panel", "active": false },
  { "id": "playable", "active": false }, { "id": "locked" },
  { "id": "lock", "components": [ { "script": "LOCK", "fields": { "PanelOpened": "panel", "PanelClosed": "closed",
      "amountToBuy": PRICE, "Key": "wallet", "Button_Space": "playable", "Button_Before": "locked" } } ] }
] })";

// Fills in the template by replacing the first "LOCK" and the first "PRICE". The search is
// case-sensitive, so the ids "lock" and "locked" stay as they are; an upper-case LOCK placed
// earlier in the scene would be replaced instead. With "Openable2" and 10, the script becomes
// Openable2 and amountToBuy becomes 10.
std::string menuScene(const std::string& lockClass = "Openable", int price = 10) {
    std::string s = kMenu;
    s.replace(s.find("LOCK"), 4, lockClass);
    s.replace(s.find("PRICE"), 5, std::to_string(price));
    return s;
}

// Gives each test its own folder and a store path inside it. The file itself does not exist until
// a run or seed opens it, so a test that seeds nothing starts without keys.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "dusk-economy-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        store = (dir / "store.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult run(const SceneFixture& fx, const std::string& input, int frames = 12) {
        return fx.run("Menu", input, {"--frames", std::to_string(frames), "--store", store});
    }
    // Writes the values straight into the store, without a game run. The handle closes on return,
    // which the following run needs, since a store that is held open is refused to others. A
    // failed ASSERT here leaves just this helper, not the calling test.
    void seed(const std::vector<std::pair<const char*, int>>& values) {
        engine::StoreOpenResult s = engine::Store::open(store);
        ASSERT_TRUE(s.ok()) << s.error;
        for (auto [k, v] : values) ASSERT_TRUE(s.store->set(k, v).ok());
    }

    fs::path dir;
    std::string store;
};

TEST_F(EconomyTest, KeysEarnedInOneRunAreThereInTheNextAndBuyAChapterThatStaysBought) {
    SceneFixture fx;
    fx.addScene("Menu", menuScene());

    // Run 1: a fresh store shows 0. A rewarded video closed as the player
    // would pays in the next frame and shows the HUD again; the free-keys
    // button and the pickup add more.
    RunResult r1 = run(fx, "@2 call ads KeyRewarded rewarded\n@4 ad close\n@7 call ads deneme Get\n"
                           "@9 put player 0 1 0\n");
    ASSERT_EQ(r1.status, 0) << r1.err;
    EXPECT_TRUE(r1.has(textLine(0, "label", "0"))) << r1.dump();
    // The close typed at frame 4 is reported at frame 5, and the script initialises its advert
    // unit again in that same frame. The trace masks all but the last four characters of the app
    // key: twelve characters become eight stars and 3456.
    EXPECT_TRUE(r1.inOrder({f(2) + R"("ev":"ads","op":"showRewardedVideo"})", f(5) + R"("ev":"ads","event":"rewardedVideoClosed"})",
                            f(5) + R"("ev":"ads","op":"initAdUnits","appKey":"********3456","units":["rewardedvideo"]})",
                            f(5) + R"("ev":"ads","op":"trackNetworkState","on":true})"}))
        << r1.dump();
    const std::vector<std::string> paid = r1.grep(f(5) + "\"ev\":\"store\",\"key\":\"keysAmount\"");
    ASSERT_EQ(paid.size(), 1u) << r1.dump();
    // The line ends in "value":N}, so the number starts after the last colon and atoi stops at the
    // brace.
    const int afterAdvert = std::atoi(paid[0].c_str() + paid[0].rfind(':') + 1);
    EXPECT_TRUE(r1.inOrder({paid[0], active(5, "hj", true), active(5, "hl", true), active(5, "hu", true),
                            active(5, "hp", true), active(5, "hr", true), textLine(5, "label", std::to_string(afterAdvert))}))
        << r1.dump();
    const std::vector<std::string> stores = r1.grep("\"ev\":\"store\"");
    // One write for each source of keys: the advert at frame 5, the Get button at 7 and the pickup
    // at 9. Each line carries the new total, not the amount added, so the pickup's single key
    // shows as afterGet + 1.
    ASSERT_EQ(stores.size(), 3u) << r1.dump();
    const int afterGet = std::atoi(stores[1].c_str() + stores[1].rfind(':') + 1);
    EXPECT_EQ(stores[2], storeLine(9, "keysAmount", afterGet + 1));
    EXPECT_TRUE(r1.has(f(9) + R"("ev":"destroy","obj":"pickupLook"})")) << r1.dump();
    const int total = afterGet + 1;
    ASSERT_GE(total, 5 + 1 + 1);  // the advert pays at least 5, the button at least 1
    // Nothing was bought: the scene's locked state stands.
    EXPECT_TRUE(r1.grep("\"obj\":\"playable\"").empty()) << r1.dump();

    // Run 2 starts with what run 1 stored, and buys the chapter.
    RunResult r2 = run(fx, "@2 call lock Openable Click\n@3 call lock Openable Yes\n");
    ASSERT_EQ(r2.status, 0) << r2.err;
    EXPECT_TRUE(r2.has(textLine(0, "label", std::to_string(total)))) << r2.dump();
    // Click swaps the closed view for the panel. Yes swaps them back, shows the chapter, and only
    // then writes the reduced amount, the flag and the label, all within frame 3.
    EXPECT_TRUE(r2.inOrder({active(2, "closed", false), active(2, "panel", true), active(3, "closed", true),
                            active(3, "panel", false), active(3, "playable", true), active(3, "locked", false),
                            storeLine(3, "keysAmount", total - 10), storeLine(3, "free", 1),
                            textLine(3, "label", std::to_string(total - 10))}))
        << r2.dump();

    // Run 3: bought for good, shown from the first frame, and nothing spent.
    RunResult r3 = run(fx, "@1 snapshot\n");
    ASSERT_EQ(r3.status, 0) << r3.err;
    EXPECT_TRUE(r3.inOrder({active(0, "playable", true), active(0, "locked", false)})) << r3.dump();
    // Showing a bought chapter reads the flag and writes nothing, so a restart cannot charge for
    // it again.
    EXPECT_TRUE(r3.grep("\"ev\":\"store\"").empty()) << r3.dump();
    // The closing brace right after the amount makes this match the whole store: the flag and the
    // key count, with no other entry.
    EXPECT_NE(snapshotAt(r3, 1).find("\"store\":{\"free\":1,\"keysAmount\":" + std::to_string(total - 10) + "}"),
              std::string::npos)
        << snapshotAt(r3, 1);
    EXPECT_TRUE(r3.grep("\"ev\":\"error\"").empty()) << r3.dump();
}

TEST_F(EconomyTest, EachLockBuysWithAtLeastItsPriceUnderItsOwnFlag) {
    struct Case {
        const char* cls;
        const char* flag;
        int keys;
        bool bought;
    };
    // The rows sit on both sides of the price of 10: exactly enough, one short, enough for two
    // purchases, and nothing at all. Each class is paired with the flag it must write.
    const Case cases[] = {
        {"Openable", "free", 10, true},  // exactly the price leaves 0
        {"Openable1", "SaveNeighborHouse", 9, false},
        {"Openable2", "TheMurderer", 25, true},
        {"Openable3", "TheEnd", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The path is shared by all rows, so the previous row's flag and keys must go before
        // seeding.
        fs::remove(store);
        seed({{"keysAmount", c.keys}});
        SceneFixture fx;
        fx.addScene("Menu", menuScene(c.cls, 10));
        const std::string call = std::string(" call lock ") + c.cls;
        RunResult r = run(fx, "@2" + call + " Click\n@3" + call + " Yes\n@4" + call + " Yes\n@5 snapshot\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string snap = snapshotAt(r, 5);
        if (c.bought) {
            EXPECT_TRUE(r.inOrder({storeLine(3, "keysAmount", c.keys - 10), storeLine(3, c.flag, 1)})) << r.dump();
            // The panel is closed, so the second Yes spends again only if it can.
            EXPECT_EQ(r.grep("\"ev\":\"store\"").size(), c.keys >= 20 ? 4u : 2u) << r.dump();
        } else {
            // Too few keys: the confirmation panel stays open and nothing is spent.
            EXPECT_TRUE(r.grep("\"ev\":\"store\"").empty()) << r.dump();
            // Frame 3 is the first Yes. The comma at the end of f(3) keeps it from matching frames
            // such as 30.
            EXPECT_TRUE(r.grep(f(3)).empty()) << r.dump();
            EXPECT_NE(objectIn(snap, "panel").find("\"active\":true"), std::string::npos) << snap;
            EXPECT_NE(objectIn(snap, "locked").find("\"active\":true"), std::string::npos) << snap;
        }
    }
}

TEST_F(EconomyTest, OnlyAFlagOfExactlyOneCountsAsBought) {
    for (int flag : {0, 2, -1, 1}) {
        SCOPED_TRACE(flag);
        fs::remove(store);
        seed({{"free", flag}});
        SceneFixture fx;
        fx.addScene("Menu", menuScene());
        RunResult r = run(fx, "", 3);
        ASSERT_EQ(r.status, 0) << r.err;
        // Comparing the two truth values checks both directions: the chapter must show for 1 and
        // must stay hidden for 0, 2 and -1.
        EXPECT_EQ(r.has(active(0, "playable", true)), flag == 1) << r.dump();
    }
}

TEST_F(EconomyTest, EveryLiveKeyRewardedPaysOnEveryCloseWhicheverButtonStartedIt) {
    // A second wallet-paying script, and the video started by the one that
    // pays nothing: both KeyRewarded scripts pay once per close.
    std::string scene = menuScene();
    // Replacing zero characters inserts the new object in front of noPay; the inserted text ends
    // with a comma so that the scene stays valid JSON.
    scene.replace(scene.find(R"({ "id": "noPay")"), 0,
                  R"({ "id": "ads2", "components": [ { "script": "KeyRewarded", "fields": { "appkey": "k2", "Key": "wallet",
                     "joystick": "hj", "look": "hl", "jump": "hu", "paus": "hp", "run": "hr" } } ] },
                  )");
    SceneFixture fx;
    fx.addScene("Menu", scene);
    RunResult r = run(fx, "@2 call noPay Rewarded rewarded\n@3 ad close\n@5 call ads KeyRewarded rewarded\n@6 ad close\n"
                          "@7 ad close\n", 12);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> stores = r.grep("\"ev\":\"store\"");
    // Two closes that end a video, times two KeyRewarded scripts. The first two lines belong to
    // frame 4 and the other two to frame 7, each one frame after its "ad close".
    ASSERT_EQ(stores.size(), 4u) << r.dump();  // the extra close, with nothing showing, pays nothing
    int prev = 0;
    for (size_t i = 0; i < stores.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stores[i].rfind(f(i < 2 ? 4 : 7), 0), 0u) << stores[i];
        const int now = std::atoi(stores[i].c_str() + stores[i].rfind(':') + 1);
        // Both scripts pay into the same wallet, so a payment is the difference between
        // neighbouring totals: 0, 8, 15 would mean payments of 8 and 7.
        EXPECT_GE(now - prev, 5);
        EXPECT_LE(now - prev, 19);
        prev = now;
    }
    // Rewarded initialises again too, and only once per close.
    EXPECT_EQ(r.grep(f(4) + R"("ev":"ads","op":"initAdUnits")").size(), 3u) << r.dump();
}

TEST_F(EconomyTest, PaymentsStayWithinFiveToNineteenAndOneToNine) {
    SceneFixture fx;
    fx.addScene("Menu", menuScene());
    std::string input;
    for (int i = 0; i < 40; ++i) {
        // Videos start at frames 2, 4, up to 80 and are closed one frame later, so each close is
        // reported in the frame where the next video starts. The last reward falls at frame 82,
        // clear of the Get calls at 90 to 129.
        input += "@" + std::to_string(2 + 2 * i) + " call ads KeyRewarded rewarded\n";
        input += "@" + std::to_string(3 + 2 * i) + " ad close\n";
    }
    for (int i = 0; i < 40; ++i) input += "@" + std::to_string(90 + i) + " call ads deneme Get\n";
    // SQLite's ":memory:" store starts empty and leaves no file, so the first difference is
    // measured from 0.
    RunResult r = fx.run("Menu", input, {"--frames", "132", "--store", ":memory:"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> stores = r.grep("\"ev\":\"store\"");
    ASSERT_EQ(stores.size(), 80u);
    // The lows start above and the highs below what a payment may be, so the first payment of each
    // kind replaces both.
    int prev = 0, lowAd = 99, highAd = 0, lowGet = 99, highGet = 0;
    for (size_t i = 0; i < stores.size(); ++i) {
        const int now = std::atoi(stores[i].c_str() + stores[i].rfind(':') + 1);
        const int step = now - prev;
        prev = now;
        // The adverts all finish before the first Get, so the index alone tells the kinds apart:
        // the first 40 writes are adverts, the rest Gets.
        int& lo = i < 40 ? lowAd : lowGet;
        int& hi = i < 40 ? highAd : highGet;
        lo = std::min(lo, step);
        hi = std::max(hi, step);
    }
    EXPECT_GE(lowAd, 5);
    EXPECT_LE(highAd, 19);
    EXPECT_GE(lowGet, 1);
    EXPECT_LE(highGet, 9);
    EXPECT_GT(highAd - lowAd, 5);  // a real spread, not one value
}

TEST_F(EconomyTest, TheMenusAdvertKeysAndABoughtChapterAreThereAfterARestart) {
    // Run 1: one rewarded video from the menu's key button, closed as a player would.
    RunResult r1 = runContent("MainMenu", "@2 click btn_keysAdvert\n@4 ad close\n", {"--frames", "8", "--store", store});
    ASSERT_EQ(r1.status, 0) << r1.err;
    const std::vector<std::string> paid = r1.grep("\"ev\":\"store\",\"key\":\"keysAmount\"");
    ASSERT_EQ(paid.size(), 1u) << r1.dump();
    EXPECT_EQ(paid[0].rfind(f(5), 0), 0u) << paid[0];
    const int keys = std::atoi(paid[0].c_str() + paid[0].rfind(':') + 1);
    EXPECT_TRUE(r1.has(textLine(5, "keyCounter", std::to_string(keys)))) << r1.dump();

    // Run 2 shows them, and buys Story 1 (20 keys): refused while there are
    // too few, with as many more adverts as it takes.
    std::string input = "@2 click btn_start\n@4 click btn_storyMode\n@6 click btn_story1_locked\n@7 click buyPanel_story1_yes\n";
    int frame = 7, have = keys;
    // Each round takes three frames: start the video, close it, then press Yes in the frame where
    // the reward arrives. Starting with 9 keys, the rounds press Yes at frames 10, 13 and 16,
    // while have counts 14, 19 and 24. It is a lower bound, since an advert may pay more than 5.
    while (have < 20) {
        frame += 1;
        input += "@" + std::to_string(frame) + " call adsManager KeyRewarded rewarded\n@" + std::to_string(frame + 1) +
                 " ad close\n";
        frame += 2;
        input += "@" + std::to_string(frame) + " click buyPanel_story1_yes\n";
        have += 5;  // at least
    }
    RunResult r2 = runContent("MainMenu", input, {"--frames", std::to_string(frame + 2), "--store", store});
    ASSERT_EQ(r2.status, 0) << r2.err;
    EXPECT_TRUE(r2.has(textLine(0, "keyCounter", std::to_string(keys)))) << r2.dump();
    if (keys < 20) {
        EXPECT_TRUE(r2.grep(f(7)).empty()) << r2.dump();  // refused: the panel stays, nothing spent
    }
    const std::vector<std::string> writes = r2.grep("\"ev\":\"store\"");
    ASSERT_GE(writes.size(), 2u) << r2.dump();
    EXPECT_EQ(writes.back(), storeLine(frame, "SaveNeighborHouse", 1));
    // A purchase writes the remaining amount just before the flag, so the line before the last
    // holds what is left. It is parsed because the adverts' payments are not known in advance.
    const std::string& spent = writes[writes.size() - 2];
    EXPECT_EQ(spent.rfind(f(frame), 0), 0u) << r2.dump();
    const int left = std::atoi(spent.c_str() + spent.rfind(':') + 1);
    EXPECT_GE(left, 0);
    EXPECT_TRUE(r2.inOrder({active(frame, "btn_story1", true), active(frame, "btn_story1_locked", false)})) << r2.dump();

    // Run 3: bought and counted from the first frame.
    RunResult r3 = runContent("MainMenu", "", {"--frames", "2", "--store", store});
    ASSERT_EQ(r3.status, 0) << r3.err;
    EXPECT_TRUE(r3.has(textLine(0, "keyCounter", std::to_string(left)))) << r3.dump();
    EXPECT_TRUE(r3.inOrder({active(0, "btn_story1", true), active(0, "btn_story1_locked", false)})) << r3.dump();
    EXPECT_TRUE(r3.grep("\"ev\":\"error\"").empty()) << r3.dump();
    EXPECT_EQ(checkTrace(r3.trace), std::vector<std::string>{});
}

TEST(EconomyAdverts, BannerAtStartPauseToTheSdkAndInterstitialsAfterTheSetNumberOfDeaths) {
    SceneFixture fx;
    // The fields form a chain: respawn reports a death to the counter on ads, and the counter asks
    // the Interstitial on that same object to show after every third one.
    fx.addScene("Ads", R"({ "format": 1, "name": "Ads", "objects": [
      { "id": "player", "tag": "Player", "position": [0, 1, -6], "components": [ { "type": "CharacterBody" } ] },
      { "id": "start", "components": [ { "script": "Initializeads", "fields": { "appKey": "key-0042" } } ] },
      { "id": "ads", "components": [ { "script": "Interstitial" },
          { "script": "FiveIntersitial", "fields": { "yourNumber": 3, "inter": "ads" } } ] },
      { "id": "back", "position": [0, 1, -6] },
      { "id": "kill", "position": [0, 1, 0], "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "trigger": true },
          { "script": "respawn", "fields": { "Player": "player", "RespawnPoint": "back", "count": "ads" } } ] }
    ] })");
    std::string input = "@1 app pause\n@2 app resume\n";
    // The deaths fall at frames 10, 20, up to 60. Each put enters the kill volume afresh because
    // the respawn has returned the player to z -6, outside the box that spans z -1 to 1.
    for (int d = 0; d < 6; ++d) input += "@" + std::to_string(10 + 10 * d) + " put player 0 1 0\n";
    input += "@45 ad close\n@46 call ads Interstitial interstitialplay\n@80 ad close\n";
    RunResult r = fx.run("Ads", input, {"--frames", "90"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.inOrder({f(0) + R"("ev":"ads","op":"init","appKey":"****0042"})",
                           f(0) + R"("ev":"ads","op":"loadBanner","size":"standard","position":"top"})",
                           f(0) + R"("ev":"ads","op":"loadInterstitial"})",
                           f(1) + R"("ev":"ads","op":"onApplicationPause","paused":true})",
                           f(2) + R"("ev":"ads","op":"onApplicationPause","paused":false})"}))
        << r.dump();
    // The third and the sixth death bring an interstitial in the next frame.
    EXPECT_EQ(r.grep("\"msg\":\"ads shown\""),
              (std::vector<std::string>{f(31) + R"("ev":"log","msg":"ads shown"})", f(61) + R"("ev":"log","msg":"ads shown"})"}));
    // The direct call at frame 46 shows an interstitial without the "ads shown" log, which
    // accompanies the counter's own requests. That advert is still up when the sixth death asks
    // for another at 61, as the next close is typed at frame 80; the request is traced all the
    // same. Each close is followed by a new load in the same frame.
    EXPECT_TRUE(r.inOrder({f(31) + R"("ev":"ads","op":"showInterstitial"})", f(46) + R"("ev":"ads","event":"interstitialClosed"})",
                           f(46) + R"("ev":"ads","op":"loadInterstitial"})", f(46) + R"("ev":"ads","op":"showInterstitial"})",
                           f(61) + R"("ev":"ads","op":"showInterstitial"})", f(81) + R"("ev":"ads","event":"interstitialClosed"})",
                           f(81) + R"("ev":"ads","op":"loadInterstitial"})"}))
        << r.dump();
    EXPECT_TRUE(r.grep("\"ev\":\"error\"").empty()) << r.dump();
}

}  // namespace
}  // namespace dusk::test
