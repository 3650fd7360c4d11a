#pragma once
// A hint on screen: one line of text on a dark strip across the upper middle
// of the window, over the UI and under the adverts, for a few seconds of
// frame time after it was shown; a new hint takes the old one's place. The
// windowed player feeds it; nothing of it reaches the game's state or trace.

#include <string>
#include <string_view>

#include "engine/render/ui_pass.h"

namespace dusk::text {
class TextRenderer;
}

namespace dusk::render {

/// Seconds a hint stays up; it fades out over the last half second.
inline constexpr double kHintSeconds = 4.0;

class HintOverlay {
public:
    static HintOverlay& instance();

    /// Shows `text` from now on, in place of any hint up.
    void show(std::string_view text);
    /// Once a frame: the hint up ages by `dt` seconds (unscaled frame time).
    void advance(double dt);
    /// Drops the hint (a new session).
    void reset() { text_.clear(); }

    /// The hint up now; empty when there is none.
    const std::string& text() const { return text_; }
    /// 1 while the hint is fully up, falling to 0 over its last half second.
    float opacity() const;
    /// Where the strip goes on a width x height window.
    static OverlayRect strip(int width, int height);

private:
    std::string text_;
    double age_ = 0;
};

/// Draws the hint up, if any, over the frame.
void drawHintOverlay(text::TextRenderer* text, const UiProgram& ui, int width, int height);

}  // namespace dusk::render
