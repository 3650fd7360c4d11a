/*
 * Draws flat rectangles and short texts straight over the window. beginUiPass must come first, as
 * the draw calls rely on its program, vertex array, blending and active texture unit. Each draw
 * sets its own rectangle, colour and textured flag, so fills and texts can follow one another in
 * any order.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl.h"
#include "engine/text/text_renderer.h"

namespace dusk::render {

void beginUiPass(const UiProgram& ui, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: 0.5 over an opaque 1 stays 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui.program);
    glUniform2f(ui.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(ui.vao);
}

void fillUiRect(const UiProgram& ui, float x, float y, float w, float h, const Color& c) {
    glUniform1i(ui.textured, 0);
    glUniform4f(ui.rect, x, y, w, h);
    glUniform4f(ui.color, c.r, c.g, c.b, c.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// The tighter side decides: 1920x1080 gives 1.5, while 1280x1440 gives min(1, 2) = 1.
float uiScale(int width, int height) {
    return std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f);
}

// Turns the top-left corner into a bottom-left one: y 20 and height 100 in a 720 pixel window give
// 720 - 20 - 100 = 600.
void fillOverlayRect(const UiProgram& ui, const OverlayRect& r, int height, const Color& c) {
    // GL's y runs up from the bottom.
    fillUiRect(ui, r.x, static_cast<float>(height) - r.y - r.h, r.w, r.h, c);
}

void drawOverlayText(text::TextRenderer* text, const UiProgram& ui, const std::string& s, float size, float scale,
                     const Color& color, const OverlayRect& box, int height) {
    if (!text || s.empty()) return;
    text::TextStyle style;
    style.size = size;
    style.scale = scale;
    style.color = color;
    const int boxW = static_cast<int>(std::lround(box.w)), boxH = static_cast<int>(std::lround(box.h));
    const text::Bitmap bmp = text->layout(s, style, static_cast<float>(boxW), static_cast<float>(boxH));
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.rgba.empty()) return;
    // A few texts for as long as an overlay is up: made and dropped each
    // frame rather than cached, so nothing outlives the GL context.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp.width, bmp.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bmp.rgba.data());
    // The rectangle below has the bitmap's own size, one texel to a pixel, so nothing needs
    // smoothing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const float left = std::round(box.x), top = std::round(static_cast<float>(height) - box.y);
    const float bw = static_cast<float>(bmp.width), bh = static_cast<float>(bmp.height);
    glUniform1i(ui.textured, 1);
    // With top at 700, offsetY 10 and a bitmap 30 high, the bottom edge lands at 660.
    glUniform4f(ui.rect, left + static_cast<float>(bmp.offsetX), top - static_cast<float>(bmp.offsetY) - bh, bw, bh);
    glUniform4f(ui.color, 1, 1, 1, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDeleteTextures(1, &tex);
}

}  // namespace dusk::render
