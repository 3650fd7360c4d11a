#pragma once
// The UI's drawing pass, shared by the renderer's widgets and the adverts
// over them: one program that fills a rectangle with a colour or a texture,
// in window pixels with y running up from the bottom.

#include <cstdint>
#include <string>

#include "platform/math.h"

namespace dusk::text {
class TextRenderer;
}

namespace dusk::render {

/// The UI program and the uniform locations it is driven through.
struct UiProgram {
    uint32_t program = 0, vao = 0;
    int rect = -1, color = -1, textured = -1, screen = -1, tex = -1;
};

/// Sets the GL state the pass draws with: the whole window, no depth, alpha
/// blending, the program bound for a width x height window.
void beginUiPass(const UiProgram& ui, int width, int height);
/// A rectangle of plain colour; x, y its bottom-left corner.
void fillUiRect(const UiProgram& ui, float x, float y, float w, float h, const Color& c);

/// The UI's scale on a width x height window: the 1280x720 reference fitted in.
float uiScale(int width, int height);

/// A rectangle in window pixels, from the top-left corner (y down).
struct OverlayRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

/// Fills `r` (from the top-left, y down) on a window `height` pixels high.
void fillOverlayRect(const UiProgram& ui, const OverlayRect& r, int height, const Color& c);
/// Lays `s` out in `box` (centred, `size` reference px times `scale`) and
/// draws it; nothing without a text renderer.
void drawOverlayText(text::TextRenderer* text, const UiProgram& ui, const std::string& s, float size, float scale,
                     const Color& color, const OverlayRect& box, int height);

}  // namespace dusk::render
