// The windowed player's rewarded-advert loader: when it reports an advert
// ready, measured in real seconds from the game's ad-unit setup and from each
// rewarded advert closing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ads/ad_loader.h"
#include "engine/ads/ads_model.h"
#include "engine/trace/trace.h"

namespace dusk::test {
namespace {

using engine::ads::AdsModel;
using engine::ads::RewardedLoader;

class RewardedLoaderTest : public ::testing::Test {
protected:
    engine::TraceSink trace;
    int64_t frame = 0;
    AdsModel ads{trace, frame};
    RewardedLoader loader;

    void initUnits() { ads.initAdUnits("app-key-1234", std::vector<std::string_view>{"rewardedvideo"}); }
    void closeRewarded() {
        ads.showRewardedVideo();
        ads.close();
    }
};

TEST_F(RewardedLoaderTest, NothingLoadsBeforeTheUnitsAreSetUp) {
    // Rewarded adverts shown and closed before setup start no load either.
    closeRewarded();
    for (double t = 0; t < 10; t += 0.5) EXPECT_FALSE(loader.update(ads, t)) << t;
    EXPECT_FALSE(ads.adUnitsInitialised());
}

TEST_F(RewardedLoaderTest, ReadyTwoSecondsAfterSetupOnceOnly) {
    EXPECT_FALSE(loader.update(ads, 5.0));
    initUnits();
    EXPECT_FALSE(loader.update(ads, 10.0));  // setup seen here: ready at 12
    EXPECT_FALSE(loader.update(ads, 11.0));
    EXPECT_FALSE(loader.update(ads, 11.99));
    EXPECT_TRUE(loader.update(ads, 12.0));
    EXPECT_FALSE(loader.update(ads, 12.5));
    // Setting the units up again is the same session: no second load.
    initUnits();
    EXPECT_FALSE(loader.update(ads, 20.0));
}

TEST_F(RewardedLoaderTest, ReadyAgainTwoSecondsAfterEachRewardedClose) {
    initUnits();
    loader.update(ads, 0.0);
    EXPECT_TRUE(loader.update(ads, 2.0));

    closeRewarded();
    EXPECT_FALSE(loader.update(ads, 3.0));
    EXPECT_FALSE(loader.update(ads, 4.9));
    EXPECT_TRUE(loader.update(ads, 5.0));
    EXPECT_FALSE(loader.update(ads, 6.0));

    // Two closes a second apart each load one advert on their own time.
    closeRewarded();
    EXPECT_FALSE(loader.update(ads, 7.0));
    closeRewarded();
    EXPECT_FALSE(loader.update(ads, 8.0));
    EXPECT_TRUE(loader.update(ads, 9.0));
    EXPECT_FALSE(loader.update(ads, 9.5));
    EXPECT_TRUE(loader.update(ads, 10.0));
    EXPECT_EQ(ads.rewardedClosedCount(), 3u);
}

TEST_F(RewardedLoaderTest, InterstitialClosesLoadNoRewardedAdvert) {
    initUnits();
    loader.update(ads, 0.0);
    EXPECT_TRUE(loader.update(ads, 2.0));
    ads.loadInterstitial();
    ads.showInterstitial();
    ads.close();
    EXPECT_FALSE(loader.update(ads, 3.0));
    EXPECT_FALSE(loader.update(ads, 10.0));
    EXPECT_EQ(ads.rewardedClosedCount(), 0u);
}

TEST_F(RewardedLoaderTest, LoadsFallingDueTogetherGiveOneReport) {
    // A long stall (the window minimised, say) lets setup and a close both fall due.
    initUnits();
    loader.update(ads, 0.0);
    closeRewarded();
    loader.update(ads, 1.0);
    EXPECT_TRUE(loader.update(ads, 30.0));
    EXPECT_FALSE(loader.update(ads, 31.0));
}

}  // namespace
}  // namespace dusk::test
