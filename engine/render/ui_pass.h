#pragma once
// The UI's drawing pass, shared by the renderer's widgets and the adverts
// over them: one program that fills a rectangle with a colour or a texture,
// in window pixels with y running up from the bottom.

#include <cstdint>

#include "platform/math.h"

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

}  // namespace dusk::render
