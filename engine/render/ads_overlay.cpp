#include "engine/render/ads_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/gl.h"
#include "engine/text/text_renderer.h"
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

float uiScale(int width, int height) {
    return std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
}

void fillRect(const UiProgram& ui, const AdRect& r, int height, const Color& c) {
    // GL's y runs up from the bottom.
    fillUiRect(ui, r.x, static_cast<float>(height) - r.y - r.h, r.w, r.h, c);
}

void drawText(text::TextRenderer* text, const UiProgram& ui, const std::string& s, float size, float scale,
              const Color& color, const AdRect& box, int height) {
    if (!text || s.empty()) return;
    text::TextStyle style;
    style.size = size;
    style.scale = scale;
    style.color = color;
    const int boxW = static_cast<int>(std::lround(box.w)), boxH = static_cast<int>(std::lround(box.h));
    const text::Bitmap bmp = text->layout(s, style, static_cast<float>(boxW), static_cast<float>(boxH));
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.rgba.empty()) return;
    // A few texts for as long as an advert is up: made and dropped each frame
    // rather than cached, so nothing outlives the GL context.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp.width, bmp.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bmp.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const float left = std::round(box.x), top = std::round(static_cast<float>(height) - box.y);
    const float bw = static_cast<float>(bmp.width), bh = static_cast<float>(bmp.height);
    glUniform1i(ui.textured, 1);
    glUniform4f(ui.rect, left + static_cast<float>(bmp.offsetX), top - static_cast<float>(bmp.offsetY) - bh, bw, bh);
    glUniform4f(ui.color, 1, 1, 1, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDeleteTextures(1, &tex);
}

}  // namespace

AdsOverlay& AdsOverlay::instance() {
    static AdsOverlay overlay;
    return overlay;
}

void AdsOverlay::advance(const engine::ads::AdsModel& ads, double dt) {
    const size_t n = ads.showing().size();
    if (shownFor_.size() > n) shownFor_.resize(n);
    for (double& t : shownFor_) t += std::max(dt, 0.0);
    shownFor_.resize(n, 0.0);
}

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
            p.countdown = static_cast<int>(std::ceil(kRewardedCountdown - up));
            p.closeOpen = false;
        } else {
            p.closeOpen = true;
        }
        out.panels.push_back(p);
    }
    return out;
}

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
        fillRect(ui, *l.banner, height, kBannerColor);
        drawText(text, ui, "Advertisement", 20, s, kLabelColor, *l.banner, height);
    }
    for (const AdPanelLayout& p : l.panels) {
        const bool rewarded = p.kind == AdKind::RewardedVideo;
        fillRect(ui, p.panel, height, rewarded ? kRewardedColor : kInterstitialColor);
        // The label in the middle third, clear of the close button.
        const AdRect label{0, p.panel.h / 3, p.panel.w, p.panel.h / 3};
        drawText(text, ui, rewarded ? "Rewarded video" : "Advertisement", 48, s, kLabelColor, label, height);
        fillRect(ui, p.close, height, p.closeOpen ? kCloseOpenColor : kCloseWaitColor);
        drawText(text, ui, p.closeOpen ? "X" : std::to_string(p.countdown), 32, s,
                 p.closeOpen ? kCloseMarkColor : kLabelColor, p.close, height);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace dusk::render
