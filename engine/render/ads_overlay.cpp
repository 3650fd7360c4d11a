/*
 * Draws placeholder adverts over the frame and decides when each may be closed. The shared overlay
 * keeps one age in seconds per showing advert, matched by position in the model's list. The frame
 * loop ages them through advance; layout then derives rectangles and countdowns from the model,
 * those ages and the window size. Drawing and close-button hit testing both go through layout, so
 * what is seen and what can be pressed agree.
 */
#include "engine/render/ads_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "platform/math.h"

namespace dusk::render {

using engine::ads::AdKind;

namespace {

// Reference-pixel sizes, scaled like the UI (the 1280x720 reference fitted to the window).
constexpr float kBannerW = 320, kBannerH = 50;
constexpr float kCloseSize = 64, kCloseMargin = 8;

constexpr Color kBannerColor{0.12f, 0.12f, 0.14f, 1};
constexpr Color kInterstitialColor{0.10f, 0.14f, 0.32f, 1};
constexpr Color kRewardedColor{0.32f, 0.10f, 0.28f, 1};
constexpr Color kCloseOpenColor{0.90f, 0.90f, 0.90f, 1};
constexpr Color kCloseWaitColor{0.45f, 0.45f, 0.45f, 1};
constexpr Color kLabelColor{1, 1, 1, 1};
constexpr Color kCloseMarkColor{0.05f, 0.05f, 0.05f, 1};

}  // namespace

AdsOverlay& AdsOverlay::instance() {
    static AdsOverlay overlay;
    return overlay;
}

void AdsOverlay::advance(const engine::ads::AdsModel& ads, double dt) {
    const size_t n = ads.showing().size();
    // Shrink before ageing and grow after it: a newly shown advert starts at 0 instead of being
    // charged for the frame that preceded it. A negative dt adds nothing.
    if (shownFor_.size() > n) shownFor_.resize(n);
    for (double& t : shownFor_) t += std::max(dt, 0.0);
    shownFor_.resize(n, 0.0);
}

// Rectangles are in window pixels with y running down from the top edge. At 1280x720 the scale is
// 1, so the banner starts at x = 480 and the close button at (1208, 8). An empty window gives an
// empty layout.
AdsLayout AdsOverlay::layout(const engine::ads::AdsModel& ads, int width, int height) const {
    AdsLayout out;
    if (width <= 0 || height <= 0) return out;
    const float s = uiScale(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (ads.bannerLoaded()) {
        // The only position the game uses is the top.
        const float bw = kBannerW * s, bh = kBannerH * s;
        out.banner = AdRect{(w - bw) * 0.5f, 0, bw, bh};
    }
    const auto& showing = ads.showing();
    for (size_t i = 0; i < showing.size(); ++i) {
        AdPanelLayout p;
        p.kind = showing[i];
        p.panel = AdRect{0, 0, w, h};
        const float cs = kCloseSize * s, m = kCloseMargin * s;
        p.close = AdRect{w - cs - m, m, cs, cs};
        // An advert the frame loop has not aged yet has only just been shown.
        const double up = i < shownFor_.size() ? shownFor_[i] : 0.0;
        if (p.kind == AdKind::RewardedVideo && up < kRewardedCountdown) {
            // Rounded up, so 2.3 seconds left reads 3 and the number never reaches 0 while the
            // button is still locked.
            p.countdown = static_cast<int>(std::ceil(kRewardedCountdown - up));
            p.closeOpen = false;
        } else {
            p.closeOpen = true;
        }
        out.panels.push_back(p);
    }
    return out;
}

// Only the last panel, drawn on top, can be hit; while it counts down, the ones beneath stay out
// of reach too. The point must use layout's top-left origin.
bool AdsOverlay::closeHit(const engine::ads::AdsModel& ads, float x, float y, int width, int height) const {
    const AdsLayout l = layout(ads, width, height);
    if (l.panels.empty()) return false;
    const AdPanelLayout& top = l.panels.back();
    return top.closeOpen && top.close.contains(x, y);
}

void drawAdsOverlay(engine::Engine& engine, text::TextRenderer* text, const UiProgram& ui, int width,
                    int height) {
    const AdsLayout l = AdsOverlay::instance().layout(engine.ads(), width, height);
    if (!l.banner && l.panels.empty()) return;
    const float s = uiScale(width, height);
    beginUiPass(ui, width, height);
    if (l.banner) {
        fillOverlayRect(ui, *l.banner, height, kBannerColor);
        drawOverlayText(text, ui, "Advertisement", 20, s, kLabelColor, *l.banner, height);
    }
    // List order is paint order: each opaque, full-window panel covers the banner and earlier
    // panels.
    for (const AdPanelLayout& p : l.panels) {
        const bool rewarded = p.kind == AdKind::RewardedVideo;
        fillOverlayRect(ui, p.panel, height, rewarded ? kRewardedColor : kInterstitialColor);
        // The label in the middle third, clear of the close button.
        const AdRect label{0, p.panel.h / 3, p.panel.w, p.panel.h / 3};
        drawOverlayText(text, ui, rewarded ? "Rewarded video" : "Advertisement", 48, s, kLabelColor, label, height);
        fillOverlayRect(ui, p.close, height, p.closeOpen ? kCloseOpenColor : kCloseWaitColor);
        drawOverlayText(text, ui, p.closeOpen ? "X" : std::to_string(p.countdown), 32, s,
                 p.closeOpen ? kCloseMarkColor : kLabelColor, p.close, height);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace dusk::render
