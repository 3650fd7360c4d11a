/*
 * Shows one timed line of text: show() stores it at age zero, advance() ages it and clears it at
 * kHintSeconds, and drawHintOverlay() paints strip and text with the opacity that age gives. An
 * empty text is the sign that no hint is up.
 */
#include "engine/render/hint_overlay.h"

#include <algorithm>

#include "engine/render/gl.h"

namespace dusk::render {

namespace {

// Reference pixels (1280x720): wide enough for the longest hint at this
// size, its top below the pause and settings buttons, clear of the level's
// own buttons in the middle of the screen.
constexpr float kStripW = 1000, kStripH = 64, kStripTop = 140, kTextSize = 30;
constexpr double kFadeSeconds = 0.5;
constexpr Color kStripColor{0.07f, 0.05f, 0.06f, 0.78f};
constexpr Color kTextColor{0.97f, 0.93f, 0.82f, 1};

}  // namespace

HintOverlay& HintOverlay::instance() {
    static HintOverlay overlay;
    return overlay;
}

void HintOverlay::show(std::string_view text) {
    text_ = text;
    age_ = 0;
}

void HintOverlay::advance(double dt) {
    if (text_.empty()) return;
    // A negative step must not make the hint younger.
    age_ += std::max(dt, 0.0);
    if (age_ >= kHintSeconds) text_.clear();
}

float HintOverlay::opacity() const {
    if (text_.empty()) return 0;
    // The quotient is above 1 until the fade starts, hence the clamp: at age 3.75 of 4 s, 0.25 /
    // 0.5 gives 0.5.
    return static_cast<float>(std::clamp((kHintSeconds - age_) / kFadeSeconds, 0.0, 1.0));
}

OverlayRect HintOverlay::strip(int width, int height) {
    const float s = uiScale(width, height);
    // A window narrower than the scaled strip gets one of its own width, at x = 0.
    const float w = std::min(kStripW * s, static_cast<float>(width));
    return OverlayRect{(static_cast<float>(width) - w) * 0.5f, kStripTop * s, w, kStripH * s};
}

void drawHintOverlay(text::TextRenderer* text, const UiProgram& ui, int width, int height) {
    const HintOverlay& hint = HintOverlay::instance();
    const float a = hint.opacity();
    if (a <= 0 || width <= 0 || height <= 0) return;
    const OverlayRect r = HintOverlay::strip(width, height);
    beginUiPass(ui, width, height);
    fillOverlayRect(ui, r, height, Color{kStripColor.r, kStripColor.g, kStripColor.b, kStripColor.a * a});
    drawOverlayText(text, ui, hint.text(), kTextSize, uiScale(width, height),
                    Color{kTextColor.r, kTextColor.g, kTextColor.b, kTextColor.a * a}, r, height);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace dusk::render
