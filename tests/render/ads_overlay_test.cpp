// The adverts drawn over a frame: an engine with a window and the renderer,
// its adverts driven through the model, the frame read back and measured.

#include "engine/render/ads_overlay.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/play.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"
#include "engine/script/registry.h"
#include "engine/store/store.h"
#include "engine/text/text_renderer.h"
#include "engine/trace/trace.h"
#include "engine/window/window.h"

namespace {

namespace fs = std::filesystem;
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

class AdsOverlayDraw : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        dir_ = fs::temp_directory_path() / ("dusk_ads_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        std::ofstream(dir_ / "Ads.json") << kScene;

        dusk::engine::SceneLoadOptions options;
        options.contentDir = dir_;
        options.nextTo = dir_;
        source_ = dusk::app::makeFileSceneSource(registry_, options);
        dusk::engine::SceneLoadResult start = dusk::engine::loadScene((dir_ / "Ads.json").string(), registry_, options);
        ASSERT_TRUE(start.ok());
        auto scene = std::make_shared<const dusk::engine::SceneDesc>(std::move(*start.scene));

        dusk::engine::StoreOpenResult store = dusk::engine::Store::open(":memory:");
        ASSERT_TRUE(store.ok()) << store.error;
        store_ = std::move(store.store);

        dusk::window::WindowOptions wo;
        wo.width = kW;
        wo.height = kH;
        wo.hidden = true;
        std::string error;
        window_ = dusk::window::Window::open(wo, true, error);
        if (window_) renderer_ = dusk::render::Renderer::create(error);
        if (!renderer_) {
            skip_ = "no GL 3.3 context here: " + error;
            return;
        }
        dusk::text::TextOpenResult text = dusk::text::TextRenderer::open();
        ASSERT_TRUE(text.renderer) << text.error;
        text_ = std::move(text.renderer);
        renderer_->setTextRenderer(text_.get());

        dusk::engine::EngineOptions eo;
        eo.screenWidth = kW;
        eo.screenHeight = kH;
        engine_ = std::make_unique<dusk::engine::Engine>(registry_, *source_, *store_, trace_, eo);
        engine_->open(scene);
        dusk::render::AdsOverlay::instance().reset();
    }
    void TearDown() override {
        engine_.reset();
        renderer_.reset();
        window_.reset();
        fs::remove_all(dir_);
    }

    /// Runs one frame of `dt` seconds (the frame loop's order: game, ages, draw) and reads it back.
    std::vector<uint8_t> frame(double dt = 1.0 / 60.0) {
        engine_->beginFrame(dt);
        engine_->finishFrame();
        dusk::render::AdsOverlay::instance().advance(engine_->ads(), dt);
        renderer_->draw(*engine_, kW, kH);
        std::vector<uint8_t> px = renderer_->readPixels(kW, kH);
        window_->swap();
        return px;
    }
    static Rgb at(const std::vector<uint8_t>& px, int x, int y) {
        const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static double share(const std::vector<uint8_t>& px, const Rgb& c) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) n += near(at(px, x, y), c);
        return static_cast<double>(n) / (kW * kH);
    }
    // The close button: 64 px with an 8 px margin at the top right, scaled by
    // 1/8 to x 151..158, y 1..8. Its colour is read at a corner, clear of its mark.
    static constexpr int kCloseX = 151, kCloseY = 1;

    fs::path dir_;
    dusk::engine::Registry registry_;
    std::unique_ptr<dusk::engine::SceneSource> source_;
    std::unique_ptr<dusk::engine::Store> store_;
    dusk::engine::TraceSink trace_;
    std::unique_ptr<dusk::window::Window> window_;
    std::unique_ptr<dusk::render::Renderer> renderer_;
    std::unique_ptr<dusk::text::TextRenderer> text_;
    std::unique_ptr<dusk::engine::Engine> engine_;
    std::string skip_;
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
