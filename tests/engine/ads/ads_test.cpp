// The advertising substitute: the `ads` lines of the game's calls, the masked
// application key, what can be on screen, and when and to whom its events are
// delivered.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_scripts.h"
#include "engine/ads/ads_model.h"
#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "engine/trace/trace.h"
#include "platform/ads.h"
#include "platform/services.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/support/harness.h"

namespace dusk::test {
namespace {

using engine::ads::AdKind;

/// Subscribes to every advertising event when it starts (unless `listen` is
/// off) and logs each delivery with its tag.
class AdProbe : public dusk::Script {
public:
    std::string tag;
    bool listen = true;
    dusk::Template templ;

    void start() {
        if (listen) Listen();
    }
    // Adds three subscriptions for this instance, a number the slot test counts on. It is also an
    // action, so that a test can subscribe a probe later than its start.
    void Listen() {
        dusk::Ads::interstitialClosed.subscribe(this, &AdProbe::interstitialClosed);
        dusk::Ads::rewardedVideoClosed.subscribe(this, &AdProbe::rewardedVideoClosed);
        dusk::Ads::rewardedVideoAvailabilityChanged.subscribe(this, &AdProbe::availabilityChanged);
    }
    void Spawn() { dusk::Objects::instantiate(templ, {0, 0, 0}, dusk::Quat{}); }

    static constexpr auto fields = std::tuple{
        dusk::field<&AdProbe::tag>("tag"),
        dusk::field<&AdProbe::listen>("listen"),
        dusk::field<&AdProbe::templ>("templ"),
    };
    static constexpr auto actions = std::tuple{
        dusk::action<&AdProbe::Listen>("Listen"),
        dusk::action<&AdProbe::Spawn>("Spawn"),
    };

private:
    void interstitialClosed() { dusk::Log::write(tag + " interstitialClosed"); }
    void rewardedVideoClosed() { dusk::Log::write(tag + " rewardedVideoClosed"); }
    // Logs the reported value beside what the query returns during delivery, which shows whether
    // the flag had already changed when the handlers ran.
    void availabilityChanged(bool available) {
        dusk::Log::write(tag + " available " + (available ? "true" : "false") + " reads " +
                         (dusk::Ads::isRewardedVideoAvailable() ? "true" : "false"));
    }
};

// The rest argument holds the remaining JSON members without the closing brace. Lines are compared
// whole, so the order of the keys matters.
std::string adsLine(int64_t f, const std::string& rest) {
    return R"({"f":)" + std::to_string(f) + R"(,"ev":"ads",)" + rest + "}";
}
std::string logLine(int64_t f, const std::string& msg) {
    return R"({"f":)" + std::to_string(f) + R"(,"ev":"log","msg":")" + msg + R"("})";
}

// Runs an engine inside the test's own process, so that a test can call dusk::Ads and the engine's
// input methods in the middle of a frame. The engine pointer is null until open() has built it.
struct AdsRun : ::testing::Test {
    engine::Registry registry;
    MemorySceneSource scenes{registry};
    std::unique_ptr<engine::Store> store;
    engine::TraceSink trace = engine::TraceSink::memory();
    std::unique_ptr<engine::Engine> engine;

    AdsRun() {
        // The probe has to go in before the game's scripts, because registering those finishes the
        // registry. Scenes refer to it by this name.
        registry.add<AdProbe>("AdProbe");
        app::registerGameScripts(registry);  // finishes the registry
        store = engine::Store::open(":memory:").store;
    }
    // The engine is built on the registry, scenes, store and trace, so it is torn down while they
    // still exist.
    ~AdsRun() override { engine.reset(); }

    /// Opens a scene of these objects and runs frame 0 (the start hooks).
    void open(const std::string& objects, const std::string& templates = "[]") {
        // The templates argument is a whole JSON array with its brackets, while objects is only
        // the inside of one.
        scenes.add("A", R"({ "format": 1, "name": "A", "templates": )" + templates + R"(, "objects": [ )" +
                            objects + " ] }");
        std::string errors;
        auto desc = scenes.load("A", errors);
        ASSERT_TRUE(desc) << errors;
        engine = std::make_unique<engine::Engine>(registry, scenes, *store, trace, engine::EngineOptions{});
        engine->open(desc);
        // Frame 0 is used up here, so a test's first own call of frame() is frame 1, and an event
        // it queues is delivered in frame 2.
        frame();
    }
    /// Runs one frame with `input` as its input step; returns the lines it wrote.
    std::vector<std::string> frame(const std::function<void(engine::Engine&)>& input = {}) {
        // The trace grows for the whole test, so this frame's lines are those past the count taken
        // here. It is taken before beginFrame so that events delivered ahead of the input step are
        // included.
        size_t before = trace.lines().size();
        engine->beginFrame(1.0 / 60.0);
        if (input) input(*engine);
        engine->finishFrame();
        return {trace.lines().begin() + static_cast<long>(before), trace.lines().end()};
    }
    // The extra text follows the tag and must start with a comma; obj stands before the components
    // and must end with one.
    static std::string probe(const std::string& id, const std::string& extra = "", const std::string& obj = "") {
        return R"({ "id": ")" + id + R"(", )" + obj + R"( "components": [ { "script": "AdProbe", "fields": { "tag": ")" +
               id + R"(" )" + extra + " } } ] }";
    }
    // Gives the script slot of the object's first component, which for a probe is its only one, or
    // 0 when there is no such object.
    uint32_t scriptOf(const std::string& id) const {
        const engine::ObjectRec* o = engine->object(engine->findObject(id));
        return o ? o->comps[0].script : 0;
    }
};

// The mask counts characters, not bytes: abcde has five, so one star is followed by the last four.
// The last literal is split before cd because c and d are hex digits and would otherwise be read
// as part of the escape.
TEST(AdsKeys, AllButTheLastFourCharactersAreMasked) {
    struct Case {
        const char* key;
        const char* written;
    } cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"abcd", "abcd"},  // four or fewer: as it is
        {"abcde", "*bcde"},
        {"85460dcd", "****0dcd"},
        {"\xC3\xA9tre1234", "****1234"},      // a two-byte character is one '*'
        {"ab\xC3\xA9" "cd", "*b\xC3\xA9" "cd"},  // and kept whole among the last four
    };
    for (const Case& c : cases) EXPECT_EQ(engine::ads::maskAppKey(c.key), c.written) << c.key;
}

// The complete list of lines is compared, so the order of the calls counts, and both calls that
// take the key must mask it.
TEST_F(AdsRun, EachCallWritesItsLineWithItsKeys) {
    open(probe("a"));
    auto lines = frame([](engine::Engine&) {
        dusk::Ads::init("85460dcd");
        dusk::Ads::initAdUnits("85460dcd", {"rewardedvideo"});
        dusk::Ads::trackNetworkState(true);
        dusk::Ads::loadBanner(dusk::BannerSize::Standard, dusk::BannerPosition::Top);
        dusk::Ads::onApplicationPause(true);
        dusk::Ads::loadInterstitial();
        dusk::Ads::showInterstitial();
        dusk::Ads::showRewardedVideo();
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         adsLine(1, R"("op":"init","appKey":"****0dcd")"),
                         adsLine(1, R"("op":"initAdUnits","appKey":"****0dcd","units":["rewardedvideo"])"),
                         adsLine(1, R"("op":"trackNetworkState","on":true)"),
                         adsLine(1, R"("op":"loadBanner","size":"standard","position":"top")"),
                         adsLine(1, R"("op":"onApplicationPause","paused":true)"),
                         adsLine(1, R"("op":"loadInterstitial")"),
                         adsLine(1, R"("op":"showInterstitial")"),
                         adsLine(1, R"("op":"showRewardedVideo")"),
                     }));
    EXPECT_TRUE(engine->ads().bannerLoaded());
    // Calls queue no events: only the SDK's reports and closing do.
    EXPECT_TRUE(frame().empty());
}

// The calls fall in frame 1, the closes in frame 2 and the delivery in frame 3. Both loads and
// both shows write their lines, but only the first show finds an advert.
TEST_F(AdsRun, OneInterstitialAtMostIsReadyAndClosingWithNothingShownDoesNothing) {
    open(probe("a"));
    auto lines = frame([](engine::Engine&) {
        dusk::Ads::loadInterstitial();
        dusk::Ads::loadInterstitial();  // already ready: still one
        dusk::Ads::showInterstitial();
        dusk::Ads::showInterstitial();  // none ready: only its line
    });
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(engine->ads().showing(), std::vector<AdKind>{AdKind::Interstitial});
    EXPECT_FALSE(engine->ads().interstitialReady());

    // A close writes nothing in its own frame, it only queues its event. The second one queues
    // nothing, as the single event in the next frame confirms.
    EXPECT_TRUE(frame([](engine::Engine& e) {
                    e.inputAdClose();
                    e.inputAdClose();  // nothing is showing any more
                }).empty());
    EXPECT_EQ(frame(), (std::vector<std::string>{adsLine(3, R"("event":"interstitialClosed")"),
                                                 logLine(3, "a interstitialClosed")}));
    EXPECT_TRUE(frame().empty());
}

TEST_F(AdsRun, TheLastShownClosesFirst) {
    open(probe("a"));
    frame([](engine::Engine&) {
        dusk::Ads::loadInterstitial();
        dusk::Ads::showInterstitial();
        dusk::Ads::showRewardedVideo();
    });
    // The list runs from the oldest to the newest and closing takes from its end, so the rewarded
    // video goes first.
    EXPECT_EQ(engine->ads().showing(), (std::vector<AdKind>{AdKind::Interstitial, AdKind::RewardedVideo}));
    frame([](engine::Engine& e) {
        e.inputAdClose();
        e.inputAdClose();
    });
    // The handlers of one event finish before the line of the next is written, so event and log
    // lines alternate.
    EXPECT_EQ(frame(), (std::vector<std::string>{
                           adsLine(3, R"("event":"rewardedVideoClosed")"), logLine(3, "a rewardedVideoClosed"),
                           adsLine(3, R"("event":"interstitialClosed")"), logLine(3, "a interstitialClosed")}));
}

TEST_F(AdsRun, EventsOpenTheNextFrameBeforeItsInputCommands) {
    open(probe("a"));
    frame([](engine::Engine&) { dusk::Ads::showRewardedVideo(); });
    // The event is only queued in this frame, so the log call made after the close stands alone.
    // It is delivered in frame 3, ahead of that frame's own log.
    auto closing = frame([](engine::Engine& e) {
        e.inputAdClose();
        e.log("after close");
    });
    EXPECT_EQ(closing, std::vector<std::string>{logLine(2, "after close")});
    auto next = frame([](engine::Engine& e) { e.log("input"); });
    EXPECT_EQ(next, (std::vector<std::string>{adsLine(3, R"("event":"rewardedVideoClosed")"),
                                              logLine(3, "a rewardedVideoClosed"), logLine(3, "input")}));
}

TEST_F(AdsRun, HandlersRunInSubscriptionOrderAlsoOnHiddenObjectsAndSwitchedOffScripts) {
    // `late` comes first in scene order but subscribes last.
    open(probe("late", R"(, "listen": false)") + "," + probe("a") + "," + probe("hidden") + "," + probe("off"));
    // The probe late subscribes here, a frame after the others did so in start, and is therefore
    // called last. Hiding an object or switching a script off does not end its subscriptions.
    frame([&](engine::Engine& e) {
        e.inputCall("late", "AdProbe", "Listen", {});
        e.setActive(e.findObject("hidden"), false);
        e.setEnabled(e.findObject("off"), 0, false);
        e.inputAdAvailable(true);
        EXPECT_FALSE(dusk::Ads::isRewardedVideoAvailable());  // changes with its event
    });
    EXPECT_EQ(frame(), (std::vector<std::string>{
                           adsLine(2, R"("event":"rewardedVideoAvailabilityChanged","available":true)"),
                           logLine(2, "a available true reads true"),
                           logLine(2, "hidden available true reads true"),
                           logLine(2, "off available true reads true"),
                           logLine(2, "late available true reads true"),
                       }));
    // Every report is delivered, whether or not it changes anything.
    frame([](engine::Engine& e) {
        e.inputAdAvailable(true);
        e.inputAdAvailable(false);
    });
    auto lines = frame();
    // Two reports make two groups of five lines, the event and its four handlers. Index 5 is thus
    // the second event, and index 6 its first handler, which already reads false.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[5], adsLine(4, R"("event":"rewardedVideoAvailabilityChanged","available":false)"));
    EXPECT_EQ(lines[6], logLine(4, "a available false reads false"));
}

// The copies do not subscribe, so a line tagged copy could only come from a subscription of b
// reaching whichever script now holds its slot.
TEST_F(AdsRun, ADestroyedScriptStopsListeningEvenWhenItsSlotIsReused) {
    open(probe("a", R"(, "templ": "copy")") + "," + probe("b", R"(, "templ": "copy")"),
         R"([ { "id": "copy", "components": [ { "script": "AdProbe", "fields": { "tag": "copy", "listen": false } } ] } ])");
    // The slot has to be noted now, since b can no longer be looked up once it is destroyed.
    uint32_t bScript = scriptOf("b");
    frame([&](engine::Engine& e) {
        e.inputCall("b", "AdProbe", "Spawn", {});  // the copy is made before b goes
        e.destroy(e.findObject("b"), 0);
        dusk::Ads::showRewardedVideo();
    });
    // A second copy, made after b is gone, takes b's script slot.
    frame([&](engine::Engine& e) {
        e.inputCall("a", "AdProbe", "Spawn", {});
        e.inputAdClose();
    });
    // Searches the scene for a script component, marked here by the type Count, that holds b's old
    // slot. Without this check the test could pass although no slot had been reused.
    bool reused = false;
    for (uint32_t o : engine->sceneOrder())
        for (const engine::ComponentRec& c : engine->object(o)->comps)
            if (c.type == engine::ComponentType::Count && c.script == bScript) reused = true;
    ASSERT_TRUE(reused) << "the test needs b's script slot taken by a copy";

    EXPECT_EQ(frame(), (std::vector<std::string>{adsLine(3, R"("event":"rewardedVideoClosed")"),
                                                 logLine(3, "a rewardedVideoClosed")}));
    EXPECT_EQ(engine->ads().subscriptionCount(), 3u);  // a's three; b's are gone
}

// Goes through the run command's input script rather than the engine's methods. The report from
// frame 1 is delivered in frame 2. The close finds no advert showing, and frame 3 is run so that
// an event from it would be noticed.
TEST(AdsCli, TheRunCommandFeedsTheAdCommandsToTheSubstitute) {
    SceneFixture fx;
    fx.addScene("Empty", R"({ "format": 1, "name": "Empty", "objects": [ { "id": "x" } ] })");
    RunResult r = fx.run("Empty", "@1 ad available true\n@2 ad close\n", {"--frames", "4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.grep(R"("ev":"ads")"),
              std::vector<std::string>{adsLine(2, R"("event":"rewardedVideoAvailabilityChanged","available":true)")});
}

}  // namespace
}  // namespace dusk::test
