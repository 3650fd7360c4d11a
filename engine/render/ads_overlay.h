#pragma once
// The adverts on screen, drawn over everything else: the banner strip
// (320x50 reference px, top centre) while one is loaded, and for each
// full-screen advert showing, bottom to top, a panel over the whole window
// with its label and a close button (64 reference px, top right). An
// interstitial can be closed at once; a rewarded one only after a 5 s
// countdown, shown on its button, in unscaled frame time.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ads/ads_model.h"
#include "engine/render/ui_pass.h"

namespace dusk::engine {
class Engine;
}

namespace dusk::text {
class TextRenderer;
}

namespace dusk::render {

/// A rectangle in window pixels, from the top-left corner (y down).
using AdRect = OverlayRect;

struct AdPanelLayout {
    engine::ads::AdKind kind = engine::ads::AdKind::Interstitial;
    AdRect panel, close;
    bool closeOpen = false;  // the button works (a rewarded one's countdown is over)
    int countdown = 0;       // whole seconds left before it does, shown on the button
};

struct AdsLayout {
    std::optional<AdRect> banner;
    std::vector<AdPanelLayout> panels;  // bottom to top
};

/// Seconds a rewarded advert stays up before it can be closed.
inline constexpr double kRewardedCountdown = 5.0;

/// How long each advert on screen has been up. The game has one advertising
/// instance, so there is one of these; the frame loop advances it and the
/// renderer reads it.
class AdsOverlay {
public:
    static AdsOverlay& instance();

    /// Once a frame, after the frame's game calls: adverts already up age by
    /// `dt` (unscaled seconds), new ones start from zero, closed ones are dropped.
    void advance(const engine::ads::AdsModel& ads, double dt);
    /// Forgets every advert's age (a new session).
    void reset() { shownFor_.clear(); }

    AdsLayout layout(const engine::ads::AdsModel& ads, int width, int height) const;
    /// True when (x, y), in window pixels from the top-left, is on the top
    /// advert's close button and that button works now.
    bool closeHit(const engine::ads::AdsModel& ads, float x, float y, int width, int height) const;

private:
    std::vector<double> shownFor_;  // by position in the showing stack
};

/// The UI program the overlay draws with (the renderer's rect-and-bitmap shader).
/// Draws the adverts over the frame; texts need `text` (none drawn without it).
void drawAdsOverlay(engine::Engine& engine, text::TextRenderer* text, const UiProgram& ui, int width,
                    int height);

}  // namespace dusk::render
