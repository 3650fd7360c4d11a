// The adverts drawn over a frame: an engine with a window and the renderer,
// its adverts driven through the model, the frame read back and measured.

#include "engine/render/ads_overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/render/draw_fixture.h"

namespace {

using dusk::engine::ads::AdKind;

constexpr int kW = 160, kH = 90;  // 1280x720 reference px at an eighth

// No camera; a red Panel over the whole screen, so the adverts are seen over the UI.
constexpr const char* kScene = R"({
  "format": 1, "name": "Ads",
  "objects": [
    { "id": "panel", "components": [
        { "type": "Rect", "anchor": [0, 0], "pivot": [0, 0], "pos": [0, 0], "size": [1280, 720] },
        { "type": "Panel", "color": [1, 0, 0, 1] } ] }
  ]
})";

using Rgb = std::array<int, 3>;
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kRewarded{82, 26, 71};      // 0.32, 0.10, 0.28
constexpr Rgb kInterstitial{26, 36, 82};  // 0.10, 0.14, 0.32
constexpr Rgb kBanner{31, 31, 36};        // 0.12, 0.12, 0.14
constexpr Rgb kCloseWait{115, 115, 115};
constexpr Rgb kCloseOpen{230, 230, 230};

bool near(const Rgb& a, const Rgb& b) {
    for (int k = 0; k < 3; ++k)
        if (std::abs(a[k] - b[k]) > 3) return false;
    return true;
}

class AdsOverlayDraw : public dusk::test::DrawFixture {
protected:
    void SetUp() override { openScene("Ads", kScene, kW, kH); }

    double share(const std::vector<uint8_t>& px, const Rgb& c) const {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += near(at(px, x, y), c);
        return static_cast<double>(n) / (kW * kH);
    }
    // The close button: 64 px with an 8 px margin at the top right, scaled by
    // 1/8 to x 151..158, y 1..8. Its colour is read at a corner, clear of its mark.
    static constexpr int kCloseX = 151, kCloseY = 1;
};

TEST_F(AdsOverlayDraw, RewardedVideoCoversTheScreenUntilClosed) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    EXPECT_GT(share(frame(), kRed), 0.99);

    engine_->ads().showRewardedVideo();
    std::vector<uint8_t> px = frame();
    EXPECT_GT(share(px, kRewarded), 0.8);
    EXPECT_LT(share(px, kRed), 0.01);
    EXPECT_TRUE(near(at(px, kCloseX, kCloseY), kCloseWait));
    // Its label, in light pixels across the middle third.
    int label = 0;
    for (int y = kH / 3; y < 2 * kH / 3; ++y)
        for (int x = 0; x < kW; ++x) label += at(px, x, y)[1] > 128;
    EXPECT_GT(label, 10);

    auto& overlay = dusk::render::AdsOverlay::instance();
    const float cx = static_cast<float>(kCloseX), cy = static_cast<float>(kCloseY);
    EXPECT_FALSE(overlay.closeHit(engine_->ads(), cx, cy, kW, kH)) << "the countdown is still running";
    for (int i = 0; i < 4; ++i) frame(1.0);
    EXPECT_EQ(overlay.layout(engine_->ads(), kW, kH).panels.at(0).countdown, 1);
    EXPECT_FALSE(overlay.closeHit(engine_->ads(), cx, cy, kW, kH));
    px = frame(1.0);
    EXPECT_TRUE(near(at(px, kCloseX, kCloseY), kCloseOpen));
    EXPECT_TRUE(overlay.closeHit(engine_->ads(), cx, cy, kW, kH));
    EXPECT_FALSE(overlay.closeHit(engine_->ads(), cx, cy + 20, kW, kH)) << "below the button";

    // `ad close` closes at once; the event waits for the next frame.
    engine_->inputAdClose();
    px = frame();
    EXPECT_TRUE(engine_->ads().showing().empty());
    EXPECT_LT(share(px, kRewarded), 0.001);
    EXPECT_GT(share(px, kRed), 0.99);
}

TEST_F(AdsOverlayDraw, BannerAndStackedAdvertsDrawTopLast) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    engine_->ads().loadBanner(dusk::BannerSize::Standard, dusk::BannerPosition::Top);
    std::vector<uint8_t> px = frame();
    // 320x50 reference px at the top centre: 40x6 here, from x 60.
    EXPECT_TRUE(near(at(px, 61, 1), kBanner));
    EXPECT_TRUE(near(at(px, 98, 5), kBanner));
    EXPECT_TRUE(near(at(px, 58, 1), kRed));
    EXPECT_TRUE(near(at(px, 80, 8), kRed));

    engine_->ads().showRewardedVideo();
    engine_->ads().loadInterstitial();
    engine_->ads().showInterstitial();
    px = frame();
    EXPECT_GT(share(px, kInterstitial), 0.8) << "the last shown is on top";
    // An interstitial's close button works at once, and over the rewarded one below.
    EXPECT_TRUE(near(at(px, kCloseX, kCloseY), kCloseOpen));
    EXPECT_TRUE(dusk::render::AdsOverlay::instance().closeHit(engine_->ads(), kCloseX, kCloseY, kW, kH));

    engine_->inputAdClose();
    px = frame();
    EXPECT_GT(share(px, kRewarded), 0.8);
    EXPECT_TRUE(near(at(px, kCloseX, kCloseY), kCloseWait)) << "the rewarded one's countdown kept its own time";
}

}  // namespace
